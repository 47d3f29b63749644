// The one operating-system window (an SDL window with an OpenGL surface) and the message pump
// that turns SDL events into the engine's input state and application callbacks.
//
// Windowed: a fixed-size frame centred on the desktop. Full screen: a borderless window that
// covers the desktop. In both, the logical screen is shown letterboxed (aspect kept, centred)
// on whatever area the window really has (the desktop with `keepDesktopResolution`, else the
// window's current size, which a window manager may change), and pointer positions are mapped
// back into logical pixels the same way, with `scale` and the offsets.
#pragma once

#include <cstdint>
#include <string>

class KCInput;
struct SDL_Window;

// A picture of w x h fitted into an area of areaW x areaH: the largest scale that keeps its
// aspect, centred. The renderer presents its back buffer with it and the window maps the
// pointer back with it, so the two always agree. Scale 1 without offsets for empty sizes.
struct KS_LETTERBOX {
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};
KS_LETTERBOX fitInto(std::int32_t w, std::int32_t h, std::int32_t areaW, std::int32_t areaH);

// Starts SDL's video subsystem and loads the OpenGL library, once per process (later calls
// return the first result). The first call may fork a helper (a message bus for the X
// session): make it before other threads run.
bool startVideo();

class KCSystemWindow {
public:
    SDL_Window* handle = nullptr;
    std::int32_t width = 1024;
    std::int32_t height = 768;
    bool fullscreen = false;
    bool keepDesktopResolution = false;

    // Windowed-style options; SDL offers no separate minimise/maximise boxes, so those two
    // only record the wish.
    bool hasCaption = true;
    bool resizable = false;
    bool hasMinimize = true;
    bool hasMaximize = false;

    // Letterbox mapping of window pixels to logical pixels.
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    // The primary display's size, recorded at construction.
    std::int32_t desktopWidth = 0;
    std::int32_t desktopHeight = 0;

    // Initialises SDL's video subsystem and records the desktop size.
    KCSystemWindow(std::int32_t width = 1024, std::int32_t height = 768);
    ~KCSystemWindow();
    KCSystemWindow(const KCSystemWindow&) = delete;
    KCSystemWindow& operator=(const KCSystemWindow&) = delete;

    // Creates and shows the window with a UTF-8 title and the game's icon. Returns 1; when
    // the window cannot be created `handle` stays null and the engine goes on without one.
    int createWindow(const std::string& title);

    // Applies the windowed or full-screen placement and the letterbox mapping.
    void setDisplayMode(std::int32_t w, std::int32_t h, bool fullscreenMode, bool keep);

    // Drains pending SDL events without waiting: keys, buttons and motion go to `input`
    // (which fires the key and pointer callbacks); focus and close fire their callbacks.
    void pumpMessages(KCInput& input);

    // Blocks until an SDL event is pending or `timeoutMs` passed, leaving the event queued.
    // On X11 the thread sleeps on the display connection; SDL falls back to polling only on
    // drivers without a blocking wait (the offscreen one tests use).
    static void waitForEvents(std::uint32_t timeoutMs);
    // Any thread: queues a wake event (at most one at a time), which ends a wait in progress
    // or the next one; the pump drops it.
    static void wakeLoop();

    // Maps a position in window pixels to logical pixels through the letterbox.
    void toLogical(std::int32_t windowX, std::int32_t windowY, std::int32_t& x, std::int32_t& y) const;

    void setTitle(const std::string& title);

    // Lets tests and multi-monitor setups pretend a different primary display size.
    void overrideDesktopSize(std::int32_t w, std::int32_t h);

private:
    bool videoReady_ = false;

    void applyWindowedStyle();
    void updateLetterbox();
};

// The engine's window object while one exists, else null.
extern KCSystemWindow* gSystemWindow;
