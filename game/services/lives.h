// gcLives: the player's lives ("health"). A life is spent when a level is lost or left; missing
// lives come back one at a time, each after `refillPeriod` seconds of wall-clock time, so time
// spent with the game closed counts too.
//
// The wall clock decides, the per-frame countdown is for display only: every refill step
// recomputes `remaining` from `schedule`. A clock set backwards does not lock the player out
// for the size of the jump: the schedule is moved back so the running period restarts now.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <vector>

class gcPlayer;

class gcLives {
public:
    using WallClock = std::int64_t (*)();

    // The period a save without a usable one gets: half an hour.
    static constexpr std::int64_t kDefaultRefillPeriod = 1800;

    explicit gcLives(gcPlayer* owner) : owner_(owner) {}

    bool refilling = false;
    std::int32_t lives = 0;
    std::int64_t refillPeriod = 0;  // seconds for one life to come back
    double remaining = 0.0;         // seconds until the next life (display countdown)
    // One entry per missing life, oldest first: when that life's refill period started.
    std::vector<std::int64_t> schedule;

    // Spends one life; false when there is none left.
    bool loseLife();
    // Adds one life when below the maximum, given before it was due (a second chance): the
    // newest scheduled entry goes, the running period goes on. False when already full.
    bool refillStep();
    // Returns every life that came due and recomputes the countdown; returns `refilling`.
    bool updateLives();
    // Per-frame countdown by the frame delta.
    void tickLives(float dt);
    // Buying lives: a full refill.
    void refillAll();

    // The maximum: the owner's "life" item count (0 without an owner or item).
    std::int32_t maxLives() const;

    void loadHealth(const pugi::xml_node& element);
    void saveHealth(pugi::xml_node& element) const;

    void setOwner(gcPlayer* owner) { owner_ = owner; }

    // Seconds since 1970, UTC. Tests replace it; null restores the system clock.
    static void setWallClock(WallClock clock);
    static std::int64_t now();

private:
    gcPlayer* owner_ = nullptr;
};
