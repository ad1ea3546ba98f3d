// Builders of menu parts that other scenes embed, and of the small scenes
// that stand in for them. The mission scene places the rating dialog beside
// its mission-complete screen and the reward panel on it.
#pragma once

#include "frontend/AchivementController.h"
#include "frontend/MyRating.h"
#include "platform/ui/Localization.h"
#include "scenes/Scenes.h"

namespace scenes {

// The one text-localisation object, made with every text of the content
// the first time a scene asks for it; it survives scene loads.
eng::ui::Localization& addLocalization(eng::Engine& engine, const SceneContext& ctx);

// The rating dialog "RatingDialog" under `parent`, built hidden: show it
// (setActive) to offer it. Page "Question" is up first; "Stars" and
// "Feedback" follow the player's answers.
game::MyRating& buildRatingDialog(eng::GameObject& parent, const SceneContext& ctx);

// The reward panel "Achievements" under `parent`, active with it: the
// rewards are checked three seconds after `parent` is shown. The controller
// hides `canvasDialogues` and `otherCanvas` while a reward shows, and the
// reward's OK button brings them back; either may be null.
game::AchivementController& buildAchievements(eng::GameObject& parent, const SceneContext& ctx,
                                              eng::GameObject* canvasDialogues = nullptr,
                                              eng::GameObject* otherCanvas = nullptr);

// "MenuParts": the rating dialog and the reward panel on their own, each
// opened by a button, for trying them out without playing a mission.
void buildMenuParts(eng::Engine& engine, const SceneContext& ctx);

}  // namespace scenes
