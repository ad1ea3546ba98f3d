/*
 * Keeps one instance across scenes and plays each interface sound through its one audio source.
 * Callers reach it through the static Instance, which is null before the first awake and after
 * that instance is destroyed.
 */
#include "frontend/SoundsManager.h"

#include "platform/core/Engine.h"

namespace game {

void SoundsManager::awake() {
  // A second copy leaves here before it can replace Instance or be kept across scene loads.
  if (Instance && Instance != this) {
    engine().destroy(&object());
    return;
  }
  Instance = this;
  engine().dontDestroyOnLoad(object());
}

void SoundsManager::start() { _AudioSource = eng::Ref<eng::AudioSource>(object().get<eng::AudioSource>()); }

void SoundsManager::onDestroy() {
  // The check matters when a rejected copy is destroyed: it must not clear the pointer to the
  // surviving instance.
  if (Instance == this) Instance = nullptr;
}

void SoundsManager::playAt(const eng::ClipRef& clip, float volume) {
  // A click pressed in the frame the service is created, before its first
  // run, still finds the player.
  if (!_AudioSource) _AudioSource = eng::Ref<eng::AudioSource>(object().get<eng::AudioSource>());
  eng::AudioSource* source = _AudioSource.get();
  if (!source) return;
  // The volume belongs to the shared source, so each call sets it anew; otherwise a click after
  // the 0.3 weapon whoosh would stay at 0.3.
  source->volume = volume;
  source->playOneShot(clip);
}

void SoundsManager::Play_ButtonClickSound() { playAt(ButtonClickSound, 1.0f); }
void SoundsManager::PlayWeapons_Whoosh() { playAt(wepaonsChange_Sound, 0.3f); }
void SoundsManager::Play_WhooshSound() { playAt(WhooshSound, 1.0f); }
void SoundsManager::Play_BuySound() { playAt(BuyAudioClip, 0.8f); }

const eng::MethodTable& SoundsManager::methodTable() {
  static const eng::MethodTable t{
      eng::method("Play_ButtonClickSound", &SoundsManager::Play_ButtonClickSound),
      eng::method("PlayWeapons_Whoosh", &SoundsManager::PlayWeapons_Whoosh),
      eng::method("Play_WhooshSound", &SoundsManager::Play_WhooshSound),
      eng::method("Play_BuySound", &SoundsManager::Play_BuySound),
  };
  return t;
}

void playButtonClick() {
  if (SoundsManager* s = SoundsManager::Instance) s->Play_ButtonClickSound();
}

}  // namespace game
