// morvane-preview window: a window description shown through a window manager as the game
// shows it (labels keep their keys), optionally with the pointer resting somewhere, after its
// show effect has ended or after a given time.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/callbacks.h"
#include "engine/core/repository.h"
#include "engine/gui/text/font_list.h"
#include "engine/gui/windows/window_editbox.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/gui/windows/window_simple.h"
#include "engine/platform/input.h"
#include "tools/preview/preview_commands.h"
#include "tools/preview/preview_stage.h"

namespace preview {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 60 * 60;  // a show effect longer than a minute is not waited for

KEZ::KCWindowManager* gPreviewManager = nullptr;

// The edit box is the engine's own; every other kind the engine does not build itself is
// shown as a plain window: the layout is what matters here, not the game's behaviour behind it.
std::unique_ptr<KEZ::KCWindow> plainWindow(std::uintptr_t, const pugi::xml_node& element) {
    std::unique_ptr<KEZ::KCWindow> window;
    if (std::string(element.attribute("_type").value()) == "G_WINDOW_EDITBOX") {
        window = std::make_unique<KEZ::KCWindow_Editbox>();
    } else {
        window = std::make_unique<KEZ::KCWindow_Simple>();
    }
    window->loadDescription(element);
    window->computePositions();
    return window;
}

}  // namespace

int runWindow(const PreviewArgs& args) {
    if (const int status = requireOptions(args, "window", {"root", "file", "out"}); status != kOk) return status;
    float pointerX = 0.0f, pointerY = 0.0f;
    if (args.has("pointer") && !parsePoint(args.value("pointer"), pointerX, pointerY)) {
        return report("window: --pointer takes X,Y", kBadCommandLine);
    }
    float seconds = -1.0f;
    if (args.has("seconds") && !parseSeconds(args.value("seconds"), seconds)) {
        return report("window: --seconds takes a number from 0 to 600", kBadCommandLine);
    }

    PreviewStage stage;
    std::string error;
    if (!stage.open(args.value("root"), args.values("mount"), error)) return report(error, kFailed);
    const std::string file = args.value("file");
    // The manager treats a missing description as fatal, as the game must; a tool reports it.
    pugi::xml_document* probe = acquireXmlOrReport(file);
    if (probe == nullptr) return kFailed;
    gRepository->release(probe);
    if (args.has("fonts") && !KEZ::loadFontList(args.value("fonts"))) {
        return report(args.value("fonts") + ": not a font list", kFailed);
    }

    KCInput input;
    KEZ::KCWindowManager manager;
    manager.factory = &plainWindow;
    gPreviewManager = &manager;
    gApp.onMouseMove = {0, [](std::uintptr_t) { return gPreviewManager->pointerMove() ? 1 : 0; }};

    KEZ::KCWindow* window = manager.createWindow(file);
    if (window == nullptr) {
        gApp.onMouseMove = {};
        return report(file + ": no window made from it", kFailed);
    }
    manager.show(window->name);

    int frames = 0;
    auto step = [&] {
        gApp.frameDelta = kFrame;
        manager.update();
        ++frames;
    };
    if (seconds >= 0.0f) {
        while (static_cast<float>(frames) * kFrame < seconds) step();
    } else {
        while (window->busy != 0 && frames < kMaxFrames) step();
    }
    if (args.has("pointer")) {
        input.pointerMoved(static_cast<std::int32_t>(pointerX), static_cast<std::int32_t>(pointerY));
        step();
    }

    const std::string out = args.value("out");
    const bool written = stage.render(0xFF000000u, [&] { manager.draw(); }, out, error);
    const std::string name = window->name;
    const bool stillShowing = window->busy != 0;
    gApp.onMouseMove = {};
    gPreviewManager = nullptr;
    manager.registry.clear();
    KEZ::clearFontList();
    if (!written) return report(error, kFailed);
    std::printf("morvane-preview: %s: window \"%s\" from %s after %d frames%s\n", out.c_str(), name.c_str(),
                file.c_str(), frames, stillShowing ? " (still in its show effect)" : "");
    return kOk;
}

}  // namespace preview
