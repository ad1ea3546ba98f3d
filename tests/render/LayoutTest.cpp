// The layout of every screen (the screen tour) in every language the game
// offers, at 16:9, 4:3 and 21:9: no text leaves its box (its lines fit the
// label's rectangle as the window lays them out, no word is broken across
// lines, and the box lies on the screen), and no control covers another
// (each control a player can press is reached wherever it is drawn, unless
// a dialog or a full-screen panel lies over the whole of it).
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <sstream>
#include <string>

#include "ScreenTour.h"
#include "platform/input/TouchControls.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/PointerInput.h"
#include "render/Canvas.h"
#include "render/Font.h"
#include "render/Renderer2D.h"
#include "render/TextLayout.h"
#include "render/UiView.h"
#include "render/Utf8.h"

namespace render {
namespace {

using eng::ui::Rect;

struct Shape {
  const char* name;
  Size framebuffer;
};
constexpr Shape kShapes[] = {{"16:9", {1280, 720}}, {"4:3", {1024, 768}}, {"21:9", {2520, 1080}}};

class Layout {
 public:
  Layout() {
    const FontFiles files;
    std::string error;
    regular_ = Font::load(files.regular, error);
    bold_ = Font::load(files.bold, error);
  }
  bool ready() const { return regular_ && bold_; }

  void check(const std::string& screen, runner::Game& game) {
    ++screens_;
    const eng::Engine& engine = game.engine();
    for (eng::ui::Canvas* canvas : eng::ui::canvasesInDrawOrder(engine)) {
      eng::ui::forEachUiObject(*canvas, [&](eng::GameObject& o) {
        const auto* text = o.get<eng::ui::Text>();
        if (text && text->isActiveAndEnabled() && text->color.a > 0.0f && !text->text.empty())
          checkText(screen, o.path(), *text, o.get<eng::ui::UiRect>()->rect());
      });
    }
    checkControls(screen, engine);
  }
  int screens() const { return screens_; }

 private:
  void checkText(const std::string& screen, const std::string& path, const eng::ui::Text& text, const Rect& r) {
    const Font& font = text.bold ? *bold_ : *regular_;
    TextStyle drawn = textStyleOf(text, text.color);
    TextBlockStyle style;
    style.size = drawn.size;
    style.horizontal = drawn.horizontal;
    style.vertical = drawn.vertical;
    style.wrap = drawn.wrap;
    const std::u32string codepoints = decodeUtf8(text.text);
    const TextLayout laid = layoutText(font, codepoints, style, {r.x, r.y, r.w, r.h});
    EXPECT_LE(laid.size.y, r.h + 1.0f) << screen << ": " << path << " \"" << text.text << "\" is "
                                       << laid.lineWidths.size() << " lines, " << laid.size.y
                                       << " high, in a box " << r.h << " high";
    // A word too long for the box is broken inside: it leaves its box too.
    TextBlockStyle one = style;
    one.wrap = false;
    std::istringstream words(text.text);
    for (std::string word; words >> word;) {
      const float w = layoutText(font, decodeUtf8(word), one, {0, 0, 1e6f, 1e6f}).size.x;
      EXPECT_LE(w, r.w + 1.0f) << screen << ": " << path << " \"" << word << "\" is " << w << " wide in a box "
                               << r.w << " wide";
    }
    for (const Shape& shape : kShapes) {
      const CanvasTransform t(shape.framebuffer, CanvasScaling::Fit);
      const glm::vec2 lo = t.toCanvas({0, 0});
      const glm::vec2 hi = t.toCanvas({shape.framebuffer.width, shape.framebuffer.height});
      EXPECT_TRUE(r.x >= lo.x - 0.5f && r.y >= lo.y - 0.5f && r.x + r.w <= hi.x + 0.5f && r.y + r.h <= hi.y + 0.5f)
          << screen << " at " << shape.name << ": " << path << " \"" << text.text << "\" lies off the screen";
    }
  }

  // A dialog, or a panel over most of the screen, that lies over a control
  // covers it on purpose: the control is not the player's to press now.
  static bool coversOnPurpose(const eng::GameObject* top) {
    for (const eng::GameObject* o = top; o; o = o->parent()) {
      if (const auto* m = o->get<eng::ui::Modal>(); m && m->enabled()) return true;
      if (const auto* r = o->get<eng::ui::UiRect>(); r && r->rect().w * r->rect().h >= 0.5f * 1280.0f * 720.0f &&
                                                     o->get<eng::ui::Image>())
        return true;
    }
    return false;
  }

  void checkControls(const std::string& screen, const eng::Engine& engine) {
    struct Control {
      std::string path;
      Rect rect;
      const eng::ui::Selectable* selectable = nullptr;
    };
    std::vector<Control> controls;
    for (eng::ui::Canvas* canvas : eng::ui::canvasesInDrawOrder(engine)) {
      eng::ui::forEachUiObject(*canvas, [&](eng::GameObject& o) {
        for (const eng::ui::Selectable* s : o.getAll<eng::ui::Selectable>())
          if (s->usable()) controls.push_back({o.path(), o.get<eng::ui::UiRect>()->rect(), s});
      });
    }
    std::vector<Control> touch;
    if (const eng::VirtualInput* input = engine.find<eng::VirtualInput>()) {
      for (const eng::TouchControl* c : input->controls())
        if (c->usable()) touch.push_back({c->object().path(), c->object().get<eng::ui::UiRect>()->rect(), nullptr});
    }
    // An interface control: the pointer reaches it all over, or a panel
    // covers the whole of it.
    for (const Control& c : controls) {
      int reached = 0;
      int hidden = 0;
      std::string coveredBy;
      for (float fy : {0.2f, 0.5f, 0.8f}) {
        for (float fx : {0.15f, 0.5f, 0.85f}) {
          const glm::vec2 p(c.rect.x + c.rect.w * fx, c.rect.y + c.rect.h * fy);
          if (eng::ui::selectableAt(engine, p) == c.selectable) {
            ++reached;
          } else if (const eng::GameObject* top = eng::ui::targetAt(engine, p); coversOnPurpose(top)) {
            ++hidden;
          } else {
            coveredBy = top ? top->path() : "nothing";
          }
        }
      }
      EXPECT_TRUE(coveredBy.empty() && (reached == 0 || hidden == 0))
          << screen << ": " << c.path << " is covered by " << (coveredBy.empty() ? "a panel in part" : coveredBy);
    }
    // The on-screen touch controls take touches by their rectangle where
    // the interface shows them on top: none may lie over another, and each
    // is reached all over or covered by a panel as a whole.
    auto overlaps = [](const Rect& a, const Rect& b) {
      return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (std::size_t i = 0; i < touch.size(); ++i) {
      for (std::size_t j = i + 1; j < touch.size(); ++j)
        EXPECT_FALSE(overlaps(touch[i].rect, touch[j].rect)) << screen << ": " << touch[i].path << " and " << touch[j].path;
      int reached = 0;
      int hidden = 0;
      std::string coveredBy;
      const Rect& r = touch[i].rect;
      for (float fy : {0.2f, 0.5f, 0.8f}) {
        for (float fx : {0.15f, 0.5f, 0.85f}) {
          const eng::GameObject* top = eng::ui::targetAt(engine, {r.x + r.w * fx, r.y + r.h * fy});
          if (top && top->path().starts_with(touch[i].path)) {
            ++reached;
          } else if (coversOnPurpose(top)) {
            ++hidden;
          } else {
            coveredBy = top ? top->path() : "nothing";
          }
        }
      }
      EXPECT_TRUE(coveredBy.empty() && (reached == 0 || hidden == 0))
          << screen << ": " << touch[i].path << " is covered by "
          << (coveredBy.empty() ? "a panel in part" : coveredBy);
    }
  }

  std::unique_ptr<Font> regular_;
  std::unique_ptr<Font> bold_;
  int screens_ = 0;
};

class LayoutOfEveryScreen : public ::testing::TestWithParam<std::string> {};

TEST_P(LayoutOfEveryScreen, NoTextLeavesItsBoxAndNoControlCoversAnother) {
  Layout layout;
  ASSERT_TRUE(layout.ready());
  testing::ScreenTour tour(GetParam(), [&](const std::string& screen, runner::Game& game) { layout.check(screen, game); });
  tour.everything();
  EXPECT_GT(layout.screens(), 80);
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutOfEveryScreen,
                         ::testing::ValuesIn(content::load(runner::contentDirectory({})).texts.languages()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace render
