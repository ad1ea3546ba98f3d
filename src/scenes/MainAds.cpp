#include "ads/AdsManager.h"
#include "scenes/Scenes.h"

namespace scenes {

void addAdvertManager(eng::Engine& engine, const SceneContext& ctx) {
  if (game::AdsManager::Instance) return;
  eng::GameObject& o = engine.create("AdsManager");
  game::AdsManager& manager = o.add<game::AdsManager>();
  manager.banner_adunit_array = ctx.content.ads.banner;
  manager.interstatial_adunit_array = ctx.content.ads.interstitial;
  manager.rewarded_adunit_array = ctx.content.ads.rewarded;
}

}  // namespace scenes
