// Labels drawn in the frame's immediate-mode interface pass: components add
// them in onGui() and the window draws this frame's list after the frame.
// The list starts empty at every frame's input step; the labels' storage is
// kept from frame to frame, so a label of the same length as last frame's
// costs no allocation. Positions and sizes are in screen pixels; the screen
// size is the window's (1280 x 720 headless).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Widgets.h"

namespace eng {

class Engine;

struct GuiLabel {
  ui::Rect rect;
  std::string text;
  int fontSize = 14;
  ui::Color color{1, 1, 1, 1};
  ui::TextAlign align = ui::TextAlign::TopLeft;
};

class ImmediateGui {
 public:
  // The interface pass of `engine`, made and hooked into its frame on first use.
  static ImmediateGui& of(Engine& engine);

  void label(const ui::Rect& rect, std::string_view text, int fontSize, ui::Color color,
             ui::TextAlign align = ui::TextAlign::TopLeft);
  std::span<const GuiLabel> labels() const { return {labels_.data(), count_}; }
  void clear() { count_ = 0; }

  // Whether a window draws the labels. Headless runs have none, and a
  // component may then skip making labels that nobody would see.
  bool drawn() const { return drawn_; }
  void setDrawn(bool drawn) { drawn_ = drawn; }

  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  void setScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  std::vector<GuiLabel> labels_;  // the first count_ are this frame's
  std::size_t count_ = 0;
  bool drawn_ = false;
  int width_ = 1280;
  int height_ = 720;
};

}  // namespace eng
