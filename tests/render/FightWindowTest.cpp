// The fight as a player sees it, in a 640x360 window in this process, read
// back from the frames drawn: the read-outs and the buttons' captions stand
// out from what is behind them by a contrast of at least 4.5 to 1 on a snow
// and on a grass mission; the muzzle flash of the player's shot and of an
// enemy's is in the very frame of the shot; a killed enemy falls over
// across several frames and comes to rest lying on the ground, not in it;
// and a fight played by the human-like bot shows an enemy firing from cover
// while the edge of the screen glows with a hit, and the hit marker on an
// enemy shot (with COMMANDO_SCREENSHOT_DIR set, at 960x540, the pictures of
// the documentation).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "mission/CombatHud.h"
#include "mission/Level.h"
#include "mission/LevelManager.h"
#include "mission/SmoothMouseLook.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/Damage.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/shooter/WeaponInventory.h"
#include "platform/ui/Widgets.h"
#include "render/SceneView.h"
#include "render/WindowGame.h"
#include "runner/Autoplay.h"

namespace render {
namespace {

namespace fs = std::filesystem;
using testing::rgba;

// WCAG's relative luminance of a pixel, and the contrast of two of them.
double luminance(glm::ivec4 c) {
  auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

class FightWindowTest : public ::testing::Test {
 protected:
  int width_ = 640;  // the window's size; a fixture may set another before SetUp
  int height_ = 360;

  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("commando-fightwindow-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    setenv("SDL_VIDEODRIVER", testing::testDriver().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    options_.savePath = ":memory:";
    options_.window = runner::WindowSize{width_, height_};
    options_.scriptPath = "-";  // frames as fast as they come
    options_.seed = 3;
    std::string error;
    window_ = WindowGame::open(options_, error);
    ASSERT_TRUE(window_) << error;
    game_ = std::make_unique<runner::Game>(options_, nullptr);
    window_->attach(*game_);
    game_->boot();
    frames(2);
  }
  void TearDown() override {
    if (window_) window_->detach();
    game_.reset();
    window_.reset();
    fs::remove_all(dir_);
  }

  // Mission `number` in play past its intro, the player out of harm's way.
  void play(int number) {
    game_->store().setInt("LevelNumber", number);
    engine().loadScene("Gameplay");
    frames(90);  // as a player would, once the intro has begun
    if (eng::GameObject* skip = engine().findPath("Level_" + std::to_string(number) + "/IntroCanvas/Skip"))
      if (eng::ui::Button* b = skip->get<eng::ui::Button>(); b && b->usable()) b->press();
    for (int i = 0; i < 600 && !shown("ControlCanvas"); ++i) frames(1);
    ASSERT_TRUE(shown("ControlCanvas"));
    player().invulnerable = true;
    // The intro's fade and briefing over; no snow to fall between the view and what is looked at.
    const std::string briefing = "Level_" + std::to_string(number) + "/IntroCanvas/Briefing";
    for (int i = 0; i < 60 * 30 && shown(briefing); ++i) frames(1);
    frames(120);
    if (eng::GameObject* air = level().object().find("Air")) air->setActive(false);
  }
  void keep(const PixelImage& image, const std::string& name) {
    if (const char* dir = std::getenv("COMBAT_KEEP")) {
      std::string e;
      writePng(std::string(dir) + "/" + name + ".png", image, e);
    }
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      game_->step(1.0 / 60.0);
      window_->finishFrame();
    }
  }
  PixelImage frame() { return window_->window().readBackBuffer(); }

  eng::Engine& engine() { return game_->engine(); }
  eng::ShooterPlayer& player() { return *engine().findObjectOfType<eng::ShooterPlayer>(true); }
  game::Level& level() { return *engine().findObjectOfType<game::LevelManager>(true)->level(); }
  eng::GameObject& camera() { return *player().view.get(); }
  bool shown(const std::string& path) {
    eng::GameObject* o = engine().findPath(path);
    return o && o->activeInHierarchy();
  }
  std::vector<eng::EnemyHealth*> enemies() {
    std::vector<eng::EnemyHealth*> all;
    level().object().getAllInChildren<eng::EnemyHealth>(all, true);
    return all;
  }
  // The arena without its blocks, one enemy kept and placed `ahead` of the
  // player's eye (and `left` of it) on the ground, facing the player, its AI
  // off; the view held level and straight ahead.
  eng::EnemyHealth& loneEnemy(float ahead, float left = 0.0f) {
    for (const auto& block : level().object().find("Arena")->children())
      if (block->name() != "Ground") block->setActive(false);
    std::vector<eng::EnemyHealth*> all = enemies();
    for (std::size_t i = 1; i < all.size(); ++i) all[i]->object().setActive(false);
    eng::EnemyHealth& e = *all[0];
    camera().get<game::SmoothMouseLook>()->setEnabled(false);
    camera().transform().setRotation(glm::quat(1, 0, 0, 0));
    glm::vec3 at = camera().transform().position() + glm::vec3(-left, 0, ahead);
    at.y = 0;
    e.object().get<eng::EnemyAI>()->setEnabled(false);
    e.transform().setPosition(at);
    e.transform().setRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    eng::PhysicsWorld::syncTransforms(e.object());
    return e;
  }
  glm::ivec2 project(glm::vec3 world) {
    const Camera view = SceneView::viewFrom(*SceneView::activeCamera(engine()));
    const testing::Screen screen{width_, height_};
    return screen.project(view, world);
  }
  // A reference-canvas rectangle in window pixels.
  testing::Box box(const eng::ui::Rect& r) { return testing::Screen{width_, height_}.box(r.x, r.y, r.w, r.h); }

  // The contrast between a label's letters and what is behind them: the
  // brightest half percent of its rectangle's pixels (the letters' cores)
  // against the most common brightness there (the plate under the letters).
  double labelContrast(const PixelImage& image, const std::string& path) {
    eng::GameObject* o = engine().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return 0.0;
    const testing::Box b = box(o->get<eng::ui::UiRect>()->rect());
    std::vector<double> l;
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x) l.push_back(luminance(rgba(image, x, y)));
    std::sort(l.begin(), l.end());
    const double letters = l[l.size() - 1 - l.size() / 200];
    const double behind = l[l.size() / 2];
    return contrast(letters, behind);
  }

  fs::path dir_;
  runner::Options options_;
  std::unique_ptr<WindowGame> window_;
  std::unique_ptr<runner::Game> game_;
};

TEST_F(FightWindowTest, ReadOutsAndButtonsStandOutOnSnowAndOnGrass) {
  // Mission 1 (its template 0, without an intro) is snow, mission 8 grass.
  for (const int mission : {0, 8}) {
    play(mission);
    // Looking down at the ground, so that it is what the read-outs are over.
    camera().get<game::SmoothMouseLook>()->setEnabled(false);
    camera().transform().setEulerAngles({35, 0, 0});
    frames(2);
    const PixelImage image = frame();
    keep(image, "hud" + std::to_string(mission));
    const glm::ivec4 ground = rgba(image, width_ / 2, height_ - 60);
    if (mission == 0) {
      EXPECT_GT(luminance(ground), 0.6) << "the snow";
    } else {
      EXPECT_GT(ground.g, ground.r + 20) << "the grass";
    }
    for (const char* label : {"FpsCanvas/Hud/Health", "FpsCanvas/Hud/Weapon", "FpsCanvas/Hud/HealthCaption",
                              "ControlCanvas/NextWeapon/Text", "ControlCanvas/Crouch/Text",
                              "FpsCanvas/Consumables/Medkit/Caption"}) {
      EXPECT_GE(labelContrast(image, label), 4.5) << label << " on mission " << mission;
    }
  }
}

TEST_F(FightWindowTest, AMuzzleFlashIsDrawnInTheFrameOfTheShot) {
  play(0);
  eng::EnemyHealth& enemy = loneEnemy(20.0f);
  eng::WeaponInventory& weapons = *engine().findObjectOfType<eng::WeaponInventory>();
  for (int i = 0; i < 60 && !weapons.ready(); ++i) frames(1);
  ASSERT_TRUE(weapons.ready());

  // The player's: at the muzzle of the weapon in hand.
  const eng::GameObject& gun = *camera().find("Weapons/WeaponModel");
  auto flashy = [](glm::ivec4 c) { return c.r > 200 && c.g > 150 && c.b < 170 && c.r > c.b + 60; };
  // Flash-coloured pixels around where a point is seen (part of a flash may be behind the gun).
  auto flashPixels = [&](const PixelImage& image, glm::vec3 at, int radius) {
    return testing::shareOf(image, testing::around(project(at), radius), flashy) * (2 * radius + 1) * (2 * radius + 1);
  };
  // Its model's muzzle: where its mesh ends along the barrel.
  const eng::MeshShape& model = *gun.get<eng::MeshShape>();
  const glm::vec3 muzzle =
      gun.transform().position() + gun.transform().forward() * (model.mesh->high.z * gun.transform().lossyScale().z);
  EXPECT_LT(flashPixels(frame(), muzzle, 24), 5);
  const int before = weapons.shotsFired();
  eng::VirtualInput::of(engine()).setButton("Fire", true);
  frames(1);
  eng::VirtualInput::of(engine()).setButton("Fire", false);
  ASSERT_EQ(weapons.shotsFired(), before + 1) << "one shot, in this frame";
  keep(frame(), "shot");
  EXPECT_GT(flashPixels(frame(), muzzle, 24), 80);
  frames(6);
  EXPECT_LT(flashPixels(frame(), muzzle, 24), 5) << "a flash, not a light";

  // An enemy's: at its muzzle, in front of its chest, in the frame it fires.
  eng::EnemyAI& ai = *enemy.object().get<eng::EnemyAI>();
  ai.reaction = 0.0f;
  ai.setEnabled(true);
  bool fired = false;
  for (int i = 0; i < 120 && !fired; ++i) {
    frames(1);
    fired = ai.pose().firing;
  }
  ASSERT_TRUE(fired);
  const glm::vec3 at = enemy.transform().position();
  const glm::vec3 enemyMuzzle = at + glm::vec3(0, 1.4f, 0) + enemy.transform().forward() * 0.55f;
  EXPECT_GT(flashPixels(frame(), enemyMuzzle, 3), 10);
}

TEST_F(FightWindowTest, AKilledEnemyFallsOverSeveralFramesAndComesToRestOnTheGround) {
  play(0);
  // Off the middle of the view, so that the aim indicator stays out of it.
  eng::EnemyHealth& enemy = loneEnemy(9.0f, 2.0f);
  const glm::vec3 feet = enemy.transform().position();
  // What is behind it: the frame without it.
  enemy.object().setActive(false);
  frames(1);
  const PixelImage empty = frame();
  enemy.object().setActive(true);
  frames(1);
  // The rows of its body on screen: from the first to the last that differ from the empty frame.
  const testing::Box area{project(feet).x - 40, project(feet + glm::vec3(0, 2.2f, 0)).y - 4, project(feet).x + 110,
                            project(feet).y + 6};
  auto rows = [&](const PixelImage& image) {
    int top = area.y1, bottom = area.y0 - 1;
    for (int y = area.y0; y < area.y1; ++y)
      for (int x = area.x0; x < area.x1; ++x)
        if (!testing::near(rgba(image, x, y), rgba(empty, x, y), 24)) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    return glm::ivec2(top, bottom);
  };
  const glm::ivec2 standing = rows(frame());
  EXPECT_NEAR(standing.x, project(feet + glm::vec3(0, 1.84f, 0)).y, 3) << "standing: its head's top";

  // Shot from its left: it falls to its right, across the view.
  eng::DamageInfo shot;
  shot.amount = 1000;
  shot.origin = feet + glm::vec3(-5, 1.2f, 0);
  eng::applyDamageTo(*enemy.object().find("Body"), shot);
  ASSERT_TRUE(enemy.dead());
  std::vector<int> tops;
  for (int f = 0; f < 45; ++f) {
    frames(1);
    tops.push_back(rows(frame()).x);
  }
  // It goes down over several frames, never jumps straight to the ground...
  std::vector<int> distinct(tops.begin(), tops.begin() + 30);
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_GE(distinct.size(), 6u);
  EXPECT_LT(tops[2] - standing.x, (tops[29] - standing.x) / 3);
  for (std::size_t f = 1; f < tops.size(); ++f) EXPECT_GE(tops[f], tops[f - 1] - 1) << "frame " << f;
  // ...and stays where it came to rest, lying on the ground: its top at the
  // height of a body's thickness, its lowest row at the ground.
  EXPECT_EQ(tops[44], tops[32]);
  const glm::ivec2 lying = rows(frame());
  EXPECT_NEAR(lying.x, project(feet + glm::vec3(1.0f, 0.6f, 0)).y, 4) << "the top of the lying body";
  EXPECT_NEAR(lying.y, project(feet + glm::vec3(0.3f, 0.0f, 0)).y, 4) << "resting on the ground";
  EXPECT_FLOAT_EQ(enemy.deathFall(), 1.0f);
}

// The documentation's pictures are taken at 960x540.
class FightPictures : public FightWindowTest {
 protected:
  void SetUp() override {
    width_ = 960;
    height_ = 540;
    FightWindowTest::SetUp();
  }
  void keepPicture(const PixelImage& image, const std::string& as) {
    const char* dir = std::getenv("COMMANDO_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;
    std::string error;
    EXPECT_TRUE(writePng((fs::path(dir) / as).string(), image, error)) << error;
  }
};

TEST_F(FightPictures, TheHumanLikeBotsFightShowsFireFromCoverHitsTakenAndTheHitMarker) {
  game_->store().setInt("gdpr", 1);
  game_->store().setInt("LevelNumber", 8);
  engine().loadScene("Gameplay");
  frames(1);
  std::ostringstream out;
  runner::Autoplay::Settings settings;
  settings.missionsToWin = 1;
  settings.skill = runner::BotSkill::Human;
  runner::Autoplay bot(*game_, out, settings);
  bool underFire = false, marked = false;
  // Only the frames that may show what is looked for are drawn: the rest only step.
  for (int step = 0; step < 60 * 120 && !(underFire && marked) && !bot.finished(); ++step) {
    bot.beforeFrame();
    eng::ShooterPlayer* p = engine().findObjectOfType<eng::ShooterPlayer>(true);
    const bool inFight = p && p->inPlay && shown("ControlCanvas");
    window_->setDrawing(inFight);
    game_->step(1.0 / 60.0);
    window_->finishFrame();
    if (!inFight) continue;
    p->heal(100, false);  // it plays on until both pictures are taken
    const game::CombatHud* hud = engine().findPath("FpsCanvas/Hud")->get<game::CombatHud>();
    float glow = 0.0f;
    for (int side = 0; side < 4; ++side) glow = std::max(glow, hud->glow(static_cast<game::CombatHud::Side>(side)));
    if (!underFire && glow > 0.45f) {
      for (eng::EnemyAI* ai : engine().findObjectsOfType<eng::EnemyAI>()) {
        if (!ai->pose().firing || !ai->coverSpot()) continue;
        const glm::vec3 muzzle = ai->transform().position() + glm::vec3(0, 1.4f, 0) + ai->transform().forward() * 0.55f;
        const glm::ivec2 at = project(muzzle);
        const float metres = glm::length(muzzle - camera().transform().position());
        if (at.x < 40 || at.y < 40 || at.x > width_ - 200 || at.y > height_ - 120 || metres > 20.0f) continue;
        const PixelImage image = frame();
        auto flashy = [](glm::ivec4 c) { return c.r > 200 && c.g > 150 && c.b < 170 && c.r > c.b + 60; };
        if (testing::shareOf(image, testing::around(at, 3), flashy) < 0.2) continue;
        keepPicture(image, "fight-cover.png");
        underFire = true;
        break;
      }
    }
    if (!marked && (shown("FpsCanvas/Hud/HitMarker") || shown("FpsCanvas/Hud/KillMarker") ||
                    shown("FpsCanvas/Hud/HeadMarker"))) {
      keepPicture(frame(), "fight-hit.png");
      marked = true;
    }
  }
  EXPECT_TRUE(underFire) << "no enemy fired from cover in view while a hit glowed";
  EXPECT_TRUE(marked) << "no hit marker";
}

}  // namespace
}  // namespace render
