// The still part of a scaled 3D view: copied while nothing of it changes,
// drawn again as soon as anything does, and the picture always the one a
// renderer that draws everything gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "OffscreenFixture.h"
#include "render/Renderer3D.h"
#include "render/Texture.h"
#include "render/ViewTarget.h"

namespace render {
namespace {

const Colour kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Colour kGreen{0.0f, 1.0f, 0.0f, 1.0f};

glm::mat4 at(glm::vec3 p, float scale) { return glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale)); }

// What one frame shows: a still red box, a green one with a scrolling
// pattern (drawn every frame), the camera and a fade.
struct Scene {
  glm::vec3 red{-1.5f, 0.0f, 8.0f};
  glm::vec3 green{1.5f, 0.0f, 6.0f};
  float scroll = 0.25f;
  glm::vec3 camera{0.0f};
  Colour veil{0.0f};
};

class StillView : public testing::OffscreenFrame {
 protected:
  StillView() : pattern_(white()) {}

  static PixelImage white() {
    PixelImage image(2, 2);
    std::fill(image.rgba.begin(), image.rgba.end(), std::uint8_t{255});
    return image;
  }

  // A frame through a half-size view, as a software renderer draws by
  // default; its fade laid over the view as it is scaled up, as the game
  // does (GameScreen), or (`veilInView` false) folded into the 3D's shading.
  PixelImage draw(Renderer3D& renderer, const Scene& s, float scale = 0.5f, bool veilOnView = true) {
    const Size view = target_.begin(size(), scale);
    Camera camera;
    camera.position = s.camera;
    Environment env;
    if (!veilOnView) env.veil = s.veil;
    renderer.beginFrame(camera, env, view);
    renderer.drawPrimitive(Primitive::Box, at(s.red, 2.0f), kRed, {});
    Surface scrolling;
    scrolling.texture = &pattern_;
    scrolling.uvOffset = {s.scroll, 0.0f};
    renderer.drawPrimitive(Primitive::Box, at(s.green, 1.5f), kGreen, scrolling);
    renderer.endFrame();
    target_.finish(veilOnView ? s.veil : Colour(0.0f));
    return finish();
  }

  // The same frame from a renderer that has never seen the scene.
  PixelImage fresh(const Scene& s, bool veilOnView = true) {
    Renderer3D renderer;
    return draw(renderer, s, 0.5f, veilOnView);
  }

  Texture pattern_;
  ViewTarget target_;
};

bool same(const PixelImage& a, const PixelImage& b) { return a.width == b.width && a.rgba == b.rgba; }

TEST_F(StillView, CopiedFromTheSecondFrameOnWhileStillAndAlwaysAsIfDrawn) {
  Renderer3D renderer;
  Scene scene;
  const PixelImage first = draw(renderer, scene);
  EXPECT_EQ(renderer.stats().stillCopies, 0);
  EXPECT_TRUE(same(draw(renderer, scene), first));
  EXPECT_EQ(renderer.stats().stillCopies, 1);  // drawn into the still view, then copied

  // What moves is drawn over the copy: the pattern scrolls, the green box moves.
  scene.scroll = 0.5f;
  scene.green.x = 0.5f;
  const PixelImage moved = draw(renderer, scene);
  EXPECT_EQ(renderer.stats().stillCopies, 1);
  EXPECT_FALSE(same(moved, first));
  EXPECT_TRUE(same(moved, fresh(scene)));

  // A fade changes nothing of what the scaled view draws: laid over it as
  // the view is put on the window, it gives what folding it into the
  // shading gives.
  scene.veil = {0.1f, 0.0f, 0.3f, 0.5f};
  const PixelImage faded = draw(renderer, scene);
  EXPECT_EQ(renderer.stats().stillCopies, 1);
  const PixelImage folded = fresh(scene, false);
  ASSERT_EQ(faded.rgba.size(), folded.rgba.size());
  int worst = 0;
  for (std::size_t i = 0; i < faded.rgba.size(); ++i) worst = std::max(worst, std::abs(faded.rgba[i] - folded.rgba[i]));
  EXPECT_LE(worst, 1);
  EXPECT_FALSE(same(faded, moved));
  scene.veil = Colour(0.0f);

  // Anything of the still part changing draws it all again, twice before
  // the copy is back.
  struct Change {
    const char* what;
    void (*apply)(Scene&);
  };
  const Change changes[] = {{"the still box moves", [](Scene& s) { s.red.y += 0.5f; }},
                            {"the camera moves", [](Scene& s) { s.camera.x += 0.25f; }}};
  for (const Change& change : changes) {
    change.apply(scene);
    const PixelImage changed = draw(renderer, scene);
    EXPECT_EQ(renderer.stats().stillCopies, 0) << change.what;
    EXPECT_TRUE(same(changed, fresh(scene))) << change.what;
    draw(renderer, scene);
    EXPECT_EQ(renderer.stats().stillCopies, 1) << change.what;
    EXPECT_TRUE(same(draw(renderer, scene), changed)) << change.what;
  }
}

TEST_F(StillView, NeverCopiedIntoTheWindowsOwnFramebuffer) {
  Renderer3D renderer;
  const Scene scene;
  for (int frame = 0; frame < 3; ++frame) {
    draw(renderer, scene, 1.0f);
    EXPECT_EQ(renderer.stats().stillCopies, 0);
  }
}

}  // namespace
}  // namespace render
