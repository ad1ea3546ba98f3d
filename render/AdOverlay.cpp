/*
 * Places, draws and hit-tests the simulated adverts. layout() works out the rectangles afresh from
 * the ad network's present state, and draw(), press() and release() all go through it, so what is
 * seen and what can be pressed agree. press() records in pressed_ what a pointer went down on;
 * release() takes that record out and acts on the ad network only if the pointer comes up on the
 * same target.
 */
#include "render/AdOverlay.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

constexpr float kBannerWidth = 320.0f;
constexpr Colour kBackdrop{0.04f, 0.05f, 0.08f, 0.96f};
constexpr Colour kCard{0.16f, 0.22f, 0.38f, 1.0f};
constexpr Colour kCloseColour{0.85f, 0.85f, 0.88f, 1.0f};
constexpr Colour kLearnColour{0.95f, 0.62f, 0.12f, 1.0f};
constexpr Colour kBannerColour{0.97f, 0.97f, 0.93f, 1.0f};
constexpr Colour kInk{0.08f, 0.08f, 0.10f, 1.0f};
constexpr Colour kWhite{1.0f};

}  // namespace

AdOverlay::Layout AdOverlay::layout(const eng::AdNetwork& ads, const Rect& visible) {
  Layout out;
  out.fullScreen = ads.screen().kind != eng::AdNetwork::Screen::Kind::None;
  out.close = {visible.right() - 88.0f, visible.y + 24.0f, 64.0f, 64.0f};
  out.learnMore = {visible.x + (visible.w - 280.0f) * 0.5f, visible.bottom() - 140.0f, 280.0f, 72.0f};
  float top = 0.0f;
  float bottom = 0.0f;
  for (const eng::AdNetwork::BannerView& b : ads.banners()) {
    // A banner that is hidden or not yet loaded takes no slot, so the others close up.
    if (!b.shown || b.state != eng::AdUnitState::Loaded) continue;
    const float h = b.height > 0.0f ? b.height : eng::AdNetwork::kBannerHeight;
    const float x = visible.x + (visible.w - kBannerWidth) * 0.5f;
    Rect r{x, 0.0f, kBannerWidth, h};
    // Banners on one edge stack in list order, the first one nearest the edge. With y from 0 to
    // 720 and two bottom banners 50 high, bottom grows to 50 and then 100, giving y 670 and 620.
    if (b.position == eng::BannerPosition::TopCentre) {
      r.y = visible.y + top;
      top += h;
    } else {
      bottom += h;
      r.y = visible.bottom() - bottom;
    }
    out.banners.push_back({b.unit, r});
  }
  return out;
}

std::string AdOverlay::rewardLine(const eng::AdNetwork::Screen& s) {
  const double left = s.videoLength - s.secondsOnScreen;
  // The small tolerance absorbs rounding in the subtraction: 3.0000001 s left shows as 3, not 4,
  // while 2.3 s still rounds up to 3.
  if (left <= 1e-6) return "Reward earned: close the video";
  return "Reward in " + std::to_string(static_cast<int>(std::ceil(left - 1e-6))) + " s";
}

AdOverlay::Target AdOverlay::targetAt(const Layout& layout, glm::vec2 p) {
  // A full-screen advert hides the banners from hits. A point on neither control becomes Backdrop
  // rather than None, which is what makes press() take it.
  if (layout.fullScreen) {
    if (layout.close.contains(p)) return {Control::Close, {}};
    if (layout.learnMore.contains(p)) return {Control::LearnMore, {}};
    return {Control::Backdrop, {}};
  }
  for (const Layout::Banner& b : layout.banners)
    if (b.rect.contains(p)) return {Control::Banner, b.unit};
  return {};
}

void AdOverlay::draw(const eng::AdNetwork& ads, const Rect& visible, Renderer2D& r) const {
  const Layout l = layout(ads, visible);
  for (const Layout::Banner& b : l.banners) {
    r.fillRect(b.rect, kBannerColour);
    r.fillRect({b.rect.x, b.rect.y, 6.0f, b.rect.h}, kLearnColour);
    r.drawText({b.rect.x + 14.0f, b.rect.y, b.rect.w - 20.0f, b.rect.h}, "Advert: " + b.unit,
               {FontStyle::Regular, 16.0f, kInk, HAlign::Left, VAlign::Middle});
  }
  if (!l.fullScreen) return;
  const eng::AdNetwork::Screen s = ads.screen();
  const bool rewarded = s.kind == eng::AdNetwork::Screen::Kind::Rewarded;
  // Painted after the banners, so the backdrop covers them too.
  r.fillRect(visible, kBackdrop);
  const Rect card{visible.x + visible.w * 0.5f - 360.0f, visible.y + visible.h * 0.5f - 200.0f, 720.0f, 300.0f};
  r.fillRect(card, kCard, 18.0f);
  r.drawText({card.x, card.y + 30.0f, card.w, 60.0f}, rewarded ? "Rewarded video" : "Advertisement",
             {FontStyle::Bold, 44.0f, kWhite, HAlign::Centre, VAlign::Middle});
  r.drawText({card.x, card.y + 110.0f, card.w, 40.0f}, s.unit,
             {FontStyle::Regular, 22.0f, Colour(0.8f, 0.85f, 0.95f, 1.0f), HAlign::Centre, VAlign::Middle});
  if (rewarded) {
    r.drawText({card.x, card.y + 180.0f, card.w, 60.0f}, rewardLine(s),
               {FontStyle::Bold, 30.0f, kLearnColour, HAlign::Centre, VAlign::Middle});
  }
  r.fillRect(l.close, kCloseColour, 32.0f);
  r.drawText(l.close, "\xC3\x97", {FontStyle::Bold, 44.0f, kInk, HAlign::Centre, VAlign::Middle});
  r.fillRect(l.learnMore, kLearnColour, 14.0f);
  r.drawText(l.learnMore, "Learn more", {FontStyle::Bold, 28.0f, kInk, HAlign::Centre, VAlign::Middle});
}

bool AdOverlay::holds(int pointer) const {
  return std::any_of(pressed_.begin(), pressed_.end(), [&](const auto& e) { return e.first == pointer; });
}

void AdOverlay::cancel(int pointer) {
  std::erase_if(pressed_, [&](const auto& e) { return e.first == pointer; });
}

bool AdOverlay::press(const eng::AdNetwork& ads, const Rect& visible, int pointer, glm::vec2 point) {
  // Drops any earlier press of this pointer whose release never came, which keeps pressed_ to one
  // entry per pointer, as release() expects.
  cancel(pointer);
  const Target t = targetAt(layout(ads, visible), point);
  if (t.control == Control::None) return false;
  pressed_.emplace_back(pointer, t);
  return true;
}

bool AdOverlay::release(eng::AdNetwork& ads, const Rect& visible, int pointer, glm::vec2 point) {
  auto it = std::find_if(pressed_.begin(), pressed_.end(), [&](const auto& e) { return e.first == pointer; });
  const Layout l = layout(ads, visible);
  const Target now = targetAt(l, point);
  // With no full-screen advert this is false even over a banner, so a press that began in the
  // interface below also ends there.
  if (it == pressed_.end()) return l.fullScreen;  // a press from before the advert: swallowed
  // Copied out because the erase invalidates the iterator.
  const Target was = it->second;
  pressed_.erase(it);
  // The unit is compared as well, so sliding from one banner to another clicks neither; the
  // release is still taken.
  if (was != now) return true;
  switch (was.control) {
    case Control::Close: ads.close(); break;
    case Control::LearnMore: ads.click(); break;
    case Control::Banner: ads.clickBanner(was.unit); break;
    case Control::Backdrop: case Control::None: break;
  }
  return true;
}

}  // namespace render
