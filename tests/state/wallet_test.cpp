// The wallet and the counters display on the real boot and menu scenes.
#include <gtest/gtest.h>

#include "platform/ui/Widgets.h"
#include "runner/Game.h"
#include "scenes/Build.h"
#include "state/SaveKeys.h"
#include "state/MyCoinManager.h"
#include "state/MyCoinUI.h"

namespace {

// Runs a headless game with an in-memory store through boot() and single steps, then compares the
// balances from MyCoinManager::Instance, the raw save keys and the text of the counters. boot()
// leaves the Boot scene active; the first step runs the wallet and brings in Main, so a test must
// step before it looks at menu objects. The last test needs no game and checks the 32-bit sum
// alone.
runner::Options memoryOptions() {
  runner::Options o;
  o.headless = true;
  o.savePath = ":memory:";
  return o;
}

// A missing object and an object without a Text both give "<missing>", so a wrong path fails the
// comparison with a readable value.
std::string textAt(runner::Game& g, const char* path) {
  eng::GameObject* o = g.engine().findPath(path);
  return o && o->get<eng::ui::Text>() ? o->get<eng::ui::Text>()->text : "<missing>";
}

}  // namespace

TEST(Wallet, BootJumpsToMainAndAnEmptyStoreShowsTheFirstRunBalances) {
  runner::Game g(memoryOptions(), nullptr);
  g.boot();
  EXPECT_EQ(g.engine().activeSceneName(), "Boot");
  g.step();  // the wallet's first run asks for "Main"
  EXPECT_EQ(g.engine().activeSceneName(), "Main");
  g.step();
  ASSERT_NE(game::MyCoinManager::Instance, nullptr);
  EXPECT_EQ(game::MyCoinManager::Instance->GetCoins(), 100);
  EXPECT_EQ(game::MyCoinManager::Instance->GetGold(), 5);
  EXPECT_EQ(game::MyCoinManager::Instance->GetEnergy(), 70);
  EXPECT_FALSE(g.store().hasKey("TotalCoins")) << "defaults are not written";
  ASSERT_NE(game::MyCoinManager::Instance->music(), nullptr);
  EXPECT_TRUE(game::MyCoinManager::Instance->music()->isPlaying());
}

TEST(Wallet, SecondWalletRemovesItselfAndTheFirstStaysInCharge) {
  runner::Game g(memoryOptions(), nullptr);
  g.boot();
  game::MyCoinManager* first = game::MyCoinManager::Instance;
  g.engine().loadScene("Boot");  // a scene that carries another copy
  g.step();
  g.step();
  g.step();
  // The pointer shows which wallet stayed in charge, the count below that the other one is gone.
  EXPECT_EQ(game::MyCoinManager::Instance, first);
  EXPECT_EQ(g.engine().findObjectsOfType<game::MyCoinManager>().size(), 1u);
}

TEST(Wallet, ClearGameDataErasesTheStoreWhenTheWalletFirstRuns) {
  runner::Options o = memoryOptions();
  o.clearGameData = true;
  runner::Game g(o, nullptr);
  // Written before boot, so the test also fails if the store is cleared only while the game is
  // constructed.
  g.store().setInt("TotalCoins", 999);
  g.store().setInt("gdpr", 1);
  g.boot();
  g.step();
  EXPECT_FALSE(g.store().hasKey("TotalCoins"));
  EXPECT_FALSE(g.store().hasKey("gdpr"));
  EXPECT_EQ(game::MyCoinManager::Instance->GetCoins(), 100);
}

TEST(CountersDisplay, ShowsBalancesWithinOneFrameAndSkipsEmptyLabels) {
  runner::Game g(memoryOptions(), nullptr);
  g.boot();
  g.step();
  eng::Engine& e = g.engine();
  eng::ui::Text* coinsOnly = nullptr;
  {
    eng::Engine::Batch batch(e);
    eng::GameObject& root = scenes::canvas(e, "Partial");
    // The "-" is no balance, so the 100 expected later can only have come from the display.
    coinsOnly = &scenes::label(root, "CoinsOnly", "-", {0, 0, 100, 30});
    game::MyCoinUI& ui = root.add<game::MyCoinUI>();
    ui.coins = eng::Ref<eng::ui::Text>(coinsOnly);
  }
  g.step();
  g.step();
  EXPECT_EQ(coinsOnly->text, "100");
  g.store().setInt("TotalCoins", -40);
  g.store().setInt("wAmmo13", 3);
  g.step();
  EXPECT_EQ(coinsOnly->text, "-40");
  EXPECT_EQ(textAt(g, "Canvas/Counters/Medkits/Value"), "3");
  EXPECT_EQ(textAt(g, "Canvas/Counters/Grenades/Value"), "2");  // the menu's first-run grant
  // A label written over by something else shows the balance again in the next frame.
  coinsOnly->text = "?";
  g.step();
  EXPECT_EQ(coinsOnly->text, "-40");
}

TEST(Balances, SumsStopAtThe32BitLimitsWhateverTheDelta) {
  struct Case {
    std::int32_t value;
    std::int64_t delta;
    std::int32_t sum;
  };
  constexpr std::int32_t kMax = INT32_MAX, kMin = INT32_MIN;
  // The extreme deltas catch a delta cut to 32 bits before adding: INT64_MAX would become -1 and
  // leave kMin at kMin instead of reaching kMax. The LL makes 1000 * kMax a 64-bit product, which
  // would overflow an int.
  const Case cases[] = {
      {100, 50, 150},          {kMax - 10, 50, kMax},   {kMax, 1, kMax},          {kMin, -5, kMin},
      {kMin + 3, -5, kMin},    {5, -5, 0},              {kMin, INT64_MAX, kMax},  {kMax, INT64_MIN, kMin},
      {-7, 1000LL * kMax, kMax}, {kMax, -1, kMax - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::save::saturatingSum(c.value, c.delta), c.sum) << c.value << " + " << c.delta;
  }
}
