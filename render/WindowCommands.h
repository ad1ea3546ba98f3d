#pragma once

#include "runner/ScriptRunner.h"

namespace render {

class WindowGame;

// Script commands of the windowed game, on top of the headless language.
// Pointer, touch, key and text commands put real events into the window's
// event queue, so they go the way a player's do and take effect in the next
// frame; positions are window pixels from the top left.
//   screenshot FILE                    the frame last drawn, as PNG
//   pointer down|move|up X Y           the mouse (left button)
//   touch ID down|move|up X Y          a finger on the touch screen
//   window-key NAME [down|up|tap]      a key by its SDL name ("Escape", "F11", "W")
//   window-text TEXT                   typed text, for the focused input field
//   print-screen PATH [X Y Z]          where the object's position (or the point at
//                                      that offset in its own axes, scaled with it)
//                                      is seen in the window, through the camera
//                                      drawn: "PATH: at X Y, D m away" in window
//                                      pixels and metres from the camera, or
//                                      "PATH: out of view"
void registerWindowCommands(runner::ScriptRunner::CommandTable& table, WindowGame& window);

}  // namespace render
