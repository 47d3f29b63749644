// gcPlaySession: what the options -play, -autoplay and -quit-after ask of a run.
//
//   -play PACK/LEVEL   open that level as soon as loading ends (even if it is locked)
//   -autoplay          play the open level by itself through the engine's pointer input
//   -demo              the game plays itself from the title (the shell's demo driver)
//   -quit-after N      save and end the run once N levels were won
//
// The game reads the options once, resolves -play after its packs are loaded (an unknown pack
// or level is one line naming what exists; the game exits with status 2), and calls update
// every frame after level play's own update.
#pragma once

#include <memory>
#include <string>

#include "game/play/autoplay.h"

class KCPackManager;
class KCPropertyMap;
class gcGameplay;

class gcPlaySession {
public:
    static constexpr int kExitUnknownLevel = 2;

    gcPlaySession();
    ~gcPlaySession();

    // Reads "play", "autoplay", "demo" and "quit-after" from the options map (null: none). False
    // with a message when -quit-after is not a positive number or -demo comes with -play.
    bool configure(const KCPropertyMap* options, std::string& message);

    bool wantsLevel() const { return !target_.empty(); }
    const std::string& target() const { return target_; }
    bool autoplay() const { return autoplay_; }
    bool demo() const { return demo_; }
    int quitAfter() const { return quitAfter_; }

    // The catalogue name of the -play level, or false with the line to print.
    bool resolve(const KCPackManager& packs, std::string& levelName, std::string& message) const;

    // One frame: plans autoplay when a level has started, moves its pointer, and tells whether
    // the run is done (-quit-after reached: the game saves and ends with status 0).
    bool update(gcGameplay& gameplay, float delta);

private:
    std::string target_;
    bool autoplay_ = false;
    bool demo_ = false;
    int quitAfter_ = 0;
    int seenStarts_ = 0;
    std::unique_ptr<KIPointerSink> sink_;
    std::unique_ptr<gcAutoplay> player_;
};
