#pragma once

// Where the OpenGL versions the renderer runs on differ: OpenGL 3.3 core on
// the desktop, WebGL 2 (OpenGL ES 3.0) in the browser. The renderer keeps to
// what both have: no geometry shaders or glPolygonMode, vertex arrays and
// framebuffer objects only, and shaders that GLSL ES 3.0 accepts once their
// first lines say so (flat varyings, texture(), gl_VertexID, no implicit
// conversions). What differs is the header of the entry points, the first
// lines of every shader (kGlslHeader), glClearDepth, which ES takes as a
// float, and how to wait for the drawing (waitForGpu).
//
// On the desktop the system's GL dispatch library exports every core
// function, so the prototypes are used directly and no loader is needed;
// the dispatch works the same for GLX (X11) and EGL (offscreen) contexts.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

#include <string_view>

namespace render {

// The lines every shader starts with, before its own #defines: its language,
// and in ES the precision that desktop GLSL has without saying.
#ifdef __EMSCRIPTEN__
inline constexpr std::string_view kGlslHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr std::string_view kGlslHeader = "#version 330 core\n";
#endif

// Returns once everything drawn so far is drawn. A browser's glFinish only
// sends the drawing on its way; reading a pixel back waits for it.
inline void waitForGpu() {
#ifdef __EMSCRIPTEN__
  unsigned char pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
#else
  glFinish();
#endif
}

}  // namespace render

#ifdef __EMSCRIPTEN__
inline void glClearDepth(double depth) { glClearDepthf(static_cast<float>(depth)); }
#endif
