// The save store as the game's components reach it: through their engine,
// with the keys of state/SaveKeys.h.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/store/SaveStore.h"
#include "state/SaveKeys.h"

namespace game {

inline eng::SaveStore& Prefs(const eng::Component& c) { return c.engine().service<eng::SaveStore>(); }

}  // namespace game
