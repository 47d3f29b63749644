// The two shader programs the renderer draws with: meshes (points, lines and triangles with
// KCVertex) and point sprites (KS_POINT_VERTEX, sized and textured per point).
#pragma once

#include <epoxy/gl.h>

struct KS_GL_PROGRAM {
    GLuint program = 0;
    GLint matrix = -1;    // uniform mat4: camera, projection and clip-space conversion
    GLint textured = -1;  // uniform int: multiply by the bound texture
    GLint lit = -1;       // uniform int: lighting with no lights (colour becomes black)
    GLint sampler = -1;
};

namespace KEZ {
// Compiles and links; false (and nothing created) on failure, with the log on stderr.
bool buildMeshProgram(KS_GL_PROGRAM& out);
bool buildPointSpriteProgram(KS_GL_PROGRAM& out);
void destroyProgram(KS_GL_PROGRAM& program);
}  // namespace KEZ
