// The save store as the game's components reach it: through their engine.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/store/SaveStore.h"

namespace game {

inline eng::SaveStore& Prefs(const eng::Component& c) { return c.engine().service<eng::SaveStore>(); }

}  // namespace game
