// The application callback table: how a game plugs into the engine.
//
// One global table, zero-filled at start. `frameDelta` is the time base of everything that
// moves; the other entries are optional callback records. A record without a function counts
// as not registered and the engine skips the call.
#pragma once

#include <cstdint>

// A user-data word and a function of one word returning a 32-bit result. Used for the
// application table and for the hooks of GUI objects, windows and bots.
struct KS_CALLBACK {
    std::uintptr_t userData = 0;
    std::int32_t (*function)(std::uintptr_t) = nullptr;

    bool registered() const { return function != nullptr; }
    std::int32_t call() const { return function(userData); }
    std::int32_t call(std::uintptr_t argument) const { return function(argument); }
};

// Engine result codes shared by every module. Several numbers serve more than one purpose (the
// values are the engine's, fixed long ago); each purpose has its own name, so a reader sees
// what a code means where it is used. Compare a result only with the names of its own call.
namespace KCResult {
constexpr std::int32_t kSuccess = 1;
constexpr std::int32_t kNothing = 0;
constexpr std::int32_t kFailure = -1;
// -108
constexpr std::int32_t kNoCallback = -108;  // the callback or hook has no function
constexpr std::int32_t kCannotOpen = -108;  // the repository could not open a file's bytes
// -109
constexpr std::int32_t kStopOrBusy = -109;  // a walk must stop here, or the target is busy
constexpr std::int32_t kShortRead = -109;   // fewer bytes arrived than the file or entry holds
// -110
constexpr std::int32_t kDeviceReset = -110;  // the renderer was reset while a frame began
constexpr std::int32_t kMountExists = -110;  // a mount of that name and size already exists
constexpr std::int32_t kLoaderFailed = -112;
// -113
constexpr std::int32_t kTerminated = -113;  // a worker thread was ended before it returned
constexpr std::int32_t kFinished = -113;    // a bot is done: its owning list deletes it
constexpr std::int32_t kRunOk = 100500;
constexpr std::int32_t kInitFailed = -100500;
}  // namespace KCResult

struct KS_APP_CALLBACKS {
    float frameDelta = 0.0f;
    KS_CALLBACK onResourcesDirCreated;
    KS_CALLBACK onDeviceReset;
    KS_CALLBACK onLoopStart;
    KS_CALLBACK stepFrame;        // filled by initialize, cleared by shutdown
    KS_CALLBACK releaseResource;  // filled by initialize, cleared by shutdown
    KS_CALLBACK onLoopEnd;
    KS_CALLBACK onUpdate;  // argument: the frame delta (the function decides how to read it)
    KS_CALLBACK onDraw;
    KS_CALLBACK onInit;
    KS_CALLBACK onMain;
    KS_CALLBACK onClose;
    KS_CALLBACK onFocusLost;
    KS_CALLBACK onKeyUp;    // argument: virtual-key code
    KS_CALLBACK onKeyDown;  // argument: virtual-key code
    KS_CALLBACK onFocusGained;
    KS_CALLBACK onMouseMove;
    KS_CALLBACK onMouseWheel;  // the steps turned are in KCInput::wheel
};

// The one global table.
extern KS_APP_CALLBACKS gApp;

// Shorthand used throughout the engine and the game.
inline float& frameDelta() { return gApp.frameDelta; }
