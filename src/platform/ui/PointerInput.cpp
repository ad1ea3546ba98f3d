/*
 * Turns pointer positions into hover, press, click, drag and text focus on the interface's
 * controls. Canvases and their objects are walked bottom to top, so the last match is the topmost
 * one; targetAt finds that object and selectableAt climbs from it to the control. PointerInput
 * keeps for each pointer the control it is over and the one it went down on, and a click needs
 * both to agree at release. Typing goes to the one focused field, and endEdit submits its text.
 */
#include "platform/ui/PointerInput.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Engine.h"

namespace eng::ui {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
  // tolower is undefined for negative values, hence the casts to unsigned char.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void visitTree(GameObject& o, bool isRoot, const std::function<void(GameObject&)>& visit) {
  if (!o.activeInHierarchy()) return;
  // A nested canvas ends the walk here, since canvasesInDrawOrder lists it separately; isRoot lets
  // the starting canvas itself through. An object without a UiRect is not visited, but its
  // children still are.
  if (!isRoot && o.get<Canvas>()) return;
  if (o.get<UiRect>()) visit(o);
  for (const auto& child : o.children()) visitTree(*child, false, visit);
}

// The nearest enabled Selectable from `o` up to and including its canvas.
Selectable* controlOf(GameObject& o) {
  // A disabled Selectable is passed over and the climb goes on, so an enabled one on a parent can
  // still take the pointer. The canvas object itself is examined before the loop stops.
  for (GameObject* p = &o; p; p = p->parent()) {
    for (Selectable* s : p->getAll<Selectable>())
      if (s->enabled()) return s;
    if (p->get<Canvas>()) break;
  }
  return nullptr;
}

bool labelReads(const GameObject& o, std::string_view text) {
  if (const Text* t = o.get<Text>(); t && t->isActiveAndEnabled() && sameIgnoringCase(t->text, text)) return true;
  for (const auto& child : o.children())
    if (child->activeInHierarchy() && labelReads(*child, text)) return true;
  return false;
}

}  // namespace

std::vector<Canvas*> canvasesInDrawOrder(const Engine& engine) {
  std::vector<Canvas*> out;
  for (Canvas* c : engine.findObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  // The sort must be stable: canvases with equal sortOrder keep the order in which the engine
  // found them.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

void forEachUiObject(const Canvas& canvas, const std::function<void(GameObject&)>& visit) {
  visitTree(canvas.object(), true, visit);
}

namespace {

bool catchesPointers(const GameObject& o) {
  for (const Graphic* g : o.getAll<Graphic>())
    if (g->raycastTarget && g->enabled()) return true;
  for (const Selectable* s : o.getAll<Selectable>())
    if (s->enabled() && (dynamic_cast<const Slider*>(s) || dynamic_cast<const Toggle*>(s))) return true;
  return false;
}

}  // namespace

GameObject* targetAt(const Engine& engine, glm::vec2 point) {
  GameObject* top = nullptr;
  // Each later match replaces the earlier one. A Modal replaces whatever was found before it,
  // wherever the point is, and only objects visited after it can take over.
  for (Canvas* canvas : canvasesInDrawOrder(engine)) {
    forEachUiObject(*canvas, [&](GameObject& o) {
      // A dialog covers the whole screen, not only its own rectangle.
      if (const Modal* m = o.get<Modal>(); m && m->enabled()) top = &o;
      if (catchesPointers(o) && o.get<UiRect>()->rect().contains(point)) top = &o;
    });
  }
  return top;
}

Selectable* selectableAt(const Engine& engine, glm::vec2 point) {
  GameObject* o = targetAt(engine, point);
  return o ? controlOf(*o) : nullptr;
}

Button* findVisibleButton(const Engine& engine, std::string_view name) {
  Button* found = nullptr;
  for (Canvas* canvas : canvasesInDrawOrder(engine)) {
    forEachUiObject(*canvas, [&](GameObject& o) {
      Button* b = o.get<Button>();
      if (b && b->usable() && (sameIgnoringCase(o.name(), name) || labelReads(o, name))) found = b;
    });
  }
  return found;
}

// --- PointerInput ---------------------------------------------------------------

void PointerInput::dragSlider(Slider& slider, glm::vec2 point) const {
  const UiRect* r = slider.object().get<UiRect>();
  if (!r) return;
  const Rect rect = r->rect();
  // With x = 100, w = 200 and the point at 150, t is 0.25, which sets a slider from 0 to 10 to
  // 2.5. Points beyond either end give the end value, and a rectangle without width gives
  // minValue.
  const float t = rect.w > 0 ? std::clamp((point.x - rect.x) / rect.w, 0.0f, 1.0f) : 0.0f;
  slider.setValue(slider.minValue + (slider.maxValue - slider.minValue) * t);
}

void PointerInput::dropStaleFocus() {
  if (InputField* f = focus_.get(); f && !f->usable()) focus_ = {};
}

void PointerInput::move(int pointer, glm::vec2 point) {
  // A finger that is not down has no entry and is ignored; the mouse gets its entry on the first
  // move.
  if (pointer != kMouse && !pointers_.contains(pointer)) return;
  Pointer& p = pointers_[pointer];
  p.position = point;
  p.over = Ref<Selectable>(selectableAt(engine_, point));
  if (!p.down) return;
  // The drag follows the pressed control, not the one under the pointer, so a slider keeps moving
  // after the pointer has left it.
  if (Slider* s = dynamic_cast<Slider*>(p.pressed.get()); s && s->usable()) dragSlider(*s, point);
}

void PointerInput::press(int pointer, glm::vec2 point) {
  dropStaleFocus();
  Pointer& p = pointers_[pointer];
  p.position = point;
  p.down = true;
  Selectable* under = selectableAt(engine_, point);
  p.over = Ref<Selectable>(under);
  // An unusable control is recorded as hovered but not as pressed, so enabling it before the
  // release does not make a click.
  p.pressed = Ref<Selectable>(under && under->usable() ? under : nullptr);
  if (focus_ && focus_.get() != under) endEdit();
  if (Slider* s = dynamic_cast<Slider*>(p.pressed.get())) dragSlider(*s, point);
}

void PointerInput::release(int pointer, glm::vec2 point) {
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  p.position = point;
  p.down = false;
  Selectable* under = selectableAt(engine_, point);
  Selectable* pressed = p.pressed.get();
  p.pressed = {};
  p.over = Ref<Selectable>(under);
  // Erasing the entry invalidates `p`, so the pressed control was copied out above. The click
  // itself runs last, when the pointer's state is already up to date for any handler.
  if (pointer != kMouse) pointers_.erase(it);
  if (!pressed || pressed != under || !pressed->usable()) return;
  if (auto* button = dynamic_cast<Button*>(pressed)) {
    button->press();
  } else if (auto* toggle = dynamic_cast<Toggle*>(pressed)) {
    toggle->setIsOn(!toggle->isOn());
  } else if (auto* field = dynamic_cast<InputField*>(pressed)) {
    focus(*field);
  }
}

void PointerInput::cancel(int pointer) {
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  if (pointer == kMouse) {
    // The mouse keeps only its position; with `over` cleared, nothing counts as hovered by it
    // until the next move or press.
    Pointer idle;
    idle.position = it->second.position;
    it->second = idle;
  } else {
    pointers_.erase(it);
  }
}

bool PointerInput::hovered(const Selectable& control) const {
  return std::any_of(pointers_.begin(), pointers_.end(),
                     [&](const auto& entry) { return entry.second.over.get() == &control; });
}

SelectionState PointerInput::stateOf(const Selectable& control) const {
  // Not usable (switched off, or held back by an open modal dialog) looks disabled.
  if (!control.usable()) return SelectionState::Disabled;
  // Pressed needs the pointer to be still on the control it went down on: sliding off ends the
  // pressed look and sliding back restores it, matching what a release would do.
  for (const auto& [id, p] : pointers_) {
    if (p.down && p.pressed.get() == &control && p.over.get() == &control) return SelectionState::Pressed;
  }
  if (const auto* field = dynamic_cast<const InputField*>(&control); field && focus_.get() == field) {
    return SelectionState::Highlighted;
  }
  return hovered(control) ? SelectionState::Highlighted : SelectionState::Normal;
}

Color PointerInput::tintOf(const Selectable& control) const {
  switch (stateOf(control)) {
    case SelectionState::Normal: return control.colors.normal;
    case SelectionState::Highlighted: return control.colors.highlighted;
    case SelectionState::Pressed: return control.colors.pressed;
    case SelectionState::Disabled: return control.colors.disabled;
  }
  return control.colors.normal;
}

void PointerInput::focus(InputField& field) {
  if (focus_.get() == &field) return;
  // Moving the focus submits the old field's text first. This happens even when the new field
  // turns out to be unusable, and then no field has the focus.
  if (focus_) endEdit();
  if (field.usable()) focus_ = Ref<InputField>(field);
}

void PointerInput::typeText(std::string_view utf8) {
  dropStaleFocus();
  InputField* f = focus_.get();
  if (!f) return;
  std::string text = f->text();
  // Whole characters only, so the limit never cuts one in half.
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t len = 1;
    while (i + len < utf8.size() && (static_cast<unsigned char>(utf8[i + len]) & 0xC0) == 0x80) ++len;
    // A limit of 0 means none. With limit 5 and "abcd" present, a two-byte character makes 6 and
    // stops the loop; the rest of the input is dropped, even if a shorter character would fit.
    if (f->characterLimit > 0 && text.size() + len > f->characterLimit) break;
    text.append(utf8.substr(i, len));
    i += len;
  }
  f->setText(std::move(text));
}

void PointerInput::erase() {
  dropStaleFocus();
  InputField* f = focus_.get();
  if (!f || f->text().empty()) return;
  std::string text = f->text();
  // Steps back over UTF-8 continuation bytes to the start of the last character: for the bytes 61
  // C3 A9, cut goes from 2 to 1 and only 61 remains.
  std::size_t cut = text.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  f->setText(std::move(text));
}

void PointerInput::endEdit() {
  dropStaleFocus();
  InputField* f = focus_.get();
  // The focus is cleared before submit, so a handler that calls endEdit or focus again does not
  // submit this text twice.
  focus_ = {};
  if (f) f->submit(f->text());
}

}  // namespace eng::ui
