// The renderer: textured, coloured meshes in logical pixels, batched by texture and
// render-state word into one dynamic vertex buffer and one index buffer over OpenGL 3.3 core.
//
// A perspective camera makes the z = 0 plane the logical screen (origin top-left, y down, one
// unit per logical pixel), so 2-D drawing is pixel-exact while objects may still have depth.
// Drawing goes into an off-screen back buffer of `backBufferWidth` x `backBufferHeight`; the
// end of a frame stretches it onto the window. In full screen with `keepDesktopResolution` the
// back buffer has the desktop's size and the logical screen is letterboxed onto it.
//
// Render-state word bits: 0 opaque (blending off); 1 alpha blending; 2 additive; 4-7 filter
// (0/1 point, 2 linear, 3 anisotropic); 9 depth test; 10 textured; 11 lighting; 12-14
// primitive (0 points, 1 lines, 2 triangles, 3 point sprites); 15-16 addressing U/V wrap;
// 17 camera A (else B); 18 multisample and line antialiasing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/camera.h"
#include "engine/platform/color.h"
#include "engine/platform/matrix.h"
#include "engine/platform/texture.h"

class KCSystemWindow;
struct KS_GL_PROGRAM;

// 36 bytes: position, normal, ARGB colour, texture coordinates.
struct KCVertex {
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t colour;
    float u, v;
};
static_assert(sizeof(KCVertex) == 36);

// 20 bytes: position, point size in back-buffer pixels, ARGB colour.
struct KS_POINT_VERTEX {
    float x, y, z;
    float size;
    std::uint32_t colour;
};
static_assert(sizeof(KS_POINT_VERTEX) == 20);

namespace KEZ {
namespace RenderState {
constexpr std::uint32_t kOpaque = 1u << 0;
constexpr std::uint32_t kBlend = 1u << 1;
constexpr std::uint32_t kAdditive = 1u << 2;
constexpr std::uint32_t kFilterShift = 4;
constexpr std::uint32_t kFilterMask = 0xFu << kFilterShift;
constexpr std::uint32_t kDepthTest = 1u << 9;
constexpr std::uint32_t kTextured = 1u << 10;
constexpr std::uint32_t kLighting = 1u << 11;
constexpr std::uint32_t kPrimitiveShift = 12;
constexpr std::uint32_t kPrimitiveMask = 0x7u << kPrimitiveShift;
constexpr std::uint32_t kPoints = 0u << kPrimitiveShift;
constexpr std::uint32_t kLines = 1u << kPrimitiveShift;
constexpr std::uint32_t kTriangles = 2u << kPrimitiveShift;
constexpr std::uint32_t kPointSprites = 3u << kPrimitiveShift;
constexpr std::uint32_t kWrapU = 1u << 15;
constexpr std::uint32_t kWrapV = 1u << 16;
constexpr std::uint32_t kCameraA = 1u << 17;
constexpr std::uint32_t kAntialias = 1u << 18;
// Bits that decide whether a submission continues the open batch (bit 18 alone does not).
constexpr std::uint32_t kBatchBits = 0x3FFFF;
}  // namespace RenderState
}  // namespace KEZ

class KCRenderer {
public:
    static constexpr int kVertexCapacity = 8192;
    static constexpr int kIndexCapacity = kVertexCapacity * 3;
    static constexpr int kPointCapacity = 4096;
    static constexpr int kPointChunk = 512;
    static constexpr int kDefaultTextureSize = 16;

    // Per-frame statistics, zeroed by beginFrame.
    std::uint32_t drawCalls = 0;     // submissions
    std::uint32_t batches = 0;       // draws issued
    std::uint32_t stateChanges = 0;  // render-state applications

    std::uint32_t currentState = 0;
    KCTexture* currentTexture = nullptr;
    const int vertexCapacity = kVertexCapacity;
    const int pointCapacity = kPointCapacity;
    KCTexture* defaultTexture = nullptr;
    bool frameOpen = false;
    std::uint32_t clearColor = 0xFF444444;
    float nearPlane = 0.1f;
    float farPlane = 0.0f;

    // Applied on the CPU to every submitted vertex position (row vector times matrix).
    KS_MATRIX world = KS_MATRIX::identity();
    KS_MATRIX projection = KS_MATRIX::identity();
    KS_MATRIX letterbox = KS_MATRIX::identity();
    KCCamera cameraA, cameraB;
    KCCamera* activeCamera = &cameraA;

    int pendingVertices = 0;
    int pendingIndices = 0;

    bool fullscreen = false;
    bool keepDesktopResolution = false;
    std::int32_t logicalWidth = 1024, logicalHeight = 768;
    std::int32_t backBufferWidth = 1024, backBufferHeight = 768;

    KCRenderer();
    ~KCRenderer();
    KCRenderer(const KCRenderer&) = delete;
    KCRenderer& operator=(const KCRenderer&) = delete;

    // Creates the OpenGL context for the window, the buffers, the shaders and the default
    // texture. 1 on success, -1 when there is no window or no usable OpenGL 3.3 context.
    int initDevice(KCSystemWindow* window, float zNear = 0.1f, float zFar = 0.0f);
    bool hasDevice() const;

    void setDisplayMode(std::int32_t w, std::int32_t h, bool fullscreenMode, bool keep);
    // Recreates the back buffer and the dynamic buffers and resets every device state.
    int reset();

    // 1 drawing allowed; -1 a frame is already open or there is no device.
    int beginFrame();
    // Flushes, stretches the back buffer onto the window and presents: 0, or -1 when no
    // frame is open.
    int endFrame();
    // Waits until every command given so far, the last present included, is carried out: a
    // presented frame has then reached the window (start-up timings measure that).
    void finish();

    // Adds a mesh to the open batch, flushing first when the texture or the state word
    // changes or the buffers would overflow. Indices are relative to `vertices`.
    void submit(const KCVertex* vertices, KCTexture* texture, std::uint32_t state, int vertexCount,
                const std::uint16_t* indices, int indexCount);
    void flush();

    // Builds the shader programs that are made on first use; false when one cannot be built.
    bool preparePrograms();
    // The point-sprite path (particles): flushes the open batch, applies `state`, and draws
    // the points through the point buffer in chunks of 512, positions transformed by `world`.
    void drawPointSprites(const KS_POINT_VERTEX* points, int count, KCTexture* texture,
                          std::uint32_t state);

    // An empty (transparent) texture; none when the size is not usable.
    KCTexture* createTexture(std::int32_t w, std::int32_t h);
    // Replaces the pixels of a texture with w x h RGBA bytes (top row first).
    bool writeTexture(KCTexture* texture, const std::uint8_t* rgba);
    // Decoded images; `defaultTexture` when the image cannot be decoded (and a message box
    // when even that is missing).
    KCTexture* textureFromMemory(const void* bytes, std::size_t size);
    KCTexture* textureFromFile(const std::string& path);
    // False for none, for the default texture and for textures this renderer does not own.
    bool releaseTexture(KCTexture* texture);
    std::size_t textureCount() const;

    // Reads the back buffer (what the last frame drew) as RGBA bytes, top row first, alpha
    // forced opaque as on a screen.
    bool readBackBuffer(std::vector<std::uint8_t>& rgba, std::int32_t& w, std::int32_t& h);
    bool saveScreenshot(const std::string& path);

    // Rebuilds the projection (and both cameras) for the current logical size.
    void setProjection();

    static std::uint32_t toARGB(const KS_COLORf& colour);

private:
    struct Device;
    std::unique_ptr<Device> device_;
    KCSystemWindow* window_ = nullptr;
    std::thread::id glThread_;

    mutable std::mutex texturesLock_;
    std::map<KCTexture*, std::unique_ptr<KCTexture>> textures_;
    std::vector<std::uint32_t> deadTextureNames_;  // released off the main thread

    std::vector<KCVertex> stagedVertices_;
    std::vector<std::uint16_t> stagedIndices_;
    int pointWritePosition_ = 0;
    bool matrixDirty_ = true;

    bool onGlThread() const { return std::this_thread::get_id() == glThread_; }
    bool createContext(Device& device, KCSystemWindow& window);
    void createMeshBuffers(Device& device);
    void createPointBuffers(Device& device);
    void createSamplers(Device& device);
    bool startFromDefaults();
    KCTexture* adoptTexture(KS_IMAGE&& image);
    KCTexture* fallbackTexture();
    void uploadPending();
    void uploadLocked(KCTexture& texture);
    void bindTexture(KCTexture* texture, std::uint32_t state);
    void applyState(std::uint32_t state, bool force);
    void useProgram(const KS_GL_PROGRAM& program);
    void updateLetterbox();
    bool createBackBuffer();
};

// The engine's renderer while one exists (set by the constructor), else null.
extern KCRenderer* gRenderer;
