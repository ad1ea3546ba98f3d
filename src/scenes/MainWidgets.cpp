/*
 * Puts together the widgets that scenes are built from: captions, buttons, dialogs, key hints and
 * pictures. Text given by key passes through localize. It fills in the fallback language at once
 * and keeps the key in a LocalizedText on the same object.
 */
#include "platform/input/KeyNames.h"
#include "platform/ui/Localization.h"
#include "scenes/MainBuild.h"

namespace scenes {

using namespace eng::ui;

std::string englishText(const SceneContext& ctx, std::string_view key) {
  return ctx.content.texts.text(content::Texts::kFallbackLanguage, key);
}

// Call it once per text: a second call would add another LocalizedText to the object.
void localize(Text& text, const SceneContext& ctx, std::string_view key) {
  text.text = englishText(ctx, key);
  text.object().add<LocalizedText>().key = std::string(key);
}

Text& textLabel(eng::GameObject& parent, const std::string& name, const SceneContext& ctx, std::string_view key,
                Rect r, float fontSize, TextAlign align, Color color) {
  Text& t = label(parent, name, "", r, fontSize, align, color);
  localize(t, ctx, key);
  return t;
}

Button& textButton(eng::GameObject& parent, const std::string& name, const SceneContext& ctx, std::string_view key,
                   Rect r, Color color, float fontSize) {
  Button& b = button(parent, name, englishText(ctx, key), r, color, fontSize);
  // The caption is looked up as the child named Text; without one, no key is attached to the
  // button.
  if (eng::GameObject* caption = b.object().find("Text"))
    if (Text* t = caption->get<Text>()) localize(*t, ctx, key);
  return b;
}

Modal& dialog(eng::GameObject& o, Rect r, Color color) {
  place(o, r);
  o.add<Image>().color = color;
  return o.add<Modal>();
}

eng::GameObject& keyHint(eng::GameObject& parent, const std::string& name, Rect r, std::vector<eng::Action> actions) {
  eng::GameObject& o = panel(parent, name, r, {0.0f, 0.0f, 0.0f, 0.55f});
  o.get<Image>()->raycastTarget = false;
  label(o, "Text", "", {0, 0, r.w, r.h}, 16, TextAlign::Center, kTextGold);
  o.add<eng::KeyHint>().actions = std::move(actions);
  return o;
}

Image& picture(eng::GameObject& parent, const std::string& name, const std::string& sprite, Rect r, Color color) {
  eng::GameObject& o = group(parent, name, r);
  Image& image = o.add<Image>();
  // Each call makes a new Sprite sized to its rectangle, so one sprite name can be shown at
  // several sizes.
  auto s = std::make_shared<Sprite>();
  s->name = sprite;
  s->pixelSize = {r.w, r.h};
  image.sprite = s;
  image.color = color;
  return image;
}


}  // namespace scenes
