// The real game, headless on an in-memory save, with the mission scene loaded
// for a chosen mission: for tests that need the whole of it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mission/Level.h"
#include "mission/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/HitZone.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/ui/Widgets.h"
#include "runner/Game.h"

namespace mission_test {

class Gameplay : public ::testing::Test {
 protected:
  std::unique_ptr<runner::Game> game;
  std::unique_ptr<eng::LogCapture> log;

  void SetUp() override {
    runner::Options o;
    o.headless = true;
    o.savePath = ":memory:";
    o.contentDir = COMMANDO_CONTENT_DIR;
    game = std::make_unique<runner::Game>(o, nullptr);
    log = std::make_unique<eng::LogCapture>(game->engine().log());
    game->boot();
    frames(3);  // the boot scene hands over to the menu
  }
  void TearDown() override {
    log.reset();
    game.reset();
  }

  eng::Engine& engine() { return game->engine(); }
  eng::SaveStore& store() { return game->store(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game->step();
  }
  void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60 - 1e-6))); }

  // Loads the mission scene for `mission` and runs it until the controls are
  // up: a scripted level's intro is skipped as the player would skip it.
  void startMission(int mission) {
    store().setInt("LevelNumber", mission);
    engine().loadScene("Gameplay");
    frames(3);
    if (eng::GameObject* skip = engine().findPath("Level_" + std::to_string(mission) + "/IntroCanvas/Skip"))
      if (auto* button = skip->get<eng::ui::Button>()) button->press();
    seconds(2.0);
  }
  game::LevelManager& manager() { return *engine().findObjectOfType<game::LevelManager>(true); }
  game::Level& level() { return *manager().level(); }
  eng::ShooterPlayer& player() { return *engine().findObjectOfType<eng::ShooterPlayer>(true); }
  eng::GameObject& at(const std::string& path) {
    eng::GameObject* o = engine().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  std::string text(const std::string& path) { return at(path).get<eng::ui::Text>()->text; }
  bool shown(const std::string& path) { return at(path).activeInHierarchy(); }

  // A lethal shot by the player from two units away, in the head or the body.
  void shoot(eng::EnemyHealth& enemy, bool head) {
    std::vector<eng::HitZone*> zones;
    enemy.object().getAllInChildren<eng::HitZone>(zones, true);
    for (eng::HitZone* z : zones) {
      if (z->isHead != head) continue;
      eng::DamageInfo d;
      d.amount = enemy.hitPoints / z->damageMultiplier + 1;
      d.origin = z->transform().position() + glm::vec3(0, 0, -2);
      d.attacker = eng::Ref<eng::ShooterPlayer>(player());
      z->applyDamage(d);
      return;
    }
  }
  std::vector<eng::EnemyHealth*> livingEnemies() {
    std::vector<eng::EnemyHealth*> all, living;
    level().object().getAllInChildren<eng::EnemyHealth>(all);
    for (auto* e : all)
      if (!e->dead()) living.push_back(e);
    return living;
  }
};

}  // namespace mission_test
