// Keys and drags as the mission controls: axes, named buttons, look.
#include <gtest/gtest.h>

#include "render/MissionControls.h"

namespace render {
namespace {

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
  EXPECT_TRUE(f.buttons.at("Throw Grenade"));
  EXPECT_FALSE(f.buttons.at("Fire"));
  EXPECT_EQ(f.look, glm::vec2(4, -1));

  c.key(SDLK_w, false);
  c.key(SDLK_s, true);
  f = c.take();
  EXPECT_EQ(f.vertical, -1.0f);
  EXPECT_EQ(f.look, glm::vec2(0, 0));
  EXPECT_TRUE(f.buttons.at("Throw Grenade"));  // still held

  c.releaseAll();
  f = c.take();
  EXPECT_EQ(f.vertical, 0.0f);
  EXPECT_FALSE(f.buttons.at("Throw Grenade"));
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
