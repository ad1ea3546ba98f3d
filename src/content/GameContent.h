// Everything the scenes read from the content files, loaded and checked at once.
#pragma once

#include "content/AdUnits.h"
#include "content/Armory.h"
#include "content/Briefings.h"
#include "content/Error.h"
#include "content/Links.h"
#include "content/Looks.h"
#include "content/Menu.h"
#include "content/Missions.h"
#include "content/Sounds.h"
#include "content/Texts.h"

#include <string>

namespace content {

// The checked values of every content file; a scene builder reads what it
// needs from here and never opens a file itself.
struct GameContent {
  AdUnits ads;
  Links links;
  Texts texts;
  Missions missions;
  Armory armory = {};
  Menu menu = {};
  Briefings briefings = {};
  Sounds sounds = {};
  Music music = {};
  Looks looks = {};
};

// The footstep sound of a terrain: "Step.Snow" for "snow".
std::string footstepSound(const std::string& terrain);

// Reads and checks every content file in dir. Throws content::Error, whose
// what() is one line naming the file, the field path and the fault.
GameContent load(const std::string& dir);

}  // namespace content
