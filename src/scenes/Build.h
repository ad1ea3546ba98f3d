// Helpers with which the scene builders lay out objects and widgets.
// Rectangles are in reference pixels, relative to the parent's top left.
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Visuals.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Widgets.h"

namespace scenes {

using eng::ui::Color;
using eng::ui::Rect;

inline constexpr Color kPanelDark{0.08f, 0.10f, 0.12f, 0.92f};
inline constexpr Color kButtonGreen{0.20f, 0.62f, 0.25f, 1.0f};
inline constexpr Color kButtonGrey{0.35f, 0.38f, 0.42f, 1.0f};
inline constexpr Color kTextWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The on-screen touch controls and the plates under the read-outs: dark and
// see-through, so that their white text reads as well over snow (at a
// contrast of more than 4.5 to 1) as over grass or the dark.
inline constexpr Color kTouchControl{0.05f, 0.07f, 0.09f, 0.7f};

// The mission scenes' canvases by sort order, bottom first. What a player
// must read (the pause and settings panels, the result screens and their
// dialogs) lies above every fade and overlay that an intro or a set piece
// puts over the view, whenever either is shown.
namespace layer {
inline constexpr int kReadouts = 5;    // read-outs, consumables, pause button, minimap
inline constexpr int kControls = 10;   // the touch controls
inline constexpr int kIntro = 20;      // an intro's fades and overlays, its briefing and Skip
inline constexpr int kScreens = 30;    // pause, settings, complete, failed, rating
}  // namespace layer

// A screen-wide canvas at the root of the scene.
eng::GameObject& canvas(eng::Engine& engine, const std::string& name, int sortOrder = 0);
// A rectangle without a picture: a group of widgets.
eng::GameObject& group(eng::GameObject& parent, const std::string& name, Rect r);
// A rectangle stretched over its whole parent.
eng::GameObject& fill(eng::GameObject& parent, const std::string& name, Color color);
// A coloured rectangle.
eng::GameObject& panel(eng::GameObject& parent, const std::string& name, Rect r, Color color);
eng::ui::Text& label(eng::GameObject& parent, const std::string& name, const std::string& text, Rect r,
                     float fontSize = 28.0f, eng::ui::TextAlign align = eng::ui::TextAlign::Center,
                     Color color = kTextWhite);
// A button with a background image and a child "Text" label.
eng::ui::Button& button(eng::GameObject& parent, const std::string& name, const std::string& text, Rect r,
                        Color color = kButtonGreen, float fontSize = 26.0f);
eng::ui::UiRect& place(eng::GameObject& o, Rect r);
// The same rectangle with its pivot in its middle: what turns (the wheel),
// turns about there, and what is resized stays centred.
eng::ui::UiRect& pivotAtMiddle(eng::GameObject& o);
// The on-screen stick ("Horizontal" and "Vertical") at the bottom left, with its knob.
eng::TouchJoystick& joystick(eng::GameObject& parent, Color color);
// A 3D shape of one colour, placed and scaled relative to its parent.
eng::GameObject& prop(eng::GameObject& parent, const std::string& name, glm::vec3 at, glm::vec3 size, glm::vec4 color,
                      eng::ShapeKind kind = eng::ShapeKind::Box);
// A camp fire's smoke on `o`, rising from it: grey puffs that swell and thin.
eng::ParticleEmitter& fireSmoke(eng::GameObject& o);

}  // namespace scenes
