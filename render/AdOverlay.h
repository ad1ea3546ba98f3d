#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ads/AdNetwork.h"
#include "render/Renderer2D.h"

namespace render {

// The advert simulator's adverts as a player sees them: a full-screen
// advert over everything, with a close control (and, for a rewarded video,
// the seconds until the reward) and a "Learn more" control that counts as a
// click on the advert; and the visible banners, a strip each at the top or
// bottom centre. Places are in canvas units. While a full-screen advert is
// on screen it takes every pointer; a banner takes the pointers on it.
class AdOverlay {
 public:
  struct Layout {
    bool fullScreen = false;
    Rect close;
    Rect learnMore;
    struct Banner {
      std::string unit;
      Rect rect;
    };
    std::vector<Banner> banners;
  };

  // `visible` is the canvas area the window shows (wider or taller than the
  // reference canvas when the window's shape differs).
  static Layout layout(const eng::AdNetwork& ads, const Rect& visible);

  // The text a rewarded video shows about its reward.
  static std::string rewardLine(const eng::AdNetwork::Screen& screen);

  void draw(const eng::AdNetwork& ads, const Rect& visible, Renderer2D& r) const;

  // A pointer going down or up at a canvas point. True when the advert
  // layer took it, so the interface below must not see it. Press and
  // release on the same control works it: close() on the close control,
  // click() on "Learn more", clickBanner() on a banner.
  bool press(const eng::AdNetwork& ads, const Rect& visible, int pointer, glm::vec2 point);
  bool release(eng::AdNetwork& ads, const Rect& visible, int pointer, glm::vec2 point);
  // Whether a pointer's press went to the advert layer (its moves and release follow it there).
  bool holds(int pointer) const;
  void cancel(int pointer);

 private:
  enum class Control { None, Backdrop, Close, LearnMore, Banner };
  struct Target {
    Control control = Control::None;
    std::string unit;
    bool operator==(const Target&) const = default;
  };
  static Target targetAt(const Layout& layout, glm::vec2 point);

  std::vector<std::pair<int, Target>> pressed_;
};

}  // namespace render
