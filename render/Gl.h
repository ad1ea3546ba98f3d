#pragma once

// Where the OpenGL versions the renderer runs on differ: the entry points
// and the first lines of every shader. Desktop builds use OpenGL 3.3 core.
// The renderer keeps to what OpenGL ES 3.0 (WebGL 2) also has: no geometry
// shaders or glPolygonMode, vertex arrays and framebuffer objects only, and
// shaders that GLSL ES 3.0 accepts once their first lines say so (flat
// varyings, texture(), gl_VertexID, no implicit conversions), so that a build
// for it starts from this file.
//
// The system's GL dispatch library exports every core function, so the
// prototypes are used directly and no loader is needed; the dispatch works
// the same for GLX (X11) and EGL (offscreen) contexts.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#include <string_view>

namespace render {

// The lines every shader starts with, before its own #defines.
inline constexpr std::string_view kGlslHeader = "#version 330 core\n";

}  // namespace render
