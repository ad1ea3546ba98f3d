/*
 * Draws the interface in two passes over the canvases: the first collects the tint each control
 * gives its target graphic, the second draws object by object. For each object the turns of its
 * ancestors are set on the renderer, then its components are drawn in their stored order, with
 * sliders, toggles and input fields going to helpers of their own. The pointers, time, tints and
 * turns kept in members belong to the draw() call in progress, so the private drawing methods rely
 * on draw() having set them. The sprite and picture textures stay from frame to frame.
 */
#include "render/UiView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "render/SpriteIcons.h"

namespace render {

namespace {

using eng::ui::Color;

constexpr Colour kTrack{0.12f, 0.13f, 0.15f, 0.85f};
constexpr Colour kFill{0.25f, 0.65f, 0.32f, 1.0f};
constexpr Colour kKnob{0.95f, 0.95f, 0.95f, 1.0f};
constexpr Colour kCheck{0.15f, 0.55f, 0.22f, 1.0f};
constexpr Colour kCaret{1.0f, 1.0f, 1.0f, 1.0f};

FillMethod fillOf(eng::ui::FillMethod m) {
  switch (m) {
    case eng::ui::FillMethod::None: return FillMethod::None;
    case eng::ui::FillMethod::Horizontal: return FillMethod::Horizontal;
    case eng::ui::FillMethod::Vertical: return FillMethod::Vertical;
    case eng::ui::FillMethod::Radial: return FillMethod::Radial;
  }
  return FillMethod::None;
}

}  // namespace

Rect toRect(const eng::ui::Rect& r) { return {r.x, r.y, r.w, r.h}; }

TextStyle textStyleOf(const eng::ui::Text& text, Color colour) {
  using eng::ui::TextAlign;
  TextStyle style;
  style.font = text.bold ? FontStyle::Bold : FontStyle::Regular;
  style.size = text.fontSize;
  style.colour = colour;
  style.wrap = true;
  switch (text.align) {
    case TextAlign::TopLeft: case TextAlign::Left: case TextAlign::BottomLeft: style.horizontal = HAlign::Left; break;
    case TextAlign::Top: case TextAlign::Center: case TextAlign::Bottom: style.horizontal = HAlign::Centre; break;
    case TextAlign::TopRight: case TextAlign::Right: case TextAlign::BottomRight:
      style.horizontal = HAlign::Right;
      break;
  }
  switch (text.align) {
    case TextAlign::TopLeft: case TextAlign::Top: case TextAlign::TopRight: style.vertical = VAlign::Top; break;
    case TextAlign::Left: case TextAlign::Center: case TextAlign::Right: style.vertical = VAlign::Middle; break;
    case TextAlign::BottomLeft: case TextAlign::Bottom: case TextAlign::BottomRight:
      style.vertical = VAlign::Bottom;
      break;
  }
  return style;
}

// The icon is made on the first request for a name and found in the map afterwards. The returned
// pointer stays good while other sprites are added, because a std::map does not move its elements.
const Texture* UiView::sprite(const std::string& name) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
  return &sprites_.emplace(name, Texture(makeSpriteIcon(name, 64))).first->second;
}

const Texture* UiView::picture(const std::shared_ptr<const eng::ui::Picture>& p) {
  auto it = pictures_.find(p.get());
  // The key is a bare address, which a new picture can get once the old one is freed. So a hit
  // counts only if the weak reference still locks to the very picture asked for. Being weak, it
  // does not keep the picture alive.
  if (it != pictures_.end() && it->second.picture.lock() == p) return &it->second.texture;
  // A picture gone and another made where it was: the old texture goes.
  if (it != pictures_.end()) pictures_.erase(it);
  const eng::ui::Picture& painted = p->painted();
  PixelImage image(painted.width, painted.height);
  image.rgba = painted.rgba;
  return &pictures_.emplace(p.get(), PictureTexture{p, Texture(image)}).first->second.texture;
}

void UiView::draw(const eng::Engine& engine, const eng::ui::PointerInput* pointers, Renderer2D& renderer,
                  double seconds) {
  stats_ = {};
  pointers_ = pointers;
  seconds_ = seconds;
  const std::vector<eng::ui::Canvas*> canvases = eng::ui::canvasesInDrawOrder(engine);

  // A control's state colour multiplies the colour of its target graphic.
  tints_.clear();
  // Needs a pass of its own: a control's target can be a graphic on another object that is drawn
  // before the control would be reached. If two controls share a target, the one visited later
  // sets the tint.
  for (eng::ui::Canvas* canvas : canvases) {
    eng::ui::forEachUiObject(*canvas, [&](eng::GameObject& o) {
      for (eng::ui::Selectable* s : o.getAll<eng::ui::Selectable>()) {
        const eng::ui::Graphic* target = s->targetGraphic.get();
        if (!target) continue;
        Color tint = s->colors.normal;
        // Without pointers only the normal and disabled states can be told apart.
        if (pointers_) {
          tint = pointers_->tintOf(*s);
        } else if (!s->interactable) {
          tint = s->colors.disabled;
        }
        tints_[target] = tint;
      }
    });
  }
  for (eng::ui::Canvas* canvas : canvases) {
    ++stats_.canvases;
    eng::ui::forEachUiObject(*canvas, [&](eng::GameObject& o) { drawObject(o, renderer); });
  }
}

// The turns of an object and its ancestors on the canvas (each about its
// own pivot), outermost first; true when any is turned.
bool UiView::turnsOf(const eng::GameObject& o) {
  turns_.clear();
  for (const eng::GameObject* at = &o; at; at = at->parent()) {
    const auto* ui = at->get<eng::ui::UiRect>();
    // The climb ends at the first ancestor without a UiRect, so turns above that point do not
    // count.
    if (!ui) break;
    const float degrees = at->transform().localEulerAngles().z;
    if (std::abs(degrees) < 1e-3f) continue;
    const eng::ui::Rect r = ui->rect();
    // The pivot is a fraction of the rectangle: with x 100, w 200 and pivot.x 0.5 the turn is
    // about x = 200.
    turns_.push_back({glm::vec2(r.x + r.w * ui->pivot.x, r.y + r.h * ui->pivot.y), degrees});
  }
  return !turns_.empty();
}

void UiView::drawObject(eng::GameObject& o, Renderer2D& r) {
  // Turned objects (the wheel and what lies on it) are drawn turned.
  const bool turned = turnsOf(o);
  // turnsOf() collects from the object upwards, so going backwards pushes the outermost ancestor
  // first and the object's own turn last. As many turns are popped below as were pushed, so turns_
  // must not change while the content is drawn.
  if (turned)
    for (auto it = turns_.rbegin(); it != turns_.rend(); ++it) r.pushTurn(it->pivot, it->degrees);
  drawContent(o, r);
  if (turned)
    for (std::size_t i = 0; i < turns_.size(); ++i) r.popTurn();
}

void UiView::drawContent(eng::GameObject& o, Renderer2D& r) {
  // The object must have a UiRect, as the result is used without a check.
  const Rect rect = toRect(o.get<eng::ui::UiRect>()->rect());
  // Comes before the object's own components, so the shade covers what was drawn earlier but lies
  // beneath the modal's own graphics.
  if (const auto* modal = o.get<eng::ui::Modal>(); modal && modal->enabled() && modal->shade.a > 0.0f) {
    // Over the whole window, also where it reaches past the reference canvas.
    r.fillRect({-1.0e5f, -1.0e5f, 2.0e5f, 2.0e5f}, modal->shade);
    ++stats_.graphics;
  }
  for (const auto& component : o.components()) {
    if (component->destroyPending() || !component->enabled()) continue;
    if (const auto* g = dynamic_cast<const eng::ui::Graphic*>(component.get())) {
      Color colour = g->color;
      // The tint is applied before the alpha test, so a control whose state colour has zero alpha
      // hides its target, which is then not counted either.
      if (auto it = tints_.find(g); it != tints_.end()) colour *= it->second;
      if (colour.a <= 0.0f) continue;
      if (const auto* image = dynamic_cast<const eng::ui::Image*>(g)) {
        const Texture* texture = nullptr;
        // A painted picture wins over a sprite name. With neither, the texture stays null and the
        // sprite's tint is not applied.
        if (image->sprite && image->sprite->picture) {
          texture = picture(image->sprite->picture);
          colour *= image->sprite->tint;
        } else if (image->sprite && !image->sprite->name.empty()) {
          texture = sprite(image->sprite->name);
          colour *= image->sprite->tint;
        }
        r.drawImage(rect, texture, colour, {fillOf(image->fillMethod), std::clamp(image->fillAmount, 0.0f, 1.0f)});
        ++stats_.graphics;
      } else if (const auto* text = dynamic_cast<const eng::ui::Text*>(g)) {
        TextStyle style = textStyleOf(*text, colour);
        // The outline fades along with its text: an outline alpha of 0.5 on text tinted down to
        // 0.5 gives 0.25.
        style.outline = Color(glm::vec3(text->outline), text->outline.a * colour.a);
        style.outlineWidth = text->outlineWidth;
        r.drawText(rect, text->text, style);
        ++stats_.graphics;
      }
    } else if (const auto* slider = dynamic_cast<const eng::ui::Slider*>(component.get())) {
      drawSlider(*slider, rect, r);
    } else if (const auto* toggle = dynamic_cast<const eng::ui::Toggle*>(component.get())) {
      drawToggle(*toggle, rect, r);
    } else if (const auto* field = dynamic_cast<const eng::ui::InputField*>(component.get())) {
      drawInputField(*field, rect, r);
    }
  }
}

void UiView::drawSlider(const eng::ui::Slider& s, const Rect& rect, Renderer2D& r) {
  const Color tint = pointers_ ? pointers_->tintOf(s) : (s.interactable ? s.colors.normal : s.colors.disabled);
  const float range = s.maxValue - s.minValue;
  // The value's place in its range: 15 between 10 and 20 gives 0.5. An empty range gives 0 instead
  // of a division by zero.
  const float t = range != 0.0f ? std::clamp((s.value() - s.minValue) / range, 0.0f, 1.0f) : 0.0f;
  const float trackH = std::max(rect.h * 0.3f, 2.0f);
  const Rect track{rect.x, rect.y + (rect.h - trackH) * 0.5f, rect.w, trackH};
  r.fillRect(track, kTrack, trackH * 0.5f);
  if (t > 0.0f) r.fillRect({track.x, track.y, track.w * t, track.h}, kFill * Colour(1, 1, 1, tint.a), trackH * 0.5f);
  const float knob = rect.h;
  // The handle is as wide as the slider is high and centred on the end of the fill. On a slider
  // 200 by 20 at x = 0 with t = 0.5 it spans 90 to 110; at either end half of it reaches past the
  // rectangle.
  r.fillRect({rect.x + rect.w * t - knob * 0.5f, rect.y, knob, knob}, kKnob * tint, knob * 0.5f);
  stats_.graphics += 3;
}

void UiView::drawToggle(const eng::ui::Toggle& t, const Rect& rect, Renderer2D& r) {
  const Color tint = pointers_ ? pointers_->tintOf(t) : (t.interactable ? t.colors.normal : t.colors.disabled);
  // The box is a square of the shorter side, at the left and centred in height: in 120 by 30 it is
  // 30 by 30. The check is inset by 22 per cent on each side, here 6.6, which leaves 16.8.
  const float side = std::min(rect.w, rect.h);
  const Rect box{rect.x, rect.y + (rect.h - side) * 0.5f, side, side};
  r.fillRect(box, kKnob * tint, side * 0.15f);
  if (t.isOn()) {
    const float inset = side * 0.22f;
    r.fillRect({box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset}, kCheck * Colour(1, 1, 1, tint.a),
               side * 0.08f);
  }
  stats_.graphics += t.isOn() ? 2 : 1;
}

void UiView::drawInputField(const eng::ui::InputField& f, const Rect& rect, Renderer2D& r) {
  // A field with a Text component gets no text drawn here, since that component is a graphic drawn
  // in its own right. The fallback lives on the stack and serves just this call, for the text and
  // for measuring the caret's place.
  const eng::ui::Text* shown = f.textComponent.get();
  eng::ui::Text fallback;
  fallback.align = eng::ui::TextAlign::Left;
  fallback.fontSize = std::max(rect.h * 0.5f, 8.0f);
  Rect textRect = rect;
  if (!shown) {
    textRect = {rect.x + 8.0f, rect.y, std::max(rect.w - 16.0f, 0.0f), rect.h};
    fallback.text = f.text();
    r.drawText(textRect, fallback.text, textStyleOf(fallback, fallback.color));
    ++stats_.graphics;
  } else if (const auto* ui = shown->object().get<eng::ui::UiRect>()) {
    textRect = toRect(ui->rect());
  }
  if (!pointers_ || pointers_->focused() != &f) return;
  // Blinks twice a second; drawn just after the last character.
  if (std::fmod(seconds_, 1.0) >= 0.5) return;
  const eng::ui::Text& style = shown ? *shown : fallback;
  const TextStyle ts = textStyleOf(style, style.color);
  const glm::vec2 size = r.measureText(f.text(), ts);
  float x = textRect.x + size.x;
  // Centred text starts at x + (w - size) / 2, so its end is at x + (w + size) / 2: with x 10, w
  // 100 and text 40 wide the caret goes to 80. Right-aligned text ends at the right edge whatever
  // its width.
  if (ts.horizontal == HAlign::Centre) x = textRect.x + (textRect.w + size.x) * 0.5f;
  if (ts.horizontal == HAlign::Right) x = textRect.x + textRect.w;
  const float h = style.fontSize * 1.1f;
  r.fillRect({x + 1.0f, textRect.y + (textRect.h - h) * 0.5f, 2.0f, h}, kCaret * Colour(glm::vec3(style.color), 1));
  ++stats_.graphics;
}

}  // namespace render
