// The screen fade on the fixed 60 Hz clock: the opacity moves from its start
// to its end over the fade, holds, the overlay hides itself at its time, and
// each showing fades again from the start.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/ScreenFade.h"
#include "platform/ui/Widgets.h"
#include "support/FixedStep.h"

namespace eng::ui {
namespace {

class Fade : public ::testing::Test {
 protected:
  Engine engine;
  GameObject& overlay = engine.create("Overlay");
  Image& image = overlay.add<Image>();
  ScreenFade& fade = overlay.add<ScreenFade>();

  void show() {
    overlay.setActive(false);
    overlay.setActive(true);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(testsupport::kDt);
  }
};

TEST_F(Fade, FadesOverItsTimeHidesItselfAndStartsAgainOnEachShowing) {
  fade.fromAlpha = 0.0f;
  fade.toAlpha = 1.0f;
  fade.seconds = 0.5;     // 30 frames
  fade.hideAfter = 0.99;  // in the 60th frame
  show();
  EXPECT_FLOAT_EQ(image.color.a, 0.0f);  // as soon as it is shown
  frames(15);
  EXPECT_NEAR(image.color.a, 0.5f, 1e-4f);
  frames(15);
  EXPECT_NEAR(image.color.a, 1.0f, 1e-4f);
  frames(29);
  EXPECT_TRUE(overlay.activeSelf());
  EXPECT_FLOAT_EQ(image.color.a, 1.0f);
  frames(1);
  EXPECT_FALSE(overlay.activeSelf());

  show();
  EXPECT_FLOAT_EQ(image.color.a, 0.0f);
  frames(15);
  EXPECT_NEAR(image.color.a, 0.5f, 1e-4f);
}

TEST_F(Fade, WithoutAFadeTimeItShowsItsEndAtOnce) {
  fade.fromAlpha = 1.0f;
  fade.toAlpha = 0.0f;
  fade.seconds = 0.0;
  show();
  EXPECT_FLOAT_EQ(image.color.a, 0.0f);
}

}  // namespace
}  // namespace eng::ui
