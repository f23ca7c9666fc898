// The one place that picks the GL headers: OpenGL 3.3 core through epoxy on
// the desktop, OpenGL ES 3.0 (WebGL2) in the browser. The renderer keeps to
// the calls both have.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define LOGJAM_GLES 1
#else
#include <epoxy/gl.h>
#define LOGJAM_GLES 0
#endif

namespace platform::gl {

// The first lines of every shader stage: the language version, and on
// OpenGL ES the default precisions it requires.
const char* ShaderPreamble();

}  // namespace platform::gl
