// A mission replayed with the same seed plays out the same: the enemies'
// shots, hits and the player's health after half a minute under fire.
#include "GameplayFixture.h"

#include "platform/shooter/EnemyAI.h"

namespace mission_test {
namespace {

struct Outcome {
  float health;
  int shots;
  int hits;
  bool operator==(const Outcome&) const = default;
};

Outcome playUnderFire(std::uint64_t seed) {
  runner::Options o;
  o.headless = true;
  o.savePath = ":memory:";
  o.seed = seed;
  runner::Game game(o, nullptr);
  game.boot();
  for (int i = 0; i < 3; ++i) game.step();
  game.store().setInt("LevelNumber", 16);
  game.engine().loadScene("Gameplay");
  for (int i = 0; i < 3; ++i) game.step();
  // The level's script starts the level at once when its intro is skipped.
  if (eng::GameObject* skip = game.engine().findPath("Level_16/IntroCanvas/Skip")) skip->get<eng::ui::Button>()->press();
  for (int i = 3; i < 120; ++i) game.step();
  eng::ShooterPlayer& player = *game.engine().findObjectOfType<eng::ShooterPlayer>(true);
  player.transform().setPosition({0, 0, 0});
  player.maximumHitPoints = player.hitPoints = 100000;
  for (int i = 0; i < 30 * 60; ++i) game.step();
  Outcome out{player.hitPoints, 0, 0};
  for (eng::EnemyAI* ai : game.engine().findObjectsOfType<eng::EnemyAI>()) {
    out.shots += ai->shotsFired();
    out.hits += ai->hits();
  }
  return out;
}

TEST(Replay, TheSameSeedGivesTheSameFight) {
  const Outcome a = playUnderFire(11), b = playUnderFire(11);
  EXPECT_EQ(a, b);
  EXPECT_GT(a.shots, 20);
  EXPECT_GT(a.hits, 0);
  EXPECT_LT(a.health, 100000);
}

}  // namespace
}  // namespace mission_test
