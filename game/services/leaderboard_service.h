// The leaderboard service of the platform's game service: one process-wide object with the
// leaderboards the edition names, the wrapper that talks to the platform, and the delegate (the
// game) that hears when the service is ready. The game waits for it before its first ad
// placement. The desktop has no game service: its only wrapper is a test stand-in that is ready
// on its first update, as a platform's would be once the player has signed in.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class KCGameCenter;

class KCGameCenter_Delegate {
public:
    virtual ~KCGameCenter_Delegate() = default;
    // The service is ready: signed in at the start, or signed in again later.
    virtual void onServiceReady() = 0;
    virtual void onServiceReadyAgain() = 0;
};

class KIGameCenterWrapper {
public:
    virtual ~KIGameCenterWrapper() = default;
    // Starts talking to the platform for `service`; false when it cannot.
    virtual bool init(KCGameCenter& service) = 0;
    // Once a frame on the main thread: the platform's answers reach the delegate from here.
    virtual void update() = 0;
};

class KCGameCenterWrapperTest : public KIGameCenterWrapper {
public:
    bool init(KCGameCenter& service) override;
    // The first update after init tells the delegate the service is ready; later ones nothing.
    void update() override;
    bool ready = false;

private:
    KCGameCenter* service_ = nullptr;
};

class KCGameCenter {
public:
    // Pairs of the game's name of a leaderboard and the service's id, from the edition's file.
    std::vector<std::pair<std::string, std::string>> leaderboards;
    KCGameCenter_Delegate* delegate = nullptr;
    std::unique_ptr<KIGameCenterWrapper> wrapper;
    bool started = false;

    static KCGameCenter& instance();
    // Forgets the leaderboards and the delegate and gives the service a fresh test wrapper.
    void reset();

    // Keeps the leaderboards and starts the wrapper; its answer (false without a wrapper).
    bool start(std::vector<std::pair<std::string, std::string>> boards);
    // The wrapper's frame step, once started.
    void update();
};
