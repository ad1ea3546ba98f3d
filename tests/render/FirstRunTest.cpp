// A new player's first run, with only what a player has: from the very
// first start (consent, language) through the main menu's Play, the armory's
// way to the missions, the map and the briefing, into the first mission, its
// intro skipped with a key, fought with the mouse and the keys (the view
// turned by moving the held pointer, the left button firing, W walking, H
// healing), the reward and the complete screen's Next Mission, the armory
// showing the rifle won, and on to the map with mission 2 open. Every press is a mouse click where the button is
// drawn or a key; the test only looks (where the enemies are, whether the
// sights are on one) to decide what a player would do next.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "WindowFixture.h"
#include "mission/Level.h"
#include "mission/LevelManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/CameraRig.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/HitZone.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/shooter/WeaponInventory.h"
#include "render/AdOverlay.h"

namespace render {
namespace {

using testing::rgba;

float yawOf(glm::vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }
float pitchOf(glm::vec3 d) { return glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z)))); }
float wrap180(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  return (a < 0 ? a + 360.0f : a) - 180.0f;
}

class FirstRun : public testing::WindowFixture {
 protected:
  void untilScene(const std::string& name, double seconds) {
    for (int i = 0; i < seconds * 60 && engine().activeSceneName() != name; ++i) {
      closeAdvert();
      frames(1);
    }
    ASSERT_EQ(engine().activeSceneName(), name);
    frames(3);
  }
  // Adverts come at set moments; the player closes them with the mouse.
  void closeAdvert() {
    if (game_->ads().screen().kind == eng::AdNetwork::Screen::Kind::None) return;
    frames(1);
    const AdOverlay::Layout ad = AdOverlay::layout(game_->ads(), {0, 0, 1280, 720});
    click({ad.close.x + ad.close.w / 2, ad.close.y + ad.close.h / 2});
    frames(1);
    ASSERT_EQ(game_->ads().screen().kind, eng::AdNetwork::Screen::Kind::None);
  }

  struct Target {
    eng::EnemyHealth* enemy = nullptr;
    glm::vec3 aim{0.0f};
    float distance = 0.0f;
    bool inSight = false;
  };
  eng::EnemyHealth* enemyOf(eng::GameObject* o) {
    if (!o) return nullptr;
    if (const auto* zone = o->get<eng::HitZone>(); zone && zone->enemy()) return zone->enemy();
    return o->getInParent<eng::EnemyHealth>();
  }
  // What the player sees: the nearest living enemy in sight, else the nearest.
  std::optional<Target> pickTarget(glm::vec3 eye, eng::LayerMask mask) {
    const game::LevelManager* manager = engine().findObjectOfType<game::LevelManager>(true);
    if (!manager || !manager->level()) return std::nullopt;
    std::vector<eng::EnemyHealth*> enemies;
    manager->level()->object().getAllInChildren<eng::EnemyHealth>(enemies);
    std::optional<Target> best;
    for (eng::EnemyHealth* e : enemies) {
      if (e->dead()) continue;
      std::vector<eng::HitZone*> zones;
      e->object().getAllInChildren<eng::HitZone>(zones);
      const eng::Collider* aim = nullptr;
      for (const eng::HitZone* z : zones)
        if (const auto* c = z->object().get<eng::Collider>(); c && (!aim || !z->isHead)) aim = c;
      if (!aim) continue;
      Target t{e, aim->worldShape().center, glm::length(aim->worldShape().center - eye), false};
      eng::RaycastHit hit;
      const glm::vec3 to = t.aim - eye;
      t.inSight = eng::PhysicsWorld::of(engine()).raycast(eng::Ray{eye, glm::normalize(to)}, hit, t.distance + 0.5f, mask) &&
                  enemyOf(hit.object()) == e;
      if (!best || (t.inSight && !best->inSight) || (t.inSight == best->inSight && t.distance < best->distance)) best = t;
    }
    return best;
  }

  // Plays the mission in front of it until it is won, as a player with a
  // mouse and keys would.
  void fight() {
    eng::GameObject& view = engine().findObjectOfType<eng::CameraRig>()->object();
    eng::ShooterPlayer& player = *engine().findObjectOfType<eng::ShooterPlayer>();
    const eng::WeaponInventory& weapons = *engine().findObjectOfType<eng::WeaponInventory>();
    const float sensitivity = window_->settings().mouseSensitivity();
    bool firing = false;
    bool walking = false;
    for (int frame = 0; frame < 90 * 60 && !shown("MissionCanvas/CompletePanel"); ++frame) {
      ASSERT_FALSE(shown("MissionCanvas/FailedPanel")) << "the player died at frame " << frame;
      closeAdvert();
      if (!window_->viewHoldsPointer()) {
        frames(1);
        continue;
      }
      const glm::vec3 eye = view.transform().position();
      const glm::vec3 forward = view.transform().forward();
      const std::optional<Target> target = pickTarget(eye, weapons.hitMask);
      if (target) {
        const glm::vec3 to = target->aim - eye;
        const float yaw = std::clamp(wrap180(yawOf(to) - yawOf(forward)), -12.0f, 12.0f);
        const float pitch = std::clamp(pitchOf(to) - pitchOf(forward), -12.0f, 12.0f);
        const glm::ivec2 counts(static_cast<int>(std::lround(yaw / sensitivity)),
                                static_cast<int>(std::lround(-pitch / sensitivity)));
        if (counts != glm::ivec2(0)) mouseTo({640, 360}, counts);
      }
      // Fire while the sights are on an enemy.
      eng::RaycastHit hit;
      const eng::Weapon* weapon = weapons.current();
      const bool onTarget = weapon && eng::PhysicsWorld::of(engine()).raycast(eng::Ray{eye, forward}, hit, weapon->range, weapons.hitMask) &&
                            enemyOf(hit.object()) && !enemyOf(hit.object())->dead();
      if (onTarget != firing) {
        mouse(onTarget ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, {640, 360});
        firing = onTarget;
      }
      // Walk up to an enemy out of sight or out of reach.
      const bool walk = target && (!target->inSight || (weapon && target->distance > weapon->range * 0.8f));
      if (walk != walking) {
        key(SDLK_w, walk);
        walking = walk;
      }
      if (player.hitPoints < 40.0f && saved("wAmmo13") > 0) tap(SDLK_h);
      frames(1);
    }
    if (firing) mouse(SDL_MOUSEBUTTONUP, {640, 360});
    if (walking) key(SDLK_w, false);
    frames(1);
    ASSERT_TRUE(shown("MissionCanvas/CompletePanel")) << "the mission was not won in 90 seconds";
    EXPECT_EQ(saved("KillsStat"), 5) << "five shot down by the player";
  }
};

TEST_F(FirstRun, FromTheFirstStartToAWonFirstMissionAndOnToTheMapWithClicksAndKeys) {
  open();
  frames(3);
  // First start: the consent over the language panel, then the languages.
  clickDrawn("Canvas/GdprSettings/Accept");
  clickDrawn("Canvas/Languages/en");
  clickDrawn("Canvas/Languages/OK");
  // Play opens the armory; its way on is named for where it leads.
  clickDrawn("Canvas/MainScreen/Play");
  frames(5);
  ASSERT_TRUE(shown("Canvas/WeaponsScreen"));
  EXPECT_TRUE(shown("Canvas/WeaponsScreen/FirstHint"));
  EXPECT_EQ(find("Canvas/WeaponsScreen/Back/Text")->get<eng::ui::Text>()->text, "To Missions");
  clickDrawn("Canvas/WeaponsScreen/Back");
  ASSERT_TRUE(shown("Canvas/MissionsScreen"));
  EXPECT_TRUE(shown("Canvas/MissionsScreen/FirstHint"));
  clickDrawn("Canvas/MissionsScreen/Levels/1");
  clickDrawn("Canvas/SelectionPannel/Play");
  untilScene("Gameplay", 20.0);

  // The intro, skipped with its key; then the how-to-play line, the first time.
  frames(30);
  closeAdvert();
  tap(SDLK_RETURN);
  for (int i = 0; i < 300 && !shown("ControlCanvas"); ++i) frames(1);
  ASSERT_TRUE(shown("ControlCanvas"));
  EXPECT_TRUE(shown("ControlCanvas/ControlsHint"));
  fight();

  // The reward, then on to the map.
  seconds(3.5);
  closeAdvert();
  ASSERT_TRUE(shown("MissionCanvas/CompletePanel/Achievements/Reward"));
  clickDrawn("MissionCanvas/CompletePanel/Achievements/Reward/OK");
  clickDrawn("MissionCanvas/CompletePanel/NextButton");
  // The menu first shows the rifle just won, in the armory; its way on
  // leads to the map.
  untilScene("Main", 5.0);
  ASSERT_TRUE(shown("Canvas/WeaponsScreen"));
  EXPECT_FALSE(shown("Canvas/WeaponsScreen/FirstHint")) << "the first mission is won: no more first-time signs";
  clickDrawn("Canvas/WeaponsScreen/Back");
  ASSERT_TRUE(shown("Canvas/MissionsScreen"));
  EXPECT_EQ(saved("UnlockedLevelNumber"), 2);
  EXPECT_FALSE(shown("Canvas/MissionsScreen/FirstHint")) << "the first mission is won: no more first-time signs";
  EXPECT_TRUE(window_->settings().controlsHintShown());
}

}  // namespace
}  // namespace render
