/*
 * Builds two fixed scenes in code and registers a builder for each with the engine. Small helpers
 * each create one named object, give it its component and fill that in. The builders chain them in
 * the same order: render settings, camera, world objects, then a canvas with its widgets. A
 * builder runs when the engine invokes the registered callback, and all it makes goes into the
 * engine passed to it, so no state is kept here between loads.
 */
#include "render/TestScenes.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Visuals.h"
#include "scenes/Build.h"

namespace render {

namespace {

using eng::GameObject;
using eng::ShapeKind;

// Returns the new component so that a caller can go on to set a texture or, through its transform,
// a rotation. The colour's fourth number is its opacity.
eng::Shape& shape(eng::Engine& e, const std::string& name, ShapeKind kind, glm::vec3 at, glm::vec3 size,
                  glm::vec4 colour) {
  GameObject& o = e.create(name);
  o.transform().localPosition = at;
  o.transform().localScale = size;
  eng::Shape& s = o.add<eng::Shape>();
  s.kind = kind;
  s.color = colour;
  return s;
}

void camera(eng::Engine& e, glm::vec3 at, float pitch, float farClip) {
  GameObject& o = e.create("Camera");
  o.transform().localPosition = at;
  o.transform().setLocalEulerAngles({pitch, 0.0f, 0.0f});
  eng::Camera& c = o.add<eng::Camera>();
  c.fieldOfView = 60.0f;
  c.farClip = farClip;
}

// Hangs the line along half a sine wave: the sine is 0 at both ends, which therefore stay at
// `from` and `to`, and 1 in the middle, which drops by the full sag. With both ends at y = 3.6 and
// a sag of 1, point 6 (t = 0.5) lies at y = 2.6.
void cable(eng::Engine& e, glm::vec3 from, glm::vec3 to, float sag) {
  eng::LineRenderer& line = e.create("Cable").add<eng::LineRenderer>();
  // Leaves just the points added below, whatever the component starts with.
  line.points.clear();
  // Inclusive bound: 13 points make 12 segments, and the last has t = 1, so the line really
  // reaches `to`.
  for (int i = 0; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    glm::vec3 p = from + (to - from) * t;
    p.y -= sag * std::sin(t * 3.14159265f);
    line.points.push_back(p);
  }
  line.width = 0.06f;
}

void snow(eng::Engine& e, glm::vec3 at, int count) {
  GameObject& o = e.create("Snow");
  o.transform().localPosition = at;
  eng::ParticleEmitter& p = o.add<eng::ParticleEmitter>();
  p.count = count;
  p.area = {24.0f, 8.0f, 24.0f};
}

// Depends on scenes::panel giving its object an Image, which is fetched and changed here. The
// sprite gets a name but no pixels, and each call makes its own.
eng::ui::Image& icon(GameObject& parent, const std::string& name, eng::ui::Rect r, eng::ui::FillMethod fill,
                     float amount) {
  eng::ui::Image& image = *scenes::panel(parent, name, r, eng::ui::kWhite).get<eng::ui::Image>();
  auto sprite = std::make_shared<eng::ui::Sprite>();
  sprite->name = name;
  image.sprite = sprite;
  image.fillMethod = fill;
  image.fillAmount = amount;
  return image;
}

void buildTestCard(eng::Engine& e) {
  eng::RenderSettings& sky = e.renderSettings();
  sky.skyColor = {0.40f, 0.62f, 0.90f, 1.0f};
  sky.fog = true;
  sky.fogColor = {0.75f, 0.78f, 0.80f, 1.0f};
  sky.fogStart = 12.0f;
  sky.fogEnd = 45.0f;

  // The far clip of 60, measured from z = -4, reaches to about z = 56. FoggedBox's front face at z
  // = 39 is 43 ahead of the camera, inside the clip but just short of fogEnd, while the box at z =
  // 90 lies outside.
  camera(e, {0.0f, 1.6f, -4.0f}, 8.0f, 60.0f);
  shape(e, "Ground", ShapeKind::Plane, {0, 0, 26}, {80, 1, 80}, {0.30f, 0.55f, 0.25f, 1});
  // Raised slightly above the ground plane at y = 0: two surfaces at the same height would fight
  // for the same depth and flicker.
  eng::Shape& water = shape(e, "Water", ShapeKind::Plane, {-13, 0.02f, 16}, {12, 1, 16}, {1, 1, 1, 1});
  water.texture = "water";
  // Shifts the pattern by a quarter of its width, so a renderer that ignores the offset gives a
  // visibly different picture.
  water.setTextureOffset("_MainTex", {0.25f, 0.0f});
  shape(e, "RedBox", ShapeKind::Box, {0, 0.5f, 2}, {1, 1, 1}, {0.85f, 0.12f, 0.10f, 1});
  shape(e, "WhiteBox", ShapeKind::Box, {-1.6f, 0.35f, 0.5f}, {0.7f, 0.7f, 0.7f}, {1, 1, 1, 1});
  shape(e, "Sphere", ShapeKind::Sphere, {-2.6f, 0.8f, 4}, {1.6f, 1.6f, 1.6f}, {0.20f, 0.35f, 0.85f, 1});
  shape(e, "Capsule", ShapeKind::Capsule, {2.6f, 1.0f, 4}, {1, 1, 1}, {0.95f, 0.80f, 0.15f, 1});
  shape(e, "Cylinder", ShapeKind::Cylinder, {5, 1.0f, 9}, {1.2f, 1, 1.2f}, {0.55f, 0.55f, 0.58f, 1});
  // An opacity below 1 makes this box show what lies behind it, so it exercises blending.
  shape(e, "Glass", ShapeKind::Box, {1.2f, 0.6f, 6}, {1.2f, 1.2f, 1.2f}, {0.6f, 0.9f, 1.0f, 0.45f});
  // White too, but deep in the fog: it must come out close to the fog colour.
  shape(e, "FoggedBox", ShapeKind::Box, {4, 4, 42}, {6, 6, 6}, {1, 1, 1, 1});
  // Beyond the camera's far clip: never drawn.
  shape(e, "BeyondFarClip", ShapeKind::Box, {0, 2, 90}, {4, 4, 4}, {1, 0, 1, 1});
  snow(e, {0, 4, 10}, 400);
  cable(e, {-7, 3.6f, 10}, {7, 3.6f, 10}, 1.0f);

  using eng::ui::TextAlign;
  GameObject& canvas = scenes::canvas(e, "Canvas");
  scenes::label(canvas, "Title", "Render test card", {24, 16, 640, 56}, 36, TextAlign::Left).bold = true;
  eng::ui::Button& press = scenes::button(canvas, "PressMe", "Press me", {40, 600, 260, 88}, {0.85f, 0.20f, 0.20f, 1}, 30);
  GameObject& pressed = scenes::panel(canvas, "Pressed", {320, 600, 220, 88}, {0.20f, 0.70f, 0.30f, 1});
  scenes::label(pressed, "Text", "Pressed!", {0, 0, 220, 88}, 30);
  // Hidden until the button's click action activates it. Nothing here hides it again, so one press
  // changes the picture for good.
  pressed.setActive(false);
  press.onClick.addSetActive(pressed, true);
  // Escape presses a visible "Pause" button: this one shows the "Paused" panel.
  eng::ui::Button& pause = scenes::button(canvas, "Pause", "Pause", {700, 24, 150, 56}, scenes::kButtonGrey, 26);
  GameObject& paused = scenes::panel(canvas, "Paused", {480, 240, 320, 120}, scenes::kPanelDark);
  scenes::label(paused, "Text", "Paused", {0, 0, 320, 120}, 40);
  paused.setActive(false);
  pause.onClick.addSetActive(paused, true);
  eng::ui::Button& off = scenes::button(canvas, "Disabled", "Disabled", {40, 500, 260, 80}, scenes::kButtonGrey, 26);
  off.interactable = false;

  GameObject& volume = scenes::group(canvas, "Volume", {860, 520, 360, 40});
  eng::ui::Slider& slider = volume.add<eng::ui::Slider>();
  // Places the handle halfway without telling listeners of a change.
  slider.setValueWithoutNotify(0.5f);
  GameObject& music = scenes::group(canvas, "Music", {860, 580, 48, 48});
  music.add<eng::ui::Toggle>();
  scenes::label(canvas, "MusicLabel", "Music", {920, 580, 200, 48}, 28, TextAlign::Left);
  GameObject& name = scenes::panel(canvas, "Name", {860, 640, 360, 60}, {0.08f, 0.10f, 0.14f, 0.9f});
  // Starts empty because the input field below supplies the contents through this component.
  eng::ui::Text& shown = scenes::label(name, "Text", "", {12, 0, 336, 60}, 28, TextAlign::Left);
  eng::ui::InputField& field = name.add<eng::ui::InputField>();
  // Both references are set before setText, so the field already has a component to show its text
  // in.
  field.targetGraphic = eng::Ref<eng::ui::Graphic>(name.get<eng::ui::Image>());
  field.textComponent = eng::Ref<eng::ui::Text>(shown);
  field.setText("Commando");

  // The three icons cover a partial radial fill (three quarters), a partial horizontal fill (half)
  // and an unfilled image drawn whole.
  icon(canvas, "wheel", {980, 20, 72, 72}, eng::ui::FillMethod::Radial, 0.75f);
  icon(canvas, "energy", {1070, 20, 72, 72}, eng::ui::FillMethod::Horizontal, 0.5f);
  icon(canvas, "coin", {1160, 20, 72, 72}, eng::ui::FillMethod::None, 1.0f);
}

// Positions, colours and angles of the boxes come from their index rather than from random
// numbers, so every build gives the same load. The sky and fog colours are left as the engine has
// them.
void buildBench(eng::Engine& e) {
  eng::RenderSettings& sky = e.renderSettings();
  sky.fog = true;
  sky.fogStart = 20.0f;
  sky.fogEnd = 90.0f;
  camera(e, {0.0f, 4.0f, -8.0f}, 12.0f, 200.0f);
  shape(e, "Ground", ShapeKind::Plane, {0, 0, 40}, {200, 1, 200}, {0.35f, 0.45f, 0.30f, 1});
  eng::Shape& water = shape(e, "Water", ShapeKind::Plane, {30, 0.05f, 40}, {40, 1, 40}, {1, 1, 1, 1});
  water.texture = "water";
  for (int i = 0; i < 500; ++i) {
    // A grid of 25 columns by 20 rows, x from -26 to 26.8 and z from 2 to 59. Box 27, for
    // instance, is column 2 of row 1: x = 2 * 2.2 - 26 = -21.6 and z = 1 * 3 + 2 = 5.
    const float x = static_cast<float>(i % 25) * 2.2f - 26.0f;
    const float z = static_cast<float>(i / 25) * 3.0f + 2.0f;
    // Half the sine plus a half keeps the red channel within 0..1 while it varies from box to box.
    eng::Shape& box = shape(e, "Box" + std::to_string(i), ShapeKind::Box, {x, 0.5f, z}, {1, 1, 1},
                            {0.5f + 0.5f * std::sin(i * 1.7f), 0.4f, 0.6f, 1});
    box.transform().setLocalEulerAngles({0.0f, static_cast<float>(i) * 17.0f, 0.0f});
  }
  snow(e, {0, 6, 30}, 2000);
  cable(e, {-15, 8, 30}, {15, 8, 30}, 3.0f);
  GameObject& canvas = scenes::canvas(e, "Canvas");
  for (int i = 0; i < 50; ++i) {
    // Ten columns by five rows. Item 49 sits at x = 20 + 9 * 124 = 1136 and y = 20 + 4 * 60 = 260;
    // the steps exceed the 116 x 48 panel size, so panels do not overlap.
    GameObject& p = scenes::panel(canvas, "Item" + std::to_string(i),
                                  {20.0f + (i % 10) * 124.0f, 20.0f + (i / 10) * 60.0f, 116, 48},
                                  {0.1f, 0.1f, 0.15f, 0.7f});
    scenes::label(p, "Text", "Item " + std::to_string(i), {0, 0, 116, 48}, 18).bold = true;
  }
}

}  // namespace

// Registers only; neither scene is built until its callback runs. The builders work through the
// engine alone, so the scene argument is ignored.
void registerTestScenes(eng::Engine& engine) {
  engine.registerScene(kRenderTestScene, [](eng::Engine& e, eng::Scene&) { buildTestCard(e); });
  engine.registerScene(kRenderBenchScene, [](eng::Engine& e, eng::Scene&) { buildBench(e); });
}

}  // namespace render
