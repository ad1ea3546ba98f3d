/*
 * Resolves widget rectangles, decides whether a control may be used, and carries value changes to
 * the bound events. A Modal joins its canvas's list when enabled and leaves it when disabled;
 * Selectable::usable() walks that list and asks each dialog whether it blocks the control.
 * Button::press() asks usable() first, while the slider, toggle and input field setters change
 * state without asking.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace eng::ui {

Rect UiRect::rect() const {
  Rect parent{0, 0, kReferenceWidth, kReferenceHeight};
  // A UiRect on the canvas object itself is placed in the reference canvas. Others use the nearest
  // ancestor holding a UiRect, and ancestors without one are passed over.
  if (!object().get<Canvas>()) {
    for (GameObject* p = object().parent(); p; p = p->parent()) {
      if (UiRect* pr = p->get<UiRect>()) {
        parent = pr->rect();
        break;
      }
      if (p->get<Canvas>()) break;
    }
  }
  // With the default anchors, pivot and size directly in the reference canvas, both anchor points
  // fall on (640, 360) and the result is a 100 x 100 box at (590, 310). Anchors 0 and 1 give w =
  // parent.w + size.x, so a negative size insets the box.
  const float ax0 = parent.x + parent.w * anchorMin.x, ay0 = parent.y + parent.h * anchorMin.y;
  const float ax1 = parent.x + parent.w * anchorMax.x, ay1 = parent.y + parent.h * anchorMax.y;
  const float w = (ax1 - ax0) + size.x, h = (ay1 - ay0) + size.y;
  const float px = ax0 + (ax1 - ax0) * pivot.x + position.x, py = ay0 + (ay1 - ay0) * pivot.y + position.y;
  return Rect{px - w * pivot.x, py - h * pivot.y, w, h};
}

void Image::setNativeSize() {
  if (!sprite) return;
  if (UiRect* r = object().get<UiRect>()) r->size = sprite->pixelSize;
}

namespace {

Canvas* canvasOf(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (Canvas* c = p->get<Canvas>()) return c;
  return nullptr;
}

bool isWithin(const GameObject& o, const GameObject& root) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

// Whether `a` is drawn before `b` on their canvas: parents before their
// children, earlier siblings before later ones (and all they hold).
bool drawnBefore(const GameObject& a, const GameObject& b) {
  std::vector<const GameObject*> pa, pb;
  for (const GameObject* p = &a; p; p = p->parent()) pa.push_back(p);
  for (const GameObject* p = &b; p; p = p->parent()) pb.push_back(p);
  std::reverse(pa.begin(), pa.end());
  std::reverse(pb.begin(), pb.end());
  std::size_t i = 0;
  while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
  if (i == pa.size()) return true;   // `a` holds `b`
  if (i == pb.size()) return false;  // `b` holds `a`
  if (i == 0) return false;          // not on one tree
  // The paths part below the shared parent pa[i - 1], so the order of its children decides.
  for (const auto& child : pa[i - 1]->children()) {
    if (child.get() == pa[i]) return true;
    if (child.get() == pb[i]) return false;
  }
  return false;
}

}  // namespace

const Picture& Picture::painted() const {
  if (!paint) return *this;
  if (!made_) made_ = std::make_shared<const Picture>(paint());
  return *made_;
}

bool Modal::blocks(const GameObject& o) const {
  if (isWithin(o, object())) return false;
  const Canvas* mine = canvas_.get();
  if (const GameObject* c = covers.get()) {
    if (!isWithin(o, *c)) return false;
  } else if (!mine || canvasOf(o) != mine) {
    return false;
  }
  // Of two dialogs open together the one drawn over the other is answered
  // first: its own controls are not held back by the one beneath.
  if (mine) {
    for (const Ref<Modal>& m : mine->openModals()) {
      const Modal* other = m.get();
      if (other && other != this && isWithin(o, other->object()) && drawnBefore(object(), other->object()))
        return false;
    }
  }
  return true;
}


void Modal::onEnable() {
  Canvas* c = canvasOf(object());
  // Remembered so that onDisable() leaves the list it joined, even if the object has moved to
  // another canvas since.
  canvas_ = Ref<Canvas>(c);
  if (c) c->modals_.emplace_back(this);
}

void Modal::onDisable() {
  if (Canvas* c = canvas_.get()) {
    auto& open = c->modals_;
    open.erase(std::remove_if(open.begin(), open.end(), [&](const Ref<Modal>& m) { return !m || m.get() == this; }),
               open.end());
  }
  canvas_ = {};
}

bool Selectable::usable() const {
  if (!isActiveAndEnabled() || !interactable) return false;
  const Canvas* canvas = canvasOf(object());
  if (!canvas) return true;
  for (const Ref<Modal>& m : canvas->openModals())
    if (const Modal* modal = m.get(); modal && modal->blocks(object())) return false;
  return true;
}

bool Button::press() {
  if (!usable()) return false;
  onClick.invoke();
  return true;
}

float Slider::clampValue(float v) const {
  // std::clamp needs its low bound first, so a slider whose minValue exceeds maxValue still works.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
  v = clampValue(v);
  // Compared after clamping: setValue(5) on a 0..1 slider already at 1 raises no event. Storing
  // before the call lets a handler read the new value, and set it again without recursing.
  if (v == value_) return;
  value_ = v;
  onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.invoke(isOn_);
}

void InputField::setText(std::string t) {
  if (characterLimit > 0 && t.size() > characterLimit) t.resize(characterLimit);
  text_ = std::move(t);
  if (Text* label = textComponent.get()) label->text = text_;
}

void InputField::submit(std::string t) {
  setText(std::move(t));
  // Passes the stored text, already cut to characterLimit, not the raw input.
  onEndEdit.invoke(text_);
}

}  // namespace eng::ui
