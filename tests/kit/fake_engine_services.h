// FakeEngineServices: a stand-in for the platform layer that records what the application
// asked of it, for tests of start-up order, the frame loop and shut-down.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/engine_services.h"

namespace kit {

class FakeEngineServices final : public KIEngineServices {
public:
    // What the fake answers.
    bool windowOk = true;
    bool rendererOk = true;
    bool audioOk = true;
    std::int32_t beginResult = 1;
    int desktopWidth = 1920;
    int desktopHeight = 1080;
    KS_WORKER worker;  // returned by soundWorker()
    KITextureConverter* textures = nullptr;  // returned by textureConverter()
    KISoundConverter* sounds = nullptr;      // returned by soundConverter()
    // A real sound device handed over as the game hands it to the platform: when set, the audio
    // calls go to it (and are still recorded) instead of the answers above.
    std::unique_ptr<KIAudioDevice> audio;

    // Every call in order, by name ("createWindowAndInput", "beginFrame", ...). The sound
    // device may be opened on a thread of its own, so calls are recorded under a lock; read
    // the list once the call under test has returned.
    std::vector<std::string> calls;
    void record(const char* name);
    std::string lastTitle;
    std::uint32_t clearColor = 0;
    int beginFrames = 0;
    int endFrames = 0;
    int pumps = 0;
    // Called from pumpMessages, as window messages would fire input callbacks.
    void (*onPump)() = nullptr;
    // The timeout of every waitForEvents. A wait lets the time source's time pass (a fake
    // clock moves by the timeout) unless `onWait` is set, which then stands for the wait (an
    // event arriving early: it advances the fake clock by less).
    std::vector<std::uint32_t> waits;
    void (*onWait)(std::uint32_t timeoutMs) = nullptr;
    std::atomic<int> wakes{0};

    bool createWindowAndInput(const std::string& title, int width, int height, int& outWidth,
                              int& outHeight) override;
    bool createRenderer(int width, int height, bool fullscreen, bool keepDesktop) override;
    bool openAudio() override;
    void startDisplay() override { record("startDisplay"); }
    void applyDisplayMode(int width, int height, bool fullscreen, bool keepDesktop) override;
    void setClearColor(std::uint32_t argb) override;
    std::int32_t beginFrame() override;
    void endFrame() override;
    void finishFrame() override { record("finishFrame"); }
    void ageKeys() override;
    void pumpMessages() override;
    void waitForEvents(std::uint32_t timeoutMs) override;
    void wakeLoop() override;
    KS_WORKER soundWorker() override { return audio ? audio->worker() : worker; }
    KITextureConverter* textureConverter() override { return textures; }
    KISoundConverter* soundConverter() override { return audio ? audio->converter() : sounds; }
    void destroyInput() override { record("destroyInput"); }
    void destroyRenderer() override { record("destroyRenderer"); }
    void destroyWindow() override { record("destroyWindow"); }
    void closeAudio() override {
        record("closeAudio");
        if (audio) audio->close();
    }

    // Calls whose name is one of `names`, in order (to check a sequence among others).
    std::vector<std::string> only(const std::vector<std::string>& names) const;

private:
    std::mutex callsMutex_;
};

// Installs a FakeEngineServices for the lifetime of the guard and removes it afterwards.
class InstalledServices {
public:
    InstalledServices();
    ~InstalledServices();
    InstalledServices(const InstalledServices&) = delete;
    InstalledServices& operator=(const InstalledServices&) = delete;
    FakeEngineServices& operator*() { return *mFake; }
    FakeEngineServices* operator->() { return mFake; }

private:
    FakeEngineServices* mFake;  // owned by the engine while installed
};

}  // namespace kit
