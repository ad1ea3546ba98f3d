// Helpers shared by the builders of the menu scene and its parts: widgets
// whose texts follow the display language, and simple 3D bodies.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Visuals.h"
#include "scenes/Build.h"
#include "scenes/Scenes.h"

namespace scenes {

inline constexpr Color kOverlayDim{0.0f, 0.0f, 0.0f, 0.72f};
inline constexpr Color kPanelBlue{0.10f, 0.16f, 0.24f, 0.96f};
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
// An image with a named sprite of the given pixel size.
eng::ui::Image& picture(eng::GameObject& parent, const std::string& name, const std::string& sprite, Rect r,
                        Color color = eng::ui::kWhite);

}  // namespace scenes
