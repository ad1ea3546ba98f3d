// The game's looks as drawn in its window in this process (640x360, the
// offscreen driver), each check one that a regression to plain shapes, a
// wheel that does not turn, icons or places that look alike, or a model
// sunk into the ground would fail:
//  - an enemy shows a wider outline, in more colours, than the capsules its
//    hits are taken on: its arms and its weapon reach out of them;
//  - the briefing's icon of every weapon differs from every other's;
//  - the wheel's pixels change as it spins and are the same again a whole
//    turn on;
//  - the first view of each mission differs from every other mission's;
//  - seen from just under the field, nothing is drawn below it: not the
//    props, the hills, the trees, nor the bodies standing or killed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "mission/Level.h"
#include "mission/LevelManager.h"
#include "models/Library.h"
#include "platform/core/Visuals.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/Damage.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/Figure.h"
#include "platform/ui/Widgets.h"
#include "render/SceneView.h"
#include "state/SaveKeys.h"

namespace render {
namespace {

using testing::near;
using testing::rgba;

// Pixels of a picture that differ from another's by more than `tolerance`
// in some channel, inside [x0, x1) x [y0, y1).
struct Region {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

std::vector<bool> changed(const PixelImage& a, const PixelImage& b, int tolerance) {
  std::vector<bool> out(static_cast<std::size_t>(a.width) * a.height, false);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      out[static_cast<std::size_t>(y) * a.width + x] = !near(rgba(a, x, y), rgba(b, x, y), tolerance);
  return out;
}

double shareChanged(const PixelImage& a, const PixelImage& b, Region r, int tolerance) {
  int n = 0, all = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x, ++all)
      if (!near(rgba(a, x, y), rgba(b, x, y), tolerance)) ++n;
  return all ? static_cast<double>(n) / all : 0.0;
}

void keep(const PixelImage& image, const std::string& name) {
  if (const char* dir = std::getenv("COMMANDO_LOOKS_KEEP")) {
    std::string error;
    writePng(std::string(dir) + "/" + name + ".png", image, error);
  }
}

class LooksWindow : public testing::WindowFixture {
 protected:
  void SetUp() override {
    open();
    frames(2);
  }

  // Mission `number` past its intro, the player unharmed and left alone,
  // nothing of the interface over the view.
  void play(int number) {
    game_->store().setInt("LevelNumber", number);
    engine().loadScene("Gameplay");
    frames(3);
    const std::string level = "Level_" + std::to_string(number);
    for (int i = 0; i < 300 && !shown("ControlCanvas"); ++i) {
      if (eng::GameObject* skip = find(level + "/IntroCanvas/Skip"))
        if (auto* b = skip->get<eng::ui::Button>(); b && b->usable() && skip->activeInHierarchy()) b->press();
      frames(1);
    }
    ASSERT_TRUE(shown("ControlCanvas")) << level;
    for (eng::EnemyAI* ai : engine().findObjectsOfType<eng::EnemyAI>()) ai->setEnabled(false);
    frames(2);
    hideInterface();
  }
  // The consent and the language asked at the first start, answered.
  void firstStartPast() {
    clickDrawn("Canvas/GdprSettings/Accept");
    clickDrawn("Canvas/Languages/en");
    clickDrawn("Canvas/Languages/OK");
  }
  void hideInterface() {
    for (eng::ui::Canvas* c : engine().findObjectsOfType<eng::ui::Canvas>()) c->object().setActive(false);
    frames(1);
  }
  // A camera of its own that the view is drawn from (above the player's).
  eng::GameObject& ownCamera(glm::vec3 at, glm::vec3 euler) {
    eng::GameObject& o = engine().create("LooksCamera");
    o.transform().setPosition(at);
    o.transform().setLocalEulerAngles(euler);
    eng::Camera& c = o.add<eng::Camera>();
    c.depth = 100;
    c.farClip = 400.0f;
    return o;
  }
  // The mission in play (not the templates the others are made from).
  game::Level& level() { return *engine().findObjectOfType<game::LevelManager>(true)->level(); }
  std::vector<eng::EnemyHealth*> enemies() {
    std::vector<eng::EnemyHealth*> all;
    level().object().getAllInChildren<eng::EnemyHealth>(all, true);
    return all;
  }
  // Every drawn thing of the scenes off (or back on): what is left is the sky.
  void drawing(bool on) {
    for (auto* c : engine().findObjectsOfType<eng::MeshShape>(true)) c->setEnabled(on);
    for (auto* c : engine().findObjectsOfType<eng::Figure>(true)) c->setEnabled(on);
    for (auto* c : engine().findObjectsOfType<eng::Shape>(true)) c->setEnabled(on);
    for (auto* c : engine().findObjectsOfType<eng::ParticleEmitter>(true)) c->setEnabled(on);
    for (auto* c : engine().findObjectsOfType<eng::LineRenderer>(true)) c->setEnabled(on);
  }
};

// The enemy and the capsules and ball its hits are taken on, drawn in its
// place in turn, each against the same frame without it, seen from its
// side: the figure's outline is wider (the weapon held out), it shows more
// colours, and a good part of it lies outside where the capsules are drawn
// (its arms and its weapon). The capsules are a little fatter than the body
// they stand for, so the figure's area is only asked to be near theirs.
TEST_F(LooksWindow, AnEnemyShowsArmsAndWeaponBeyondTheCapsulesItIsHitOn) {
  play(5);
  models::Library library(game_->content());
  eng::EnemyHealth& enemy = *enemies().front();
  for (eng::EnemyHealth* e : enemies())
    if (e != &enemy) e->object().setActive(false);
  // On open ground: the arena's blocks and pieces away, its field kept.
  for (const auto& child : level().object().find("Arena")->children())
    if (child->name().rfind("Field_", 0) != 0) child->setActive(false);
  enemy.transform().setPosition({0, 0, 0});
  enemy.transform().setRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0)));
  eng::PhysicsWorld::syncTransforms(enemy.object());
  ownCamera({0.0f, 1.3f, 4.2f}, {8.0f, 180.0f, 0.0f});
  if (eng::GameObject* air = level().object().find("Air")) air->setActive(false);
  eng::Figure& figure = *enemy.object().get<eng::Figure>();

  for (const std::string kind : {"rifleman", "heavy", "sniper", "officer"}) {
    SCOPED_TRACE(kind);
    figure.mesh = library.soldier(kind).mesh;
    figure.build = library.soldier(kind).build;
    enemy.object().setActive(false);
    frames(1);
    const PixelImage empty = frame();
    enemy.object().setActive(true);
    frames(20);
    const PixelImage body = frame();
    // The old look: the hit zones drawn as the shapes they are.
    figure.setEnabled(false);
    std::vector<eng::Shape*> zones;
    for (const auto& part : enemy.object().children()) {
      if (part->get<eng::SphereCollider>()) {
        zones.push_back(&part->add<eng::Shape>());
        zones.back()->kind = eng::ShapeKind::Sphere;
        zones.back()->color = {0.86f, 0.7f, 0.56f, 1};
      } else if (part->get<eng::CapsuleCollider>()) {
        zones.push_back(&part->add<eng::Shape>());
        zones.back()->kind = eng::ShapeKind::Capsule;
        zones.back()->color = {0.3f, 0.36f, 0.24f, 1};
      }
    }
    ASSERT_GE(zones.size(), 2u);
    frames(1);
    const PixelImage capsules = frame();
    for (eng::Shape* s : zones) engine().destroy(s);
    figure.setEnabled(true);
    keep(body, "enemy-" + kind);
    keep(capsules, "capsules-" + kind);

    // Around the enemy, away from the frame-rate read-out.
    std::vector<bool> drawn = changed(body, empty, 12), plain = changed(capsules, empty, 12);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      const int x = static_cast<int>(i) % body.width, y = static_cast<int>(i) / body.width;
      if (std::abs(x - body.width / 2) > body.width / 4 || y < body.height / 8) drawn[i] = plain[i] = false;
    }
    int bodyPixels = 0, capsulePixels = 0, beyond = 0;
    int bodyLeft = body.width, bodyRight = -1, capsuleLeft = body.width, capsuleRight = -1;
    std::map<int, int> bodyColours, capsuleColours;
    // A colour as its hue and saturation, whatever its shade (the light on
    // a round capsule spreads one colour over many shades); the darkest
    // pixels one colour of their own.
    auto colour = [](glm::ivec4 c) {
      const int sum = c.r + c.g + c.b;
      return sum < 90 ? -1 : (c.r * 12 / sum) * 16 + c.g * 12 / sum;
    };
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      const int x = static_cast<int>(i) % body.width, y = static_cast<int>(i) / body.width;
      if (drawn[i]) {
        ++bodyPixels;
        ++bodyColours[colour(rgba(body, x, y))];
        bodyLeft = std::min(bodyLeft, x);
        bodyRight = std::max(bodyRight, x);
        if (!plain[i]) ++beyond;
      }
      if (plain[i]) {
        ++capsulePixels;
        ++capsuleColours[colour(rgba(capsules, x, y))];
        capsuleLeft = std::min(capsuleLeft, x);
        capsuleRight = std::max(capsuleRight, x);
      }
    }
    // Colours that each cover a part of the body worth seeing (a shade of a
    // gradient spread over a few pixels is not one).
    auto distinct = [](const std::map<int, int>& colours, int pixels) {
      return std::count_if(colours.begin(), colours.end(), [&](const auto& c) { return c.second * 300 >= pixels; });
    };
    const auto bodyDistinct = distinct(bodyColours, bodyPixels), capsuleDistinct = distinct(capsuleColours, capsulePixels);
    std::printf("%s: body %d px %ld colours %d wide, capsules %d px %ld colours %d wide, beyond %d\n", kind.c_str(),
                bodyPixels, static_cast<long>(bodyDistinct), bodyRight - bodyLeft, capsulePixels,
                static_cast<long>(capsuleDistinct), capsuleRight - capsuleLeft, beyond);
    EXPECT_GT(capsulePixels, 1500);  // the enemy is well in view
    EXPECT_GT(bodyPixels, capsulePixels * 3 / 4);
    EXPECT_GT(bodyRight - bodyLeft, (capsuleRight - capsuleLeft) * 5 / 4) << "the weapon held out";
    EXPECT_GT(bodyDistinct, capsuleDistinct);
    EXPECT_GT(beyond, capsulePixels / 10) << "arms and weapon outside the capsules";
  }
}

// The briefing's icon is the equipped weapon's: each one drawn there in
// turn, every two differ over a good part of the icon's rectangle, and none
// is the empty plate.
TEST_F(LooksWindow, EachWeaponsBriefingIconDiffersFromEveryOther) {
  frames(3);
  eng::GameObject* briefing = find("Canvas/SelectionPannel");
  ASSERT_NE(briefing, nullptr);
  eng::GameObject* icon = briefing->find("WeaponIcon");
  ASSERT_NE(icon, nullptr);
  firstStartPast();
  find("Canvas/MainScreen")->setActive(false);  // the menu's own screen away, the briefing alone
  const std::size_t weapons = game_->content().armory.weapons.size();
  ASSERT_GE(weapons, 5u);
  std::vector<PixelImage> shots;
  for (std::size_t w = 0; w <= weapons; ++w) {
    briefing->setActive(false);
    game_->store().setInt(std::string(game::save::kEquippedWeapon.name), static_cast<int>(w));
    briefing->setActive(true);
    if (w == weapons) icon->get<eng::ui::Image>()->sprite = nullptr;  // the plate without an icon
    frames(2);
    shots.push_back(frame());
    keep(shots.back(), "icon-" + std::to_string(w));
  }
  const eng::ui::Rect r = icon->get<eng::ui::UiRect>()->rect();
  const glm::ivec2 a = pixel({r.x, r.y}), b = pixel({r.x + r.w, r.y + r.h});
  const Region region{a.x, a.y, b.x, b.y};
  for (std::size_t i = 0; i < weapons; ++i) {
    EXPECT_GT(shareChanged(shots[i], shots[weapons], region, 20), 0.08) << "weapon " << i << " has no icon";
    for (std::size_t j = i + 1; j < weapons; ++j)
      EXPECT_GT(shareChanged(shots[i], shots[j], region, 20), 0.04) << "weapons " << i << " and " << j;
  }
}

// The lucky wheel on screen: two moments of a spin differ where the wheel
// is; turned by hand a whole turn on, it looks as it did.
TEST_F(LooksWindow, TheWheelTurnsOnScreenAndAWholeTurnLooksTheSame) {
  game_->store().setInt("TotalGold", 50);
  frames(3);
  firstStartPast();
  clickDrawn("Canvas/MainScreen/LuckyWheel");
  frames(5);
  eng::GameObject* wheel = find("Canvas/MainScreen/Lottery/Wheel");
  ASSERT_NE(wheel, nullptr);
  const eng::ui::Rect r = wheel->get<eng::ui::UiRect>()->rect();
  const glm::ivec2 a = pixel({r.x, r.y}), b = pixel({r.x + r.w, r.y + r.h});
  const Region disc{a.x, a.y, b.x, b.y};

  clickDrawn("Canvas/MainScreen/Lottery/Spin");
  seconds(1.0);
  const PixelImage early = frame();
  frames(7);
  const PixelImage later = frame();
  keep(early, "wheel-early");
  keep(later, "wheel-later");
  EXPECT_GT(shareChanged(early, later, disc, 24), 0.15) << "the wheel stood still while it spun";
  seconds(12.0);  // the spin over; its prize collected
  for (const char* prize : {"EnergyPopUp", "CashPopUp", "GoldPopUp", "MedipackPopUp", "GrenadesPopUp"})
    if (shown(std::string("Canvas/MainScreen/Lottery/") + prize))
      clickDrawn(std::string("Canvas/MainScreen/Lottery/") + prize + "/Collect");
  ASSERT_FALSE(shown("Canvas/MainScreen/Lottery/Particle"));

  wheel->transform().setLocalEulerAngles({0, 0, 17.0f});
  frames(1);
  const PixelImage turned = frame();
  wheel->transform().setLocalEulerAngles({0, 0, 17.0f + 40.0f});
  frames(1);
  const PixelImage further = frame();
  wheel->transform().setLocalEulerAngles({0, 0, 17.0f + 360.0f});
  frames(1);
  const PixelImage wholeTurn = frame();
  EXPECT_GT(shareChanged(turned, further, disc, 24), 0.15);
  EXPECT_LT(shareChanged(turned, wholeTurn, disc, 24), 0.002);
}

// Every mission's first view (the interface away) against every other's:
// two places of one terrain share their sky, their ground's colour and the
// weapon in hand, so a tenth of the picture apart is a place of its own
// (two arenas left undressed differ by their enemies alone).
TEST_F(LooksWindow, EveryMissionsFirstViewDiffersFromEveryOthers) {
  const int missions = static_cast<int>(game_->content().missions.list.size());
  ASSERT_EQ(missions, 16);
  std::vector<PixelImage> views;
  for (int m = 1; m <= missions; ++m) {
    play(m);
    views.push_back(frame());
    keep(views.back(), "mission-" + std::to_string(m));
  }
  const Region all{0, 0, views[0].width, views[0].height};
  double least = 1.0;
  for (int i = 0; i < missions; ++i)
    for (int j = i + 1; j < missions; ++j) {
      const double share = shareChanged(views[static_cast<std::size_t>(i)], views[static_cast<std::size_t>(j)], all, 24);
      least = std::min(least, share);
      EXPECT_GT(share, 0.08) << "missions " << i + 1 << " and " << j + 1;
    }
  std::printf("least share of pixels changed between two missions: %.3f\n", least);
}

// From a camera a centimetre under the field, looking down all round, every
// pixel is what the frame is with nothing drawn: nothing reaches below the
// ground, neither the place nor the enemies, standing or lying dead.
class BelowTheGround : public LooksWindow, public ::testing::WithParamInterface<int> {};

TEST_P(BelowTheGround, NothingIsDrawnUnderTheField) {
  play(GetParam());
  // Half of them killed (they fall and lie), the others standing.
  int n = 0;
  for (eng::EnemyHealth* e : enemies()) {
    if (n++ % 2) continue;
    eng::DamageInfo shot;
    shot.amount = 1000;
    shot.origin = e->transform().position() + glm::vec3(3, 1.2f, 0);
    eng::applyDamageTo(*e->object().find("Body"), shot);
  }
  frames(90);
  for (const glm::vec3 at : {glm::vec3(0, -0.01f, 0), glm::vec3(14, -0.01f, 9), glm::vec3(-12, -0.01f, -15)}) {
    for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
      eng::GameObject& camera = ownCamera(at, {50.0f, yaw, 0.0f});
      frames(1);
      const PixelImage seen = frame();
      drawing(false);
      frames(1);
      const PixelImage sky = frame();
      drawing(true);
      engine().destroy(&camera);
      frames(1);
      const Region below{0, seen.height / 20, seen.width, seen.height};  // not the frame-rate read-out
      const double share = shareChanged(seen, sky, below, 3);
      EXPECT_EQ(share, 0.0) << "from (" << at.x << ", " << at.z << ") towards " << yaw;
      if (share > 0.0) keep(seen, "below-" + std::to_string(GetParam()) + "-" + std::to_string(int(yaw)));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachMission, BelowTheGround, ::testing::Range(1, 17));

}  // namespace
}  // namespace render
