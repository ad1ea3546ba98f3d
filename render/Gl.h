#pragma once

// OpenGL 3.3 core entry points. The system's GL dispatch library exports every
// core function, so the prototypes are used directly and no loader is needed;
// the dispatch works the same for GLX (X11) and EGL (offscreen) contexts.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
