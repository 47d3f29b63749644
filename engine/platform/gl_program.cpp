/*
 * Compiles and links the renderer's two GLSL 330 programs. Each pairs its own vertex source with
 * one shared fragment body, and a header before that body switches the texture lookup to
 * gl_PointCoord for point sprites. Compile failures and link failures are printed to stderr. On
 * success the uniform locations are stored in KS_GL_PROGRAM, and the sampler is pointed at texture
 * unit 0.
 */
#include "engine/platform/gl_program.h"

#include <cstdio>

namespace KEZ {
namespace {

// Colours arrive as the ARGB word read with GL_BGRA, so they are already (r, g, b, a).
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aTexCoord;
uniform mat4 uMatrix;
out vec4 vColour;
out vec2 vTexCoord;
void main() {
    gl_Position = uMatrix * vec4(aPosition, 1.0);
    gl_PointSize = 1.0;
    vColour = aColour;
    vTexCoord = aTexCoord;
}
)";

// The per-point size sits at attribute 1 and the colour at 2. The texture coordinate is left at
// zero because the point-sprite fragment shader reads gl_PointCoord instead.
constexpr const char* kPointVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uMatrix;
out vec4 vColour;
out vec2 vTexCoord;
void main() {
    gl_Position = uMatrix * vec4(aPosition, 1.0);
    gl_PointSize = aSize;
    vColour = aColour;
    vTexCoord = vec2(0.0);
}
)";

// One fragment shader for both programs; point sprites take their texture coordinates from
// the rasterised point instead of the vertices.
constexpr const char* kFragmentBody = R"(
in vec4 vColour;
in vec2 vTexCoord;
uniform sampler2D uTexture;
uniform int uTextured;
uniform int uLit;
out vec4 fragColour;
void main() {
    vec4 colour = vColour;
    if (uLit != 0) {
        colour.rgb = vec3(0.0);
    }
    if (uTextured != 0) {
#ifdef POINT_SPRITE
        colour *= texture(uTexture, gl_PointCoord);
#else
        colour *= texture(uTexture, vTexCoord);
#endif
    }
    fragColour = colour;
}
)";
// The body has no #version line and #version must come first, so each fragment header supplies it.
// The point-sprite define therefore goes after it.
constexpr const char* kMeshFragmentHeader = "#version 330 core\n";
constexpr const char* kPointFragmentHeader = "#version 330 core\n#define POINT_SPRITE\n";

// The two parts are compiled as one concatenated source. The result is 0 when compiling fails, and
// the failed shader is deleted before returning.
GLuint compile(GLenum kind, const char* header, const char* source) {
    GLuint shader = glCreateShader(kind);
    const char* parts[2] = {header, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "renderer: shader does not compile: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool build(const char* vertexSource, const char* fragmentHeader, KS_GL_PROGRAM& out) {
    // The vertex sources start with their own #version, so they get an empty header.
    GLuint vertex = compile(GL_VERTEX_SHADER, "", vertexSource);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentHeader, kFragmentBody);
    if (vertex == 0 || fragment == 0) {
        // Deleting name 0 is ignored by OpenGL, so both calls are fine when only one shader
        // failed.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Once they are attached and linked, deleting the shaders only flags them; OpenGL frees them
    // together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "renderer: shader program does not link: %s\n", log);
        glDeleteProgram(program);
        return false;
    }
    // `out` is written only after a successful link. On any failure it keeps whatever it held.
    out.program = program;
    out.matrix = glGetUniformLocation(program, "uMatrix");
    out.textured = glGetUniformLocation(program, "uTextured");
    out.lit = glGetUniformLocation(program, "uLit");
    out.sampler = glGetUniformLocation(program, "uTexture");
    // glUniform1i sets the uniform of the current program, so the program is bound first. It stays
    // bound after this returns.
    glUseProgram(program);
    glUniform1i(out.sampler, 0);
    return true;
}

}  // namespace

bool buildMeshProgram(KS_GL_PROGRAM& out) { return build(kMeshVertex, kMeshFragmentHeader, out); }

bool buildPointSpriteProgram(KS_GL_PROGRAM& out) { return build(kPointVertex, kPointFragmentHeader, out); }

// The struct is reset to its defaults, so a second call finds program 0 and deletes nothing.
void destroyProgram(KS_GL_PROGRAM& program) {
    if (program.program != 0) {
        glDeleteProgram(program.program);
    }
    program = KS_GL_PROGRAM{};
}

}  // namespace KEZ
