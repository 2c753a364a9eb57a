#pragma once
// The one place that picks the OpenGL headers. Desktop builds use a 3.3 core context; a phone build
// defines CORNER_GLES and gets OpenGL ES 3.0 with the same entry points. Shaders are written once
// in the common subset and get their version/precision line from ShaderPrelude().
#if defined(CORNER_GLES)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace engine::gl {

// "#version 330 core" on the desktop, "#version 300 es" plus default precisions on phones.
inline const char* ShaderPrelude() {
#if defined(CORNER_GLES)
    return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
#else
    return "#version 330 core\n";
#endif
}

} // namespace engine::gl
