// Keys, the mouse button and drags as the mission controls: axes, named
// buttons with their presses and releases between frames, look.
#include <gtest/gtest.h>

#include "render/MissionControls.h"

namespace render {
namespace {

using Changes = std::vector<std::pair<std::string, bool>>;

TEST(MissionControls, KeysMakeAxesAndButtonsAndLookStartsAgainEachFrame) {
  MissionControls c;
  c.key(SDLK_w, true);
  c.key(SDLK_d, true);
  c.key(SDLK_LEFT, true);  // against D: no sideways movement
  c.key(SDLK_g, true);
  c.look({3, -2});
  c.look({1, 1});
  MissionControls::Frame f = c.take();
  EXPECT_EQ(f.vertical, 1.0f);
  EXPECT_EQ(f.horizontal, 0.0f);
  EXPECT_TRUE(f.movementChanged);
  EXPECT_TRUE(f.buttons.at("Throw Grenade"));
  EXPECT_FALSE(f.buttons.at("Fire"));
  EXPECT_EQ(f.changes, (Changes{{"Throw Grenade", true}}));
  EXPECT_EQ(f.look, glm::vec2(4, -1));

  // Held keys change nothing more; a joystick on screen keeps its value.
  f = c.take();
  EXPECT_FALSE(f.movementChanged);
  EXPECT_TRUE(f.changes.empty());

  c.key(SDLK_w, false);
  c.key(SDLK_s, true);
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
    std::vector<std::pair<SDL_Keycode, bool>> keys;  // before the frame, in order
    Changes first;                                  // this frame's changes
  };
  const std::vector<Case> cases = {
      {"tapped between two frames", {{SDLK_SPACE, true}, {SDLK_SPACE, false}}, {{"Fire", true}, {"Fire", false}}},
      {"held", {{SDLK_q, true}}, {{"Next Weapon", true}}},
      {"a key repeat is no new press", {{SDLK_c, true}, {SDLK_c, true}}, {{"Crouch", true}}},
      {"two buttons", {{SDLK_h, true}, {SDLK_g, true}, {SDLK_h, false}},
       {{"Throw Grenade", true}, {"Medkit", true}, {"Medkit", false}}},
  };
  for (const Case& k : cases) {
    MissionControls c;
    for (const auto& [key, down] : k.keys) c.key(key, down);
    EXPECT_EQ(c.take().changes, k.first) << k.what;
  }

  // Let go and pressed again between two frames is a new press.
  MissionControls c;
  c.key(SDLK_SPACE, true);
  c.take();
  c.key(SDLK_SPACE, false);
  c.key(SDLK_SPACE, true);
  EXPECT_EQ(c.take().changes, (Changes{{"Fire", false}, {"Fire", true}}));
}

TEST(MissionControls, TheMouseButtonAndSpaceFireTogether) {
  MissionControls c;
  c.mouseFire(true);
  EXPECT_EQ(c.take().changes, (Changes{{"Fire", true}}));
  c.key(SDLK_SPACE, true);
  c.mouseFire(false);
  MissionControls::Frame f = c.take();
  EXPECT_TRUE(f.buttons.at("Fire"));
  EXPECT_TRUE(f.changes.empty());
  c.key(SDLK_SPACE, false);
  f = c.take();
  EXPECT_FALSE(f.buttons.at("Fire"));
  EXPECT_EQ(f.changes, (Changes{{"Fire", false}}));
}

TEST(MissionControls, EachListedKeyStandsForOneButton) {
  EXPECT_STREQ(MissionControls::buttonFor(SDLK_SPACE), "Fire");
  EXPECT_STREQ(MissionControls::buttonFor(SDLK_q), "Next Weapon");
  EXPECT_STREQ(MissionControls::buttonFor(SDLK_g), "Throw Grenade");
  EXPECT_STREQ(MissionControls::buttonFor(SDLK_h), "Medkit");
  EXPECT_STREQ(MissionControls::buttonFor(SDLK_c), "Crouch");
  EXPECT_EQ(MissionControls::buttonFor(SDLK_w), nullptr);
}

}  // namespace
}  // namespace render
