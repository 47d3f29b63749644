#include "engine/platform/system_window.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cmath>

#include "engine/core/callbacks.h"
#include "engine/platform/input.h"
#include "engine/platform/key_codes.h"

KCSystemWindow* gSystemWindow = nullptr;

namespace {

void fire(const KS_CALLBACK& callback) {
    if (callback.registered()) {
        callback.call();
    }
}

// The window icon, drawn here so the program needs no file to show it: a small nonogram (ink
// cells on paper) with a teal frame, in the game's palette.
SDL_Surface* makeIcon() {
    constexpr int kSize = 32;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) {
        return nullptr;
    }
    constexpr std::uint32_t kPaper = 0xFFF6F1E7, kInk = 0xFF2B3440, kTeal = 0xFF2F8F83;
    // A heart on a 5 x 5 grid.
    constexpr std::array<const char*, 5> kPicture{"#.#.#", "#####", "#####", ".###.", "..#.."};
    auto* pixels = static_cast<std::uint32_t*>(icon->pixels);
    const int pitch = icon->pitch / 4;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            std::uint32_t colour = kPaper;
            if (x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2) {
                colour = kTeal;
            } else {
                const int cx = (x - 3) / 5, cy = (y - 3) / 5;
                const bool inCell = x >= 3 && y >= 3 && cx < 5 && cy < 5 && (x - 3) % 5 != 4 &&
                                    (y - 3) % 5 != 4;
                if (inCell && kPicture[static_cast<std::size_t>(cy)][cx] == '#') {
                    colour = kInk;
                }
            }
            pixels[y * pitch + x] = colour;
        }
    }
    return icon;
}

}  // namespace

// SDL's video subsystem and the OpenGL library are started once and stay loaded until the
// process ends. Windows may come and go (tests, display changes), and reloading Mesa's drivers
// for each gains nothing; drivers unloaded mid-process also leave their allocations without a
// module name, which leak checkers then blame on us.
// SDL would turn SIGINT and SIGTERM into a quit event that only a program pumping events and
// honouring close requests notices; tools do neither and would ignore both. Without SDL's
// handlers a signal keeps its usual effect, and the game installs its own that end the loop.
bool startVideo() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    static const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    return started;
}

KCSystemWindow::KCSystemWindow(std::int32_t w, std::int32_t h) : width(w), height(h) {
    gSystemWindow = this;
    videoReady_ = startVideo();
    SDL_DisplayMode mode{};
    if (videoReady_ && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        desktopWidth = mode.w;
        desktopHeight = mode.h;
    } else {
        desktopWidth = w;
        desktopHeight = h;
    }
}

KCSystemWindow::~KCSystemWindow() {
    if (handle != nullptr) {
        SDL_DestroyWindow(handle);
        handle = nullptr;
    }
    if (gSystemWindow == this) {
        gSystemWindow = nullptr;
    }
}

int KCSystemWindow::createWindow(const std::string& title) {
    if (!videoReady_ || handle != nullptr) {
        return 1;
    }
    handle = SDL_CreateWindow(title.c_str(), 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (handle == nullptr) {
        return 1;
    }
    if (SDL_Surface* icon = makeIcon()) {
        SDL_SetWindowIcon(handle, icon);
        SDL_FreeSurface(icon);
    }
    // Force the placement to be applied even when the values equal the defaults.
    const bool fs = fullscreen, keep = keepDesktopResolution;
    setDisplayMode(width, height, fs, keep);
    SDL_ShowWindow(handle);
    return 1;
}

void KCSystemWindow::applyWindowedStyle() {
    SDL_SetWindowBordered(handle, hasCaption ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(handle, resizable ? SDL_TRUE : SDL_FALSE);
}

void KCSystemWindow::setDisplayMode(std::int32_t w, std::int32_t h, bool fullscreenMode, bool keep) {
    width = w;
    height = h;
    fullscreen = fullscreenMode;
    keepDesktopResolution = keep;
    if (handle != nullptr) {
        if (fullscreen) {
            // Full screen is a request to the window manager; without one nobody moves or
            // sizes the window, and SDL would still take it for desktop-sized (the picture
            // drawn for the desktop, shown through a smaller window). So the window is made
            // a borderless one covering the desktop first, which holds in both cases.
            SDL_SetWindowBordered(handle, SDL_FALSE);
            SDL_SetWindowPosition(handle, 0, 0);
            SDL_SetWindowSize(handle, desktopWidth, desktopHeight);
            SDL_SetWindowFullscreen(handle, SDL_WINDOW_FULLSCREEN_DESKTOP);
            SDL_SetWindowAlwaysOnTop(handle, SDL_TRUE);
        } else {
            SDL_SetWindowFullscreen(handle, 0);
            SDL_SetWindowAlwaysOnTop(handle, SDL_FALSE);
            applyWindowedStyle();
            SDL_SetWindowSize(handle, w, h);
            // SDL sizes are client sizes; centre that.
            SDL_SetWindowPosition(handle, desktopWidth / 2 - w / 2, desktopHeight / 2 - h / 2);
        }
    }
    updateLetterbox();
}

KS_LETTERBOX fitInto(std::int32_t w, std::int32_t h, std::int32_t areaW, std::int32_t areaH) {
    KS_LETTERBOX fit;
    if (w <= 0 || h <= 0 || areaW <= 0 || areaH <= 0) return fit;
    const float sx = static_cast<float>(areaW) / static_cast<float>(w);
    const float sy = static_cast<float>(areaH) / static_cast<float>(h);
    fit.scale = sx < sy ? sx : sy;
    fit.offsetX = (static_cast<float>(areaW) - static_cast<float>(w) * fit.scale) * 0.5f;
    fit.offsetY = (static_cast<float>(areaH) - static_cast<float>(h) * fit.scale) * 0.5f;
    return fit;
}

void KCSystemWindow::updateLetterbox() {
    std::int32_t areaW = width, areaH = height;
    if (fullscreen && keepDesktopResolution) {
        areaW = desktopWidth;
        areaH = desktopHeight;
    } else if (handle != nullptr) {
        SDL_GetWindowSize(handle, &areaW, &areaH);
    }
    const KS_LETTERBOX fit = fitInto(width, height, areaW, areaH);
    scale = fit.scale;
    offsetX = fit.offsetX;
    offsetY = fit.offsetY;
}

void KCSystemWindow::toLogical(std::int32_t windowX, std::int32_t windowY, std::int32_t& x,
                               std::int32_t& y) const {
    x = static_cast<std::int32_t>(std::floor((static_cast<float>(windowX) - offsetX) / scale));
    y = static_cast<std::int32_t>(std::floor((static_cast<float>(windowY) - offsetY) / scale));
}

void KCSystemWindow::setTitle(const std::string& title) {
    if (handle != nullptr) {
        SDL_SetWindowTitle(handle, title.c_str());
    }
}

void KCSystemWindow::overrideDesktopSize(std::int32_t w, std::int32_t h) {
    desktopWidth = w;
    desktopHeight = h;
    updateLetterbox();
}

// ---- Waiting and waking ------------------------------------------------------------------------

namespace {

// The event type of a wake, registered once; a wake queued and not yet pumped is not queued
// again, so a worker that wakes often does not fill the queue.
std::uint32_t wakeEventType() {
    static const std::uint32_t type = SDL_RegisterEvents(1);
    return type;
}
std::atomic<bool> gWakeQueued{false};

}  // namespace

void KCSystemWindow::waitForEvents(std::uint32_t timeoutMs) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    const int timeout = timeoutMs > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(timeoutMs);
    SDL_WaitEventTimeout(nullptr, timeout);
}

void KCSystemWindow::wakeLoop() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || gWakeQueued.exchange(true)) return;
    SDL_Event event{};
    event.type = wakeEventType();
    if (event.type == static_cast<std::uint32_t>(-1) || SDL_PushEvent(&event) != 1) {
        gWakeQueued = false;
    }
}

// ---- The message pump --------------------------------------------------------------------------

void KCSystemWindow::pumpMessages(KCInput& input) {
    bool closeSeen = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == wakeEventType()) {
            gWakeQueued = false;
            continue;
        }
        switch (event.type) {
            case SDL_KEYDOWN: {
                const SDL_Keysym& key = event.key.keysym;
                const int vk = KEZ::virtualKeyFromSdl(key.sym, key.scancode);
                if (vk == 0) {
                    break;
                }
                // The modifiers travel with the event, so the case is the one in force when
                // the key went down.
                const bool caps = (key.mod & KMOD_CAPS) != 0;
                const bool shift = (key.mod & KMOD_SHIFT) != 0;
                const bool upper = caps != shift;
                input.keyDown(vk, upper, KEZ::typedCharacter(vk, key.sym, upper));
                break;
            }
            case SDL_KEYUP: {
                const int vk = KEZ::virtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
                if (vk != 0) {
                    input.keyUp(vk);
                }
                break;
            }
            case SDL_MOUSEMOTION: {
                std::int32_t x = 0, y = 0;
                toLogical(event.motion.x, event.motion.y, x, y);
                input.pointerMoved(x, y);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // A wheel the system reports flipped ("natural" scrolling) turns the same way.
                const std::int32_t steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                input.wheelTurned(steps);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (const int vk = KEZ::virtualKeyFromMouseButton(event.button.button)) {
                    input.buttonDown(vk);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (const int vk = KEZ::virtualKeyFromMouseButton(event.button.button)) {
                    input.buttonUp(vk);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: fire(gApp.onFocusGained); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: fire(gApp.onFocusLost); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: updateLetterbox(); break;
                    case SDL_WINDOWEVENT_CLOSE:
                        // Only the game decides whether to close; the window stays.
                        closeSeen = true;
                        fire(gApp.onClose);
                        break;
                    default: break;
                }
                break;
            case SDL_QUIT:
                // SDL follows the last window's close request (and SIGTERM/SIGINT) with a
                // quit event; one close request must reach the game once.
                if (!closeSeen) {
                    fire(gApp.onClose);
                }
                closeSeen = true;
                break;
            default:
                break;
        }
    }
}
