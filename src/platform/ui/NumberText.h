// A whole number shown in a text label, formatted only when it changes: a
// display that polls its value every frame need not write the same digits
// every frame.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/Widgets.h"

namespace eng::ui {

class NumberText {
 public:
  // Sets `label`'s text (nothing when null) to `value` in decimal. The
  // digits are worked out again only when the value differs from the one
  // last shown; a label changed meanwhile by something else gets them back.
  void show(Text* label, long long value) {
    if (!label) return;
    if (shown_ != value) {
      shown_ = value;
      text_ = std::to_string(value);
    }
    if (label->text != text_) label->text = text_;
  }

 private:
  std::optional<long long> shown_;
  std::string text_;
};

}  // namespace eng::ui
