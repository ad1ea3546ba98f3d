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

void ImmediateGui::label(const ui::Rect& rect, std::string text, int fontSize, ui::Color color, ui::TextAlign align) {
  labels_.push_back(GuiLabel{rect, std::move(text), fontSize, color, align});
}

}  // namespace eng
