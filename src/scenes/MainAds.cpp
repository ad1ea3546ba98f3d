// The advert parts of "Main": the surviving advert manager with its event
// listener, and the coins screen that pays for a watched rewarded video.
#include "ads/AdsManager.h"
#include "ads/AdsManagerCalls.h"
#include "ads/AdsManagerEventListener.h"
#include "ads/RewardedVideoChecker.h"
#include "scenes/MainBuild.h"
#include "scenes/Scenes.h"

namespace scenes {

// Does nothing once an Instance exists, so building the scene again adds no second manager, and
// the one in place keeps the ad unit lists it already has.
void addAdvertManager(eng::Engine& engine, const SceneContext& ctx) {
  if (game::AdsManager::Instance) return;
  eng::GameObject& o = engine.create("AdsManager");
  game::AdsManager& manager = o.add<game::AdsManager>();
  manager.banner_adunit_array = ctx.content.ads.banner;
  manager.interstatial_adunit_array = ctx.content.ads.interstitial;
  manager.rewarded_adunit_array = ctx.content.ads.rewarded;
  // The listener shares the manager's object, so the two live and go together.
  o.add<game::AdsManagerEventListener>();
}

// Two components on the screen object split the work: the button asks AdsManagerCalls for a video,
// while RewardedVideoChecker holds the notice and answers its OK.
void buildCoinsScreen(eng::GameObject& canvas, const SceneContext& ctx) {
  eng::GameObject& screen = group(canvas, "CoinsScreen", {0, 0, eng::ui::kReferenceWidth, eng::ui::kReferenceHeight});
  game::AdsManagerCalls& ads = screen.add<game::AdsManagerCalls>();
  game::RewardedVideoChecker& checker = screen.add<game::RewardedVideoChecker>();

  eng::ui::Button& more = textButton(screen, "GetMoreCoins", ctx, "coins.more", {1040, 76, 220, 56});
  // Handlers are bound by name, so renaming the method means changing this string too.
  more.onClick.add(ads, "showRewardedVideo");

  eng::GameObject& notice = panel(screen, "RewardedNotAvailable", {440, 250, 400, 220}, kPanelDark);
  textLabel(notice, "Message", ctx, "coins.noVideo", {20, 20, 360, 110}, 26);
  eng::ui::Button& ok = textButton(notice, "OK", ctx, "common.ok", {140, 150, 120, 50});
  ok.onClick.add(checker, "onOk");
  notice.setActive(false);

  // The checker gets the button's whole object, not just its Button component.
  checker.getMoreCoinsButton = eng::Ref<eng::GameObject>(more.object());
  checker.rewardedNotAvailableDlg = eng::Ref<eng::GameObject>(notice);
}

}  // namespace scenes
