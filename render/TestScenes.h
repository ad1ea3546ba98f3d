#pragma once

#include "platform/core/Engine.h"

namespace render {

// The window's own scenes for checking and measuring the drawing, loadable
// in the windowed game by name (--start-scene, load-scene):
//  - "RenderTest": a test card with every kind of shape, a textured water
//    surface, snow, a cable, sky and fog seen through a camera, and an
//    interface of a button (pressing it shows the "Pressed" panel), a
//    "Pause" button (it shows the "Paused" panel), a disabled button, a slider, a toggle, an input field and icons.
//  - "RenderBench": a busy scene for frame times: 500 boxes, 2000 snow
//    flakes, water, a cable and 50 labelled panels.
inline constexpr const char* kRenderTestScene = "RenderTest";
inline constexpr const char* kRenderBenchScene = "RenderBench";

void registerTestScenes(eng::Engine& engine);

}  // namespace render
