// Keys, mouse buttons and drags as the mission controls, by the bindings of
// the desktop settings: axes, named buttons with their presses and releases
// between frames, look, and a key bound elsewhere.
#include <gtest/gtest.h>

#include "render/MissionControls.h"

namespace render {
namespace {

using Changes = std::vector<std::pair<std::string, bool>>;

TEST(MissionControls, KeysMakeAxesAndButtonsAndLookStartsAgainEachFrame) {
  eng::DesktopSettings settings;
  MissionControls c(settings);
  c.key("W", true);
  c.key("D", true);
  c.key("Left", true);  // against D: no sideways movement
  c.key("G", true);
  c.look({3, -2});
  c.look({1, 1});
  c.mouseLook({5, 7});
  MissionControls::Frame f = c.take();
  EXPECT_EQ(f.vertical, 1.0f);
  EXPECT_EQ(f.horizontal, 0.0f);
  EXPECT_TRUE(f.movementChanged);
  EXPECT_TRUE(f.buttons.at("Throw Grenade"));
  EXPECT_FALSE(f.buttons.at("Fire"));
  EXPECT_EQ(f.changes, (Changes{{"Throw Grenade", true}}));
  EXPECT_EQ(f.look, glm::vec2(4, -1));
  EXPECT_EQ(f.mouseLook, glm::vec2(5, 7));

  // Held keys change nothing more; a joystick on screen keeps its value.
  f = c.take();
  EXPECT_FALSE(f.movementChanged);
  EXPECT_TRUE(f.changes.empty());
  EXPECT_EQ(f.mouseLook, glm::vec2(0, 0));

  c.key("W", false);
  c.key("S", true);
  f = c.take();
  EXPECT_EQ(f.vertical, -1.0f);
  EXPECT_TRUE(f.movementChanged);
  EXPECT_EQ(f.look, glm::vec2(0, 0));
  EXPECT_TRUE(f.buttons.at("Throw Grenade"));  // still held

  // Focus lost: the next frame lets go of everything that was held.
  c.releaseAll();
  f = c.take();
  EXPECT_EQ(f.vertical, 0.0f);
  EXPECT_TRUE(f.movementChanged);
  EXPECT_FALSE(f.buttons.at("Throw Grenade"));
  EXPECT_EQ(f.changes, (Changes{{"Throw Grenade", false}}));
}

TEST(MissionControls, PressesBetweenFramesAreNotLost) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, bool>> keys;  // before the frame, in order
    Changes first;                                  // this frame's changes
  };
  const std::vector<Case> cases = {
      {"tapped between two frames", {{"Space", true}, {"Space", false}}, {{"Fire", true}, {"Fire", false}}},
      {"held", {{"Q", true}}, {{"Next Weapon", true}}},
      {"a key repeat is no new press", {{"C", true}, {"c", true}}, {{"Crouch", true}}},
      {"two buttons", {{"H", true}, {"G", true}, {"H", false}},
       {{"Throw Grenade", true}, {"Medkit", true}, {"Medkit", false}}},
      {"the intro's skip", {{"Return", true}}, {{"Skip", true}}},
      {"a key bound to nothing", {{"K", true}}, {}},
      {"the window's own keys", {{"Escape", true}, {"F11", true}}, {}},
  };
  for (const Case& k : cases) {
    eng::DesktopSettings settings;
    MissionControls c(settings);
    for (const auto& [key, down] : k.keys) c.key(key, down);
    EXPECT_EQ(c.take().changes, k.first) << k.what;
  }

  // Let go and pressed again between two frames is a new press.
  eng::DesktopSettings settings;
  MissionControls c(settings);
  c.key("Space", true);
  c.take();
  c.key("Space", false);
  c.key("Space", true);
  EXPECT_EQ(c.take().changes, (Changes{{"Fire", false}, {"Fire", true}}));
}

TEST(MissionControls, TheMouseButtonAndSpaceFireTogether) {
  eng::DesktopSettings settings;
  MissionControls c(settings);
  c.key("Mouse Left", true);
  EXPECT_EQ(c.take().changes, (Changes{{"Fire", true}}));
  c.key("Space", true);
  c.key("Mouse Left", false);
  MissionControls::Frame f = c.take();
  EXPECT_TRUE(f.buttons.at("Fire"));
  EXPECT_TRUE(f.changes.empty());
  c.key("Space", false);
  f = c.take();
  EXPECT_FALSE(f.buttons.at("Fire"));
  EXPECT_EQ(f.changes, (Changes{{"Fire", false}}));
}

TEST(MissionControls, KeysFollowTheBindingsOfTheSettings) {
  eng::DesktopSettings settings;
  ASSERT_FALSE(settings.bind(eng::Action::Grenade, {"Mouse Right"}));
  ASSERT_FALSE(settings.bind(eng::Action::Forward, {"I"}));
  MissionControls c(settings);
  c.key("G", true);
  c.key("W", true);
  MissionControls::Frame f = c.take();
  EXPECT_TRUE(f.changes.empty()) << "G and W do nothing now";
  EXPECT_EQ(f.vertical, 0.0f);
  c.key("Mouse Right", true);
  c.key("I", true);
  f = c.take();
  EXPECT_EQ(f.changes, (Changes{{"Throw Grenade", true}}));
  EXPECT_EQ(f.vertical, 1.0f);
}

}  // namespace
}  // namespace render
