// A mission's place as the mission map shows it: seen from straight above,
// its ground in its terrain's colours, its roads and rivers, its blocks in
// the colours of the place's styles (roofs, walls, cover), its set pieces,
// trees round its bounds and where the player comes in, in a dark frame.
#pragma once

#include "content/Looks.h"
#include "content/Missions.h"
#include "platform/ui/Widgets.h"

namespace models {

eng::ui::Picture placeMap(const content::Mission& mission, const content::Place& place, const content::Looks& looks,
                          int size);

}  // namespace models
