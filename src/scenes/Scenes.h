// The game's scenes by name: "Boot" (the wallet), "Main" (the menu) and the
// mission scenes. This is the one place that knows both the game's
// components and the content files.
#pragma once

#include <memory>

#include "content/GameContent.h"
#include "models/Library.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"

namespace scenes {

inline constexpr const char* kBootScene = "Boot";

struct SceneContext {
  const content::GameContent& content;
  eng::ClipLibrary& clips;
  // Where the build put the spoken briefings (see content::SpokenLine).
  std::string speechDir = {};
  // The models made from the content's looks, made once and shared by
  // every scene built from this context.
  models::Library& models() const {
    if (!library) library = std::make_shared<models::Library>(content);
    return *library;
  }
  mutable std::shared_ptr<models::Library> library = {};
};

void registerAll(eng::Engine& engine, const SceneContext& context);

void buildBoot(eng::Engine& engine, const SceneContext& context);
void buildMain(eng::Engine& engine, const SceneContext& context);
// The advert manager of "Main" and, on its object, the advert event listener:
// added only while no manager exists, so loading "Main" again never makes a
// second copy and the manager's start runs once per run.
void addAdvertManager(eng::Engine& engine, const SceneContext& context);
// The coins screen "CoinsScreen" under `canvas`: a button that plays a
// rewarded video while one is ready, the payout for a watched video, and a
// notice with an OK button for a video that could not be shown.
void buildCoinsScreen(eng::GameObject& canvas, const SceneContext& context);

}  // namespace scenes
