#include "platform/ui/ImmediateGui.h"

#include <memory>

#include "platform/core/Engine.h"

namespace eng {

ImmediateGui& ImmediateGui::of(Engine& engine) {
  if (ImmediateGui* g = engine.find<ImmediateGui>()) return *g;
  // The engine's hook list owns the pass, so it lives as long as the engine.
  auto gui = std::make_shared<ImmediateGui>();
  engine.provide(*gui);
  engine.addHook(FrameStep::Input, [gui] { gui->clear(); });
  return *gui;
}

void ImmediateGui::label(const ui::Rect& rect, std::string_view text, int fontSize, ui::Color color,
                         ui::TextAlign align) {
  if (count_ == labels_.size()) labels_.emplace_back();
  GuiLabel& l = labels_[count_++];
  l.rect = rect;
  l.text.assign(text);
  l.fontSize = fontSize;
  l.color = color;
  l.align = align;
}

}  // namespace eng
