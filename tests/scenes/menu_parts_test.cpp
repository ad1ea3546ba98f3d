// The menu parts that the mission scene embeds, each in a small test scene,
// and the texts every menu label asks for.
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/Localization.h"
#include "runner/Game.h"
#include "scenes/Build.h"
#include "scenes/MenuParts.h"

namespace scenes {
namespace {

// Builds single menu parts on a bare canvas inside a headless game, drives them by pressing
// buttons at scene paths and stepping frames, then checks what is active, which URLs the device
// recorded and what the save store holds. The rating and reward tests take their cases from
// tables, and each case gets a fixture, and so a game, of its own. The last test loads whole
// scenes instead and looks up the labels' keys in the text tables.
class PartScene : public ::testing::Test {
 protected:
  PartScene() {
    runner::Options o;
    o.headless = true;
    o.savePath = ":memory:";
    game = std::make_unique<runner::Game>(o, nullptr);
    ctx = std::make_unique<SceneContext>(SceneContext{game->content(), game->clips()});
  }
  // Loads a scene of one canvas whose contents `build` makes.
  template <class Build>
  void load(Build build) {
    game->engine().registerScene("Part", [build](eng::Engine& e, eng::Scene&) {
      eng::GameObject& root = canvas(e, "Canvas");
      build(root);
    });
    game->engine().loadSceneNow("Part");
  }
  void seconds(double s) {
    // Rounds to the nearest frame at 60 a second, since a product just under a whole number would
    // otherwise lose a frame: 0.55 gives 33 steps, 0.1 gives 6.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) game->step();
  }
  bool active(const std::string& path) {
    eng::GameObject* o = game->engine().findPath(path);
    return o && o->activeInHierarchy();
  }
  void press(const std::string& path) {
    eng::GameObject* o = game->engine().findPath(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->get<eng::ui::Button>()->press()) << path;
  }

  std::unique_ptr<runner::Game> game;
  std::unique_ptr<SceneContext> ctx;
};

struct RatingCase {
  // Counted from zero, while the objects are named from one: star 3 presses Star4.
  int star;
  bool storePage;
};

class RatingThreshold : public PartScene, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingThreshold, HighRatingsGoToTheStoreAndLowOnesStopTheOffer) {
  const RatingCase& c = GetParam();
  game::MyRating* rating = nullptr;
  load([&](eng::GameObject& root) { rating = &buildRatingDialog(root, *ctx); });
  rating->object().setActive(true);
  press("Canvas/RatingDialog/Question/Yes");
  press("Canvas/RatingDialog/Stars/Row/Star" + std::to_string(c.star + 1));
  press("Canvas/RatingDialog/Stars/Rate");
  // Brackets the delay after Rate: 33 frames in, nothing may have happened yet; 6 frames later, at
  // 0.65 seconds, the outcome must be there.
  seconds(0.55);
  EXPECT_TRUE(active("Canvas/RatingDialog"));
  EXPECT_TRUE(game->device().openedUrls().empty());
  seconds(0.1);
  const auto& opened = game->device().openedUrls();
  if (c.storePage) {
    EXPECT_EQ(opened, std::vector<std::string>{game->content().links.storePage});
    EXPECT_FALSE(active("Canvas/RatingDialog"));
    EXPECT_FALSE(game->store().hasKey("RateDisp"));
  } else {
    // A low rating is remembered under RateDisp and the thanks stay up for a while before the
    // dialog closes; a high one leaves the key unwritten.
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(game->store().getInt("RateDisp", 0), 1);
    EXPECT_TRUE(active("Canvas/RatingDialog/Thanks"));
    seconds(1.0);
    EXPECT_FALSE(active("Canvas/RatingDialog"));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RatingThreshold,
                         ::testing::Values(RatingCase{0, false}, RatingCase{1, false}, RatingCase{2, false},
                                           RatingCase{3, true}, RatingCase{4, true}),
                         [](const auto& info) { return "Star" + std::to_string(info.param.star + 1); });

struct RewardCase {
  const char* name;
  int levelNumber;
  bool weaponGiven;
  bool grenadeGiven;
  bool shows;
  int wPrice0;   // afterwards, -1 for absent
  int grenades;  // "wAmmo12" afterwards, from 4
};

class Rewards : public PartScene, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(Rewards, GivenOnceForMissionsOneAndTwo) {
  const RewardCase& c = GetParam();
  eng::SaveStore& s = game->store();
  s.setInt("LevelNumber", c.levelNumber);
  s.setInt("wAmmo12", 4);
  if (c.weaponGiven) s.setInt("WPrice0", 0);
  if (c.grenadeGiven) s.setInt("Grenade", 0);
  eng::GameObject* dialogs = nullptr;
  load([&](eng::GameObject& root) {
    dialogs = &group(root, "Dialogs", {0, 0, 1280, 720});
    buildAchievements(root, *ctx, dialogs, nullptr);
  });
  // 177 frames must pass without a reward, and 6 more bring the count to 183, so it has to appear
  // between 2.95 and 3.05 seconds after loading.
  seconds(2.95);
  EXPECT_FALSE(active("Canvas/Achievements/Reward"));
  seconds(0.1);
  EXPECT_EQ(active("Canvas/Achievements/Reward"), c.shows);
  // The dialogs group must be hidden exactly when the reward is up, so one flag decides both
  // checks.
  EXPECT_EQ(dialogs->activeSelf(), !c.shows);
  // The -1 keeps a missing key apart from a stored 0: mission 1 must write the 0, mission 2 must
  // leave the key absent.
  EXPECT_EQ(s.hasKey("WPrice0") ? s.getInt("WPrice0", -1) : -1, c.wPrice0);
  EXPECT_EQ(s.getInt("wAmmo12", 0), c.grenades);
  EXPECT_EQ(s.getInt("LoadWeapons", 0), c.shows ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Rewards,
                         ::testing::Values(RewardCase{"Mission1", 1, false, false, true, 0, 4},
                                           RewardCase{"Mission1WeaponBought", 1, true, false, false, 0, 4},
                                           RewardCase{"Mission2", 2, false, false, true, -1, 5},
                                           RewardCase{"Mission2Given", 2, false, true, false, -1, 4},
                                           RewardCase{"NoMission", 0, false, false, false, -1, 4},
                                           RewardCase{"Mission3", 3, false, false, false, -1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MenuTexts, EveryLabelKeyHasATextInEveryLanguage) {
  runner::Options o;
  o.headless = true;
  o.savePath = ":memory:";
  runner::Game game(o, nullptr);
  const content::Texts& texts = game.content().texts;
  std::set<std::string> missing;
  int keys = 0;
  for (const char* scene : {"Main", "Gameplay", "MenuParts"}) {
    game.engine().loadSceneNow(scene);
    for (auto* t : game.engine().findObjectsOfType<eng::ui::LocalizedText>(true)) {
      ++keys;
      for (const std::string& language : texts.languages())
        if (!texts.byLanguage.at(language).contains(t->key)) missing.insert(language + ":" + t->key);
    }
  }
  // Guards against an empty pass: if the scenes yielded no labels, missing would be empty too.
  // Labels are counted, not distinct keys, so a key used twice counts twice.
  EXPECT_GT(keys, 50);
  EXPECT_EQ(missing, std::set<std::string>{});
}

}  // namespace
}  // namespace scenes
