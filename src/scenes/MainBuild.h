// Helpers shared by the scene builders: widgets whose texts follow the
// display language, dialogs, the settings pages, and simple 3D bodies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Visuals.h"
#include "platform/services/DesktopSettings.h"
#include "scenes/Build.h"
#include "scenes/Scenes.h"

namespace scenes {

inline constexpr Color kOverlayDim{0.0f, 0.0f, 0.0f, 0.72f};
inline constexpr Color kPanelBlue{0.10f, 0.16f, 0.24f, 1.0f};
inline constexpr Color kButtonOrange{0.85f, 0.50f, 0.12f, 1.0f};
inline constexpr Color kButtonBlue{0.18f, 0.40f, 0.70f, 1.0f};
inline constexpr Color kButtonRed{0.70f, 0.20f, 0.18f, 1.0f};
inline constexpr Color kTextGold{1.0f, 0.84f, 0.25f, 1.0f};
// The menu's 3D backdrop (sky and fog) and the mission map's background.
inline constexpr glm::vec4 kMenuSky{0.10f, 0.16f, 0.12f, 1.0f};
inline constexpr Color kMapBackground{0.14f, 0.20f, 0.14f, 1.0f};

// The text of `key` in the fallback language: what a label shows until the
// Localization applies the chosen one.
std::string englishText(const SceneContext& ctx, std::string_view key);
// Makes `text` follow the display language as the text of `key`.
void localize(eng::ui::Text& text, const SceneContext& ctx, std::string_view key);
// A label showing the text of `key`.
eng::ui::Text& textLabel(eng::GameObject& parent, const std::string& name, const SceneContext& ctx,
                         std::string_view key, Rect r, float fontSize = 28.0f,
                         eng::ui::TextAlign align = eng::ui::TextAlign::Center, Color color = kTextWhite);
// A button whose child "Text" shows the text of `key`.
eng::ui::Button& textButton(eng::GameObject& parent, const std::string& name, const SceneContext& ctx,
                            std::string_view key, Rect r, Color color = kButtonGreen, float fontSize = 26.0f);
// Makes `o` a dialog at `r`: a panel in `color` over the dimmed screen,
// which it holds while it is up (nothing beneath can be pressed).
eng::ui::Modal& dialog(eng::GameObject& o, Rect r, Color color = kPanelBlue);
// The tabs and the sound, mouse, display and controls pages of a settings
// panel under `parent`: `frame` is where the panel's frame lies in the
// parent's rectangle; `gamePage` (the scene's own widgets) is the first tab.
void buildSettingsPages(eng::GameObject& parent, const SceneContext& ctx, Rect frame,
                        const std::vector<eng::GameObject*>& gamePage);
// A key cap at `r` reading the first keys of `actions` (a small dark plate
// with its label), shown while the player uses the keyboard and mouse and
// hidden on touch; it catches no pointer.
eng::GameObject& keyHint(eng::GameObject& parent, const std::string& name, Rect r, std::vector<eng::Action> actions);
// An image with a named sprite of the given pixel size.
eng::ui::Image& picture(eng::GameObject& parent, const std::string& name, const std::string& sprite, Rect r,
                        Color color = eng::ui::kWhite);

}  // namespace scenes
