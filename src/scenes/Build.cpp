/*
 * Builds the scenes' widgets and shapes in layers: place sets a rectangle, group makes an object
 * with one, panel adds a picture to that, and label and button build on these. The helpers return
 * the object or its main component, so that callers can adjust it or hang children on it.
 */
#include "scenes/Build.h"

namespace scenes {

using namespace eng;
using namespace eng::ui;

UiRect& place(GameObject& o, Rect r) {
  UiRect* rect = o.get<UiRect>();
  // An existing rectangle is reused, so placing an object again moves it.
  if (!rect) rect = &o.add<UiRect>();
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->pivot = {0, 0};
  rect->position = {r.x, r.y};
  rect->size = {r.w, r.h};
  return *rect;
}

UiRect& pivotAtMiddle(GameObject& o) {
  UiRect& rect = *o.get<UiRect>();
  // The shift makes up for the new pivot: a rectangle placed at 100, 50 with size 200 x 80 gets
  // position 200, 90 and covers the same area. The object must already have a UiRect.
  rect.position += (glm::vec2(0.5f) - rect.pivot) * rect.size;
  rect.pivot = {0.5f, 0.5f};
  return rect;
}

GameObject& canvas(Engine& engine, const std::string& name, int sortOrder) {
  GameObject& o = engine.create(name);
  o.add<Canvas>().sortOrder = sortOrder;
  place(o, {0, 0, kReferenceWidth, kReferenceHeight});
  return o;
}

GameObject& group(GameObject& parent, const std::string& name, Rect r) {
  GameObject& o = parent.engine().create(name, &parent);
  place(o, r);
  return o;
}

GameObject& fill(GameObject& parent, const std::string& name, Color color) {
  GameObject& o = parent.engine().create(name, &parent);
  UiRect& rect = o.add<UiRect>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  // With the anchors at the parent's opposite corners, a size of zero means no difference from the
  // parent's own extent.
  rect.size = {0, 0};
  o.add<Image>().color = color;
  return o;
}

GameObject& panel(GameObject& parent, const std::string& name, Rect r, Color color) {
  GameObject& o = group(parent, name, r);
  o.add<Image>().color = color;
  return o;
}

Text& label(GameObject& parent, const std::string& name, const std::string& text, Rect r, float fontSize,
            TextAlign align, Color color) {
  GameObject& o = group(parent, name, r);
  Text& t = o.add<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.align = align;
  t.color = color;
  return t;
}

Button& button(GameObject& parent, const std::string& name, const std::string& text, Rect r, Color color,
               float fontSize) {
  GameObject& o = panel(parent, name, r, color);
  Button& b = o.add<Button>();
  // Relies on panel having added the Image.
  b.targetGraphic = Ref<Graphic>(o.get<Image>());
  if (!text.empty()) label(o, "Text", text, {0, 0, r.w, r.h}, fontSize);
  return b;
}

eng::TouchJoystick& joystick(GameObject& parent, Color color) {
  GameObject& stick = panel(parent, "Joystick", {60, 440, 220, 220}, color);
  // Centred in the stick: 80 + 60 / 2 = 110, half of 220.
  GameObject& knob = panel(stick, "Knob", {80, 80, 60, 60}, {1, 1, 1, 0.5f});
  eng::TouchJoystick& j = stick.add<eng::TouchJoystick>();
  j.range = 90.0f;
  j.knob = eng::Ref<UiRect>(knob.get<UiRect>());
  return j;
}

eng::GameObject& prop(GameObject& parent, const std::string& name, glm::vec3 at, glm::vec3 size, glm::vec4 color,
                      eng::ShapeKind kind) {
  GameObject& o = parent.engine().create(name, &parent);
  o.transform().localPosition = at;
  o.transform().localScale = size;
  eng::Shape& shape = o.add<eng::Shape>();
  shape.kind = kind;
  shape.color = color;
  return o;
}

eng::ParticleEmitter& fireSmoke(GameObject& o) {
  eng::ParticleEmitter& p = o.add<eng::ParticleEmitter>();
  p.count = 40;
  // walkArena lifts the smoke by 3.5, half this height, so that the area starts at the fire;
  // change the two together.
  p.area = {0.6f, 7.0f, 0.6f};
  p.fallSpeed = -0.9f;
  p.size = 0.35f;
  p.growth = 4.0f;
  p.thinning = true;
  p.sway = 0.6f;
  p.color = {0.55f, 0.55f, 0.55f, 0.45f};
  return p;
}

}  // namespace scenes
