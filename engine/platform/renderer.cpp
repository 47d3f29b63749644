#include "engine/platform/renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/core/callbacks.h"
#include "engine/core/message_box.h"
#include "engine/platform/gl_program.h"
#include "engine/platform/system_window.h"

KCRenderer* gRenderer = nullptr;

using namespace KEZ::RenderState;

namespace {

constexpr std::uint32_t kStateAfterReset = kBlend | kCameraA;  // 0x20002
constexpr int kFilterKinds = 3;                               // point, linear, anisotropic
constexpr int kAddressKinds = 4;                              // clamp/wrap for U and V

int filterKind(std::uint32_t state) {
    const std::uint32_t filter = (state & kFilterMask) >> kFilterShift;
    if (filter <= 1) {
        return 0;
    }
    return filter == 3 ? 2 : 1;
}

int addressKind(std::uint32_t state) { return static_cast<int>((state >> 15) & 3u); }

// D3D-style clip space keeps depth in [0, w]; OpenGL wants [-w, w]: z' = 2z - w.
KS_MATRIX toGlClipSpace() {
    KS_MATRIX m = KS_MATRIX::identity();
    m.m[2][2] = 2.0f;
    m.m[3][2] = -1.0f;
    return m;
}

void fire(const KS_CALLBACK& callback) {
    if (callback.registered()) {
        callback.call();
    }
}

}  // namespace

struct KCRenderer::Device {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    KS_GL_PROGRAM mesh, points;
    bool pointsFailed = false;  // the point-sprite program would not build: never tried again
    GLuint meshArray = 0, pointArray = 0;
    GLuint vertexBuffer = 0, indexBuffer = 0, pointBuffer = 0;
    GLuint samplers[kFilterKinds][kAddressKinds] = {};
    GLuint frameBuffer = 0, colourBuffer = 0, depthBuffer = 0;
    float maxAnisotropy = 1.0f;
    // What the shaders were last told, to skip redundant uniform writes.
    bool textured = false;
    bool lit = false;
    std::uint64_t matrixGeneration = 1;
    std::uint64_t meshMatrixGeneration = 0, pointMatrixGeneration = 0;

    ~Device() {
        if (context == nullptr) {
            return;
        }
        SDL_GL_MakeCurrent(window, context);
        KEZ::destroyProgram(mesh);
        KEZ::destroyProgram(points);
        glDeleteVertexArrays(1, &meshArray);
        glDeleteVertexArrays(1, &pointArray);
        const GLuint buffers[] = {vertexBuffer, indexBuffer, pointBuffer};
        glDeleteBuffers(3, buffers);
        glDeleteSamplers(kFilterKinds * kAddressKinds, &samplers[0][0]);
        glDeleteFramebuffers(1, &frameBuffer);
        const GLuint renderBuffers[] = {colourBuffer, depthBuffer};
        glDeleteRenderbuffers(2, renderBuffers);
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
    }
};

KCRenderer::KCRenderer()
    : stagedVertices_(kVertexCapacity), stagedIndices_(kIndexCapacity) {
    gRenderer = this;
    cameraA.build(logicalWidth, logicalHeight);
    cameraB.build(logicalWidth, logicalHeight);
}

KCRenderer::~KCRenderer() {
    if (device_) {
        SDL_GL_MakeCurrent(device_->window, device_->context);
        for (auto& [key, texture] : textures_) {
            if (texture->glName != 0) {
                glDeleteTextures(1, &texture->glName);
            }
        }
        glDeleteTextures(static_cast<GLsizei>(deadTextureNames_.size()), deadTextureNames_.data());
    }
    textures_.clear();
    defaultTexture = nullptr;
    device_.reset();
    if (gRenderer == this) {
        gRenderer = nullptr;
    }
}

bool KCRenderer::hasDevice() const { return device_ != nullptr; }

// Device creation, step by step: a GL 3.3 core context with the two shader programs, the mesh
// and point buffers with their vertex layouts, the sampler objects, then the state every frame
// starts from (back buffer, default texture, camera). Each step leaves what it made in the
// device, whose destructor releases it when a later step fails.
int KCRenderer::initDevice(KCSystemWindow* window, float zNear, float zFar) {
    window_ = window;
    nearPlane = zNear;
    farPlane = zFar;
    if (window == nullptr || window->handle == nullptr || device_) {
        return device_ ? KCResult::kSuccess : KCResult::kFailure;
    }
    auto device = std::make_unique<Device>();
    if (!createContext(*device, *window)) {
        return KCResult::kFailure;
    }
    createMeshBuffers(*device);
    createPointBuffers(*device);
    createSamplers(*device);
    glEnable(GL_PROGRAM_POINT_SIZE);
    device_ = std::move(device);
    return startFromDefaults() ? KCResult::kSuccess : KCResult::kFailure;
}

bool KCRenderer::createContext(Device& device, KCSystemWindow& window) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    device.window = window.handle;
    device.context = SDL_GL_CreateContext(window.handle);
    if (device.context == nullptr) {
        return false;
    }
    if (SDL_GL_MakeCurrent(window.handle, device.context) != 0 || epoxy_gl_version() < 33 ||
        !KEZ::buildMeshProgram(device.mesh)) {
        return false;
    }
    glThread_ = std::this_thread::get_id();
    SDL_GL_SetSwapInterval(1);  // present on the vertical retrace
    return true;
}

// Mesh layout: KCVertex; the normal is not used by the shaders.
void KCRenderer::createMeshBuffers(Device& device) {
    glGenVertexArrays(1, &device.meshArray);
    glGenBuffers(1, &device.vertexBuffer);
    glGenBuffers(1, &device.indexBuffer);
    glBindVertexArray(device.meshArray);
    glBindBuffer(GL_ARRAY_BUFFER, device.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, kVertexCapacity * sizeof(KCVertex), nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, device.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, kIndexCapacity * sizeof(std::uint16_t), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(KCVertex), reinterpret_cast<void*>(offsetof(KCVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(KCVertex),
                          reinterpret_cast<void*>(offsetof(KCVertex, colour)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(KCVertex), reinterpret_cast<void*>(offsetof(KCVertex, u)));
}

// Point-sprite layout: KS_POINT_VERTEX. The mesh layout stays bound afterwards.
void KCRenderer::createPointBuffers(Device& device) {
    glGenVertexArrays(1, &device.pointArray);
    glGenBuffers(1, &device.pointBuffer);
    glBindVertexArray(device.pointArray);
    glBindBuffer(GL_ARRAY_BUFFER, device.pointBuffer);
    glBufferData(GL_ARRAY_BUFFER, kPointCapacity * sizeof(KS_POINT_VERTEX), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(KS_POINT_VERTEX),
                          reinterpret_cast<void*>(offsetof(KS_POINT_VERTEX, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(KS_POINT_VERTEX),
                          reinterpret_cast<void*>(offsetof(KS_POINT_VERTEX, size)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(KS_POINT_VERTEX),
                          reinterpret_cast<void*>(offsetof(KS_POINT_VERTEX, colour)));
    glBindVertexArray(device.meshArray);
}

// One sampler per filter kind and addressing: the state word picks one per batch.
void KCRenderer::createSamplers(Device& device) {
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &device.maxAnisotropy);
    }
    glGenSamplers(kFilterKinds * kAddressKinds, &device.samplers[0][0]);
    for (int f = 0; f < kFilterKinds; ++f) {
        for (int a = 0; a < kAddressKinds; ++a) {
            const GLuint s = device.samplers[f][a];
            const GLint filter = f == 0 ? GL_NEAREST : GL_LINEAR;
            glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
            glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_S, (a & 1) ? GL_REPEAT : GL_CLAMP_TO_EDGE);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_T, (a & 2) ? GL_REPEAT : GL_CLAMP_TO_EDGE);
            if (f == 2 && device.maxAnisotropy > 1.0f) {
                glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, device.maxAnisotropy);
            }
        }
    }
}

// 1024 x 768 windowed, the back buffer made, the default texture, camera A and its projection.
bool KCRenderer::startFromDefaults() {
    logicalWidth = backBufferWidth = 1024;
    logicalHeight = backBufferHeight = 768;
    fullscreen = keepDesktopResolution = false;
    if (reset() != KCResult::kSuccess) {
        device_.reset();
        return false;
    }
    defaultTexture = createTexture(kDefaultTextureSize, kDefaultTextureSize);
    if (defaultTexture == nullptr) {
        return false;
    }
    flush();
    activeCamera = &cameraA;
    setProjection();
    return true;
}

bool KCRenderer::createBackBuffer() {
    Device& d = *device_;
    if (d.frameBuffer == 0) {
        glGenFramebuffers(1, &d.frameBuffer);
        glGenRenderbuffers(1, &d.colourBuffer);
        glGenRenderbuffers(1, &d.depthBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, d.colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, backBufferWidth, backBufferHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, d.depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, backBufferWidth, backBufferHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, d.frameBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d.colourBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d.depthBuffer);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

int KCRenderer::reset() {
    if (!device_) {
        return KCResult::kFailure;
    }
    SDL_GL_MakeCurrent(device_->window, device_->context);
    if (!createBackBuffer()) {
        return KCResult::kFailure;
    }
    glViewport(0, 0, backBufferWidth, backBufferHeight);
    pendingVertices = 0;
    pendingIndices = 0;
    pointWritePosition_ = 0;
    currentTexture = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    device_->textured = false;
    device_->lit = false;
    for (const KS_GL_PROGRAM* program : {&device_->mesh, &device_->points}) {
        if (program->program == 0) continue;  // the point-sprite one until it is first needed
        glUseProgram(program->program);
        glUniform1i(program->textured, 0);
        glUniform1i(program->lit, 0);
    }
    glUseProgram(device_->mesh.program);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    applyState(kStateAfterReset, true);
    updateLetterbox();
    setProjection();
    fire(gApp.onDeviceReset);
    return KCResult::kSuccess;
}

void KCRenderer::setDisplayMode(std::int32_t w, std::int32_t h, bool fullscreenMode, bool keep) {
    if (w == logicalWidth && h == logicalHeight && fullscreenMode == fullscreen &&
        keep == keepDesktopResolution) {
        return;
    }
    if (w <= 0 || h <= 0) {
        return;
    }
    logicalWidth = backBufferWidth = w;
    logicalHeight = backBufferHeight = h;
    fullscreen = fullscreenMode;
    keepDesktopResolution = keep;
    if (fullscreen && keep && window_ != nullptr && window_->desktopWidth > 0 && window_->desktopHeight > 0) {
        backBufferWidth = window_->desktopWidth;
        backBufferHeight = window_->desktopHeight;
    }
    if (device_) {
        reset();
    } else {
        updateLetterbox();
        setProjection();
    }
}

void KCRenderer::updateLetterbox() {
    letterbox = KS_MATRIX::identity();
    if (!fullscreen || !keepDesktopResolution ||
        (backBufferWidth == logicalWidth && backBufferHeight == logicalHeight)) {
        return;
    }
    const float c = static_cast<float>(backBufferWidth) / static_cast<float>(logicalWidth);
    const float d = static_cast<float>(backBufferHeight) / static_cast<float>(logicalHeight);
    if (c > d) {
        letterbox.m[0][0] = d / c;  // pillar-box
    } else if (c < d) {
        letterbox.m[1][1] = c / d;  // letterbox
    }
}

void KCRenderer::setProjection() {
    // The camera sees exactly logicalHeight units at z = 0, so an aspect of exactly
    // width / height makes one logical unit one pixel across as well as down. The classic
    // (width + 1) / (height + 1) compensated Direct3D 9's half-pixel rasterisation; OpenGL
    // samples at pixel centres already, and there it stretched the picture by 1/3000 across,
    // so textured pixels drifted off their texels and blurred.
    const float aspect = static_cast<float>(logicalWidth) / static_cast<float>(logicalHeight);
    const float tanEighth = std::tan(std::numbers::pi_v<float> / 8.0f);
    const float zFar = farPlane != 0.0f
                           ? farPlane
                           : (static_cast<float>(logicalHeight + 1) * 0.5f / tanEighth) * 2.0f;
    projection =
        KS_MATRIX::perspectiveFovLH(std::numbers::pi_v<float> / 4.0f, aspect, nearPlane, zFar) * letterbox;
    cameraA.build(logicalWidth, logicalHeight);
    cameraB.build(logicalWidth, logicalHeight);
    matrixDirty_ = true;
}

// Selects a program and brings its uniforms up to date: the matrix, and whether the texture
// and the lighting apply.
//
// The matrix is the whole chain from logical pixels to OpenGL clip space: the camera's view,
// the fixed view that turns y down and looks into the screen, the projection with the
// letterbox, and the clip-space depth conversion. Row-vector matrices stored row by row read
// as column-major matrices are their transposes, which is what `uMatrix * position` needs.
void KCRenderer::useProgram(const KS_GL_PROGRAM& program) {
    Device& d = *device_;
    glUseProgram(program.program);
    glUniform1i(program.textured, d.textured ? 1 : 0);
    glUniform1i(program.lit, d.lit ? 1 : 0);
    if (matrixDirty_) {
        ++d.matrixGeneration;
        matrixDirty_ = false;
    }
    std::uint64_t& uploaded = &program == &d.mesh ? d.meshMatrixGeneration : d.pointMatrixGeneration;
    if (uploaded == d.matrixGeneration) {
        return;
    }
    static const KS_MATRIX kFixedView =
        KS_MATRIX::rotationYawPitchRoll(std::numbers::pi_v<float>, 0.0f, std::numbers::pi_v<float>);
    static const KS_MATRIX kClip = toGlClipSpace();
    const KS_MATRIX full = activeCamera->view * kFixedView * projection * kClip;
    glUniformMatrix4fv(program.matrix, 1, GL_FALSE, &full.m[0][0]);
    uploaded = d.matrixGeneration;
}

// The point-sprite program is only needed once particles are drawn: building it at start-up
// would hold back the first frame, so it is built here, on the first call (the game calls this
// after its first frame; drawing point sprites calls it too).
bool KCRenderer::preparePrograms() {
    if (!device_ || !onGlThread()) {
        return false;
    }
    Device& d = *device_;
    if (d.points.program != 0) {
        return true;
    }
    if (d.pointsFailed) {
        return false;
    }
    if (!KEZ::buildPointSpriteProgram(d.points)) {
        d.pointsFailed = true;
        return false;
    }
    glUseProgram(d.points.program);
    glUniform1i(d.points.textured, 0);
    glUniform1i(d.points.lit, 0);
    d.pointMatrixGeneration = 0;
    glUseProgram(d.mesh.program);
    d.meshMatrixGeneration = 0;  // the mesh program is current again: make it take its uniforms
    return true;
}

int KCRenderer::beginFrame() {
    if (frameOpen || !device_) {
        return KCResult::kFailure;
    }
    SDL_GL_MakeCurrent(device_->window, device_->context);
    uploadPending();
    glBindFramebuffer(GL_FRAMEBUFFER, device_->frameBuffer);
    glViewport(0, 0, backBufferWidth, backBufferHeight);
    glClearColor(static_cast<float>((clearColor >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((clearColor >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(clearColor & 0xFF) / 255.0f,
                 static_cast<float>((clearColor >> 24) & 0xFF) / 255.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    frameOpen = true;
    drawCalls = 0;
    batches = 0;
    stateChanges = 0;
    return KCResult::kSuccess;
}

int KCRenderer::endFrame() {
    if (!frameOpen) {
        return KCResult::kFailure;
    }
    if (pendingVertices > 0) {
        flush();
    }
    Device& d = *device_;
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(d.window, &drawableWidth, &drawableHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool sameSize = drawableWidth == backBufferWidth && drawableHeight == backBufferHeight;
    if (sameSize) {
        glBlitFramebuffer(0, 0, backBufferWidth, backBufferHeight, 0, 0, drawableWidth, drawableHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        // Whatever size the window really has, the picture keeps its aspect with black bars,
        // exactly where the window maps the pointer (fitInto serves both).
        const KS_LETTERBOX fit = fitInto(backBufferWidth, backBufferHeight, drawableWidth, drawableHeight);
        const auto x0 = static_cast<GLint>(std::lround(fit.offsetX));
        const auto y0 = static_cast<GLint>(std::lround(fit.offsetY));
        const auto x1 = static_cast<GLint>(std::lround(fit.offsetX + static_cast<float>(backBufferWidth) * fit.scale));
        const auto y1 = static_cast<GLint>(std::lround(fit.offsetY + static_cast<float>(backBufferHeight) * fit.scale));
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBlitFramebuffer(0, 0, backBufferWidth, backBufferHeight, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    SDL_GL_SwapWindow(d.window);
    glBindFramebuffer(GL_FRAMEBUFFER, d.frameBuffer);
    frameOpen = false;
    return KCResult::kNothing;
}

void KCRenderer::finish() {
    if (device_) glFinish();
}

void KCRenderer::bindTexture(KCTexture* texture, std::uint32_t state) {
    currentTexture = texture;
    if (!device_) {
        return;
    }
    const bool textured = (state & kTextured) != 0 && texture != nullptr;
    if (textured && texture->glName == 0) {
        std::lock_guard<std::mutex> lock(texturesLock_);
        uploadLocked(*texture);
    }
    glBindTexture(GL_TEXTURE_2D, textured ? texture->glName : 0);
    device_->textured = textured;
}

void KCRenderer::applyState(std::uint32_t state, bool force) {
    ++stateChanges;
    const std::uint32_t changed = force ? 0xFFFFFFFFu : (state ^ currentState);
    if (device_) {
        if (changed & (kOpaque | kBlend | kAdditive)) {
            if ((state & kOpaque) == 0 && (state & kBlend) != 0) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
            }
            glBlendFunc(GL_SRC_ALPHA, (state & kAdditive) ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        if (changed & kDepthTest) {
            if (state & kDepthTest) {
                glEnable(GL_DEPTH_TEST);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
        }
        device_->lit = (state & kLighting) != 0;
        // Filtering and addressing are one sampler object, re-bound on every application.
        glBindSampler(0, device_->samplers[filterKind(state)][addressKind(state)]);
        if (state & kAntialias) {
            glEnable(GL_MULTISAMPLE);
            glEnable(GL_LINE_SMOOTH);
        } else {
            glDisable(GL_MULTISAMPLE);
            glDisable(GL_LINE_SMOOTH);
        }
    }
    if (changed & kCameraA) {
        activeCamera = (state & kCameraA) ? &cameraA : &cameraB;
        matrixDirty_ = true;
    }
    currentState = state;
}

void KCRenderer::submit(const KCVertex* vertices, KCTexture* texture, std::uint32_t state, int vertexCount,
                        const std::uint16_t* indices, int indexCount) {
    ++drawCalls;
    // A mesh that cannot fit even an empty buffer, or whose indices point outside it, would
    // draw garbage; it is dropped.
    if (vertices == nullptr || vertexCount <= 0 || vertexCount > kVertexCapacity || indexCount < 0 ||
        indexCount > kIndexCapacity || (indexCount > 0 && indices == nullptr)) {
        return;
    }
    const bool stateDiffers = ((state ^ currentState) & kBatchBits) != 0;
    if (stateDiffers || texture != currentTexture || pendingVertices + vertexCount > kVertexCapacity ||
        pendingIndices + indexCount > kIndexCapacity) {
        flush();
        bindTexture(texture, state);
        if (stateDiffers) {
            applyState(state, false);
        }
    }
    // Indices are checked while they are rebased; a mesh with one outside itself leaves the
    // pending counts untouched, so what was written is simply overwritten later.
    std::uint16_t* outIndices = stagedIndices_.data() + pendingIndices;
    const auto base = static_cast<std::uint16_t>(pendingVertices);
    std::uint16_t highest = 0;
    for (int j = 0; j < indexCount; ++j) {
        highest = std::max(highest, indices[j]);
        outIndices[j] = static_cast<std::uint16_t>(indices[j] + base);
    }
    if (indexCount > 0 && highest >= vertexCount) {
        return;
    }
    KCVertex* out = stagedVertices_.data() + pendingVertices;
    std::memcpy(out, vertices, static_cast<std::size_t>(vertexCount) * sizeof(KCVertex));
    if (!world.isIdentity()) {
        for (int k = 0; k < vertexCount; ++k) {
            world.transformPoint(out[k].x, out[k].y, out[k].z);
        }
    }
    pendingIndices += indexCount;
    pendingVertices += vertexCount;
}

void KCRenderer::flush() {
    if (pendingVertices == 0) {
        return;
    }
    ++batches;
    const int count = pendingIndices > 0 ? pendingIndices : pendingVertices;
    GLenum mode = GL_TRIANGLES;
    int elements = 0;
    switch ((currentState & kPrimitiveMask) >> kPrimitiveShift) {
        case 0: mode = GL_POINTS, elements = count; break;
        case 1: mode = GL_LINES, elements = count / 2 * 2; break;
        case 2: mode = GL_TRIANGLES, elements = count / 3 * 3; break;
        default: break;  // point sprites go through drawPointSprites; nothing to draw here
    }
    if (device_ && elements > 0) {
        Device& d = *device_;
        useProgram(d.mesh);
        glBindVertexArray(d.meshArray);
        // The batch is staged on the CPU and handed over whole: re-specifying the store with
        // just this batch's bytes lets the driver use fresh memory instead of waiting for the
        // previous draw, the effect of a discarding lock, without copying unused capacity.
        glBindBuffer(GL_ARRAY_BUFFER, d.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pendingVertices) * sizeof(KCVertex),
                     stagedVertices_.data(), GL_STREAM_DRAW);
        if (pendingIndices > 0) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pendingIndices) * sizeof(std::uint16_t),
                         stagedIndices_.data(), GL_STREAM_DRAW);
            glDrawElements(mode, elements, GL_UNSIGNED_SHORT, nullptr);
        } else {
            glDrawArrays(mode, 0, elements);
        }
    }
    pendingVertices = 0;
    pendingIndices = 0;
}

void KCRenderer::drawPointSprites(const KS_POINT_VERTEX* points, int count, KCTexture* texture,
                                  std::uint32_t state) {
    flush();
    if (((state ^ currentState) & kBatchBits) != 0) {
        applyState(state, false);
    }
    bindTexture(texture, state);
    if (!device_ || points == nullptr || count <= 0) {
        return;
    }
    if (!preparePrograms()) {
        return;
    }
    Device& d = *device_;
    useProgram(d.points);
    glBindVertexArray(d.pointArray);
    glBindBuffer(GL_ARRAY_BUFFER, d.pointBuffer);
    const bool transform = !world.isIdentity();
    KS_POINT_VERTEX chunk[kPointChunk];
    for (int done = 0; done < count; done += kPointChunk) {
        if (pointWritePosition_ >= kPointCapacity) {
            pointWritePosition_ = 0;
        }
        const int n = std::min(kPointChunk, count - done);
        std::memcpy(chunk, points + done, static_cast<std::size_t>(n) * sizeof(KS_POINT_VERTEX));
        if (transform) {
            for (int k = 0; k < n; ++k) {
                world.transformPoint(chunk[k].x, chunk[k].y, chunk[k].z);
            }
        }
        if (pointWritePosition_ == 0) {
            glBufferData(GL_ARRAY_BUFFER, kPointCapacity * sizeof(KS_POINT_VERTEX), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(pointWritePosition_) * sizeof(KS_POINT_VERTEX),
                        static_cast<GLsizeiptr>(n) * sizeof(KS_POINT_VERTEX), chunk);
        glDrawArrays(GL_POINTS, pointWritePosition_, n);
        ++batches;
        pointWritePosition_ += kPointChunk;
    }
    glBindVertexArray(d.meshArray);
    glUseProgram(d.mesh.program);
}

// ---- Textures -----------------------------------------------------------------------------------

// Called with texturesLock_ held: a texture is only ever deleted, and its GL name only written,
// under that lock, so the loader thread cannot release what is being uploaded.
void KCRenderer::uploadLocked(KCTexture& texture) {
    if (!device_ || !onGlThread()) {
        return;
    }
    std::vector<std::uint8_t> pixels;
    pixels.swap(texture.pending);
    if (texture.glName == 0) {
        glGenTextures(1, &texture.glName);
        glBindTexture(GL_TEXTURE_2D, texture.glName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.empty() ? nullptr : pixels.data());
    } else if (!pixels.empty()) {
        glBindTexture(GL_TEXTURE_2D, texture.glName);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data());
    }
    // Leave the batch's binding as it was.
    glBindTexture(GL_TEXTURE_2D, device_->textured && currentTexture ? currentTexture->glName : 0);
}

void KCRenderer::uploadPending() {
    // The uploads happen under the lock too: a texture gathered here and released by the
    // loader thread before its upload would otherwise be uploaded after it was deleted.
    std::lock_guard<std::mutex> lock(texturesLock_);
    if (!deadTextureNames_.empty()) {
        glDeleteTextures(static_cast<GLsizei>(deadTextureNames_.size()), deadTextureNames_.data());
        deadTextureNames_.clear();
    }
    for (auto& [key, texture] : textures_) {
        if (texture->glName == 0 || !texture->pending.empty()) {
            uploadLocked(*texture);
        }
    }
}

KCTexture* KCRenderer::adoptTexture(KS_IMAGE&& image) {
    auto texture = std::make_unique<KCTexture>();
    texture->width = image.width;
    texture->height = image.height;
    texture->pending = std::move(image.rgba);
    KCTexture* raw = texture.get();
    std::lock_guard<std::mutex> lock(texturesLock_);
    textures_.emplace(raw, std::move(texture));
    if (onGlThread()) {
        uploadLocked(*raw);
    }
    return raw;
}

KCTexture* KCRenderer::createTexture(std::int32_t w, std::int32_t h) {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
        return nullptr;
    }
    KS_IMAGE blank;
    blank.width = w;
    blank.height = h;
    blank.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    return adoptTexture(std::move(blank));
}

bool KCRenderer::writeTexture(KCTexture* texture, const std::uint8_t* rgba) {
    if (texture == nullptr || rgba == nullptr) {
        return false;
    }
    if (texture == currentTexture && onGlThread()) {
        flush();  // the open batch was drawn with the old pixels
    }
    std::lock_guard<std::mutex> lock(texturesLock_);
    if (textures_.find(texture) == textures_.end()) {
        return false;
    }
    texture->pending.assign(rgba, rgba + static_cast<std::size_t>(texture->width) *
                                             static_cast<std::size_t>(texture->height) * 4);
    if (onGlThread() && texture->glName != 0) {
        uploadLocked(*texture);
    }
    return true;
}

KCTexture* KCRenderer::fallbackTexture() {
    if (defaultTexture == nullptr) {
        KEZ::showMessageBox("error", "defaultTexture not exist!!!");
    }
    return defaultTexture;
}

KCTexture* KCRenderer::textureFromMemory(const void* bytes, std::size_t size) {
    KS_IMAGE image;
    if (!KEZ::decodeImage(bytes, size, image)) {
        return fallbackTexture();
    }
    return adoptTexture(std::move(image));
}

KCTexture* KCRenderer::textureFromFile(const std::string& path) {
    KS_IMAGE image;
    if (!KEZ::decodeImageFile(path.c_str(), image)) {
        return fallbackTexture();
    }
    return adoptTexture(std::move(image));
}

bool KCRenderer::releaseTexture(KCTexture* texture) {
    if (texture == nullptr || texture == defaultTexture) {
        return false;
    }
    if (texture == currentTexture && onGlThread()) {
        flush();
        currentTexture = nullptr;
    }
    std::lock_guard<std::mutex> lock(texturesLock_);
    auto found = textures_.find(texture);
    if (found == textures_.end()) {
        return false;
    }
    if (texture->glName != 0) {
        if (device_ && onGlThread()) {
            glDeleteTextures(1, &texture->glName);
        } else {
            deadTextureNames_.push_back(texture->glName);
        }
    }
    textures_.erase(found);
    return true;
}

std::size_t KCRenderer::textureCount() const {
    std::lock_guard<std::mutex> lock(texturesLock_);
    return textures_.size();
}

// ---- Screenshots --------------------------------------------------------------------------------

bool KCRenderer::readBackBuffer(std::vector<std::uint8_t>& rgba, std::int32_t& w, std::int32_t& h) {
    if (!device_ || !onGlThread()) {
        return false;
    }
    flush();
    w = backBufferWidth;
    h = backBufferHeight;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(h));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, device_->frameBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    for (std::int32_t y = 0; y < h; ++y) {
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(h - 1 - y) * row, row);
    }
    // The screen has no alpha channel; what blending left there is not part of the picture.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 255;
    }
    return true;
}

bool KCRenderer::saveScreenshot(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    std::int32_t w = 0, h = 0;
    return readBackBuffer(rgba, w, h) && KEZ::writePng(path.c_str(), w, h, rgba.data());
}

std::uint32_t KCRenderer::toARGB(const KS_COLORf& colour) {
    auto channel = [](float c) -> std::uint32_t {
        if (c >= 1.0f) {
            return 255;
        }
        if (!(c > 0.0f)) {
            return 0;  // also NaN
        }
        return static_cast<std::uint32_t>(c * 255.0f + 0.5f);
    };
    return channel(colour.a) << 24 | channel(colour.r) << 16 | channel(colour.g) << 8 | channel(colour.b);
}
