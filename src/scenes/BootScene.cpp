// The boot scene: the wallet and its music player, nothing else of the game's.
#include "platform/audio/Audio.h"
#include "scenes/Scenes.h"
#include "state/MyCoinManager.h"

namespace scenes {

void buildBoot(eng::Engine& engine, const SceneContext& ctx) {
  eng::GameObject& wallet = engine.create("CoinManager");
  wallet.add<game::MyCoinManager>();
  eng::AudioSource& music = wallet.add<eng::AudioSource>();
  music.clip = ctx.clips.music("MenuMusic");
  music.loop = true;
  music.playOnAwake = true;
  music.volume = 1.0f;
}

}  // namespace scenes
