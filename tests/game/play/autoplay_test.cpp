/*
 * Tests the autoplayer, which solves a level by line logic and sends straight fill drags as
 * pointer events, and the play session, which reads the play, autoplay and quit-after options.
 * Drags planned from the puzzle process are first checked against the picture. They are then
 * replayed frame by frame, either through a sink that calls level play directly or through the
 * engine's input callbacks, which reach the running level through a shared pointer. Each run
 * drives the fixture clock until the level ends and expects no errors.
 */
#include "game/play/autoplay.h"

#include <array>

#include "engine/core/callbacks.h"
#include "game/play/play_session.h"

#include <gtest/gtest.h>

#include "play_fixture.h"

using play_fixture::PlayTest;

namespace {

// Pointer events straight into level play, with the key states the input layer would report.
class DirectSink : public KIPointerSink {
public:
    explicit DirectSink(gcGameplay& gameplay) : gameplay_(gameplay) {}
    // A move while the left button is down marks it as held (2), so level play sees a drag rather
    // than a new press. Moves and presses are counted for the pacing and one-press-per-drag
    // checks.
    void move(int x, int y) override {
        pointer_.x = x;
        pointer_.y = y;
        if (pointer_.left > 0) pointer_.left = 2;
        gameplay_.pointerMoved(pointer_);
        ++moves;
    }
    void press(int key) override {
        pointer_.left = 1;
        gameplay_.buttonDown(key, pointer_);
        ++presses;
    }
    // The button reads -1 (just released) during buttonUp, then 0, so later moves are not taken as
    // part of a drag.
    void release(int key) override {
        pointer_.left = -1;
        gameplay_.buttonUp(key, pointer_);
        pointer_.left = 0;
    }
    int moves = 0;
    int presses = 0;

private:
    gcGameplay& gameplay_;
    // Kept between calls, so each event carries the last position and button state.
    GG_POINTER pointer_;
};

}  // namespace

TEST_F(PlayTest, AutoplaySolvesByLineLogicWithFillDragsOnly) {
    // A picture line logic solves: the first moves are the lines it can settle at once.
    ASSERT_TRUE(start({{"#####", "#...#", "#.#.#", "#...#", "#####"}}));
    // The plan alone, taken from the puzzle process before any input is sent.
    const std::vector<GG_AUTOPLAY_DRAG> drags = autoplayDrags(gameplay->process());
    ASSERT_FALSE(drags.empty());
    // Row 0 (clue 5) is the first line settled: one drag across it.
    EXPECT_EQ(drags.front().from.column, 0);
    EXPECT_EQ(drags.front().to.column, 4);
    EXPECT_EQ(drags.front().from.row, 0);
    for (const GG_AUTOPLAY_DRAG& d : drags) {
        // Straight drags over picture cells only.
        EXPECT_TRUE(d.from.row == d.to.row || d.from.column == d.to.column);
        for (int c = std::min(d.from.column, d.to.column); c <= std::max(d.from.column, d.to.column); ++c) {
            for (int r = std::min(d.from.row, d.to.row); r <= std::max(d.from.row, d.to.row); ++r) {
                EXPECT_TRUE(cell(c, r).isPicture()) << c << " " << r;
            }
        }
    }

    DirectSink sink(*gameplay);
    gcAutoplay autoplay(*gameplay, sink);
    autoplay.plan();
    // Autoplay and level play step in the same frame. A positive frame count means the level ended
    // within the limit.
    const int frames = clock.runUntil([&] { return gameplay->ended; },
                                      [&] {
                                          autoplay.update(clock.delta());
                                          gameplay->update(clock.delta());
                                      },
                                      60 * 60);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(gameplay->errorsMade, 0);
    EXPECT_EQ(gameplay->lastStars, 3);
    // One press per planned drag: the autoplayer neither splits nor adds drags.
    EXPECT_EQ(sink.presses, static_cast<int>(drags.size()));
    // About ten cells a second: at least a tenth of a second per pointer step.
    EXPECT_GE(clock.elapsed(), 0.1 * (sink.moves - 1));
}

TEST_F(PlayTest, AutoplayWaitsWhileInputIsRefusedAndSkipsWhatIsOpen) {
    ASSERT_TRUE(start({{"..#..", "..#..", "#####", "..#..", "..#.."}}));
    // Row 2 is filled by hand first, so the plan must leave it out.
    drag(1, 0, 2, 4, 2);
    settle();
    DirectSink sink(*gameplay);
    gcAutoplay autoplay(*gameplay, sink);
    autoplay.plan();
    // The opened row is known: no drag repeats it.
    for (const GG_AUTOPLAY_DRAG& d : autoplayDrags(gameplay->process())) {
        EXPECT_FALSE(d.from.row == 2 && d.to.row == 2);
    }
    gameplay->inputBlocked = true;
    // A full second with input refused sends no press. The later win without errors shows the
    // drags were kept, not dropped.
    clock.runFor(1.0f, [&] { autoplay.update(clock.delta()); });
    EXPECT_EQ(sink.presses, 0);
    gameplay->inputBlocked = false;
    ASSERT_GT(clock.runUntil([&] { return gameplay->ended; },
                             [&] {
                                 autoplay.update(clock.delta());
                                 gameplay->update(clock.delta());
                             },
                             60 * 30),
              0);
    EXPECT_EQ(gameplay->errorsMade, 0);
}

namespace {

// Set by the engine-input test to the level under play. The callbacks below do nothing while it is
// null, call the gameplay overloads that take no pointer state, and return 1.
gcGameplay* gRoutedPlay = nullptr;
std::int32_t downToPlay(std::uintptr_t key) {
    if (gRoutedPlay != nullptr) gRoutedPlay->buttonDown(static_cast<std::int32_t>(key));
    return 1;
}
std::int32_t upToPlay(std::uintptr_t key) {
    if (gRoutedPlay != nullptr) gRoutedPlay->buttonUp(static_cast<std::int32_t>(key));
    return 1;
}
std::int32_t moveToPlay(std::uintptr_t) {
    if (gRoutedPlay != nullptr) gRoutedPlay->pointerMoved();
    return 1;
}

}  // namespace

TEST(PlaySessionOptions, ReadsTheThreeOptionsAndRefusesBadCounts) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> options;
        bool ok;
        std::string target;
        bool autoplay;
        int quitAfter;
    };
    const std::vector<Case> cases = {
        {{}, true, "", false, 0},
        {{{"play", "pack03/12"}, {"autoplay", "true"}, {"quit-after", "1"}}, true, "pack03/12", true, 1},
        {{{"play", "pack01/heart"}}, true, "pack01/heart", false, 0},
        {{{"quit-after", "0"}}, false, "", false, 0},
        {{{"quit-after", "two"}}, false, "", false, 0},
        {{{"play", "true"}}, false, "", false, 0},  // -play without its value
    };
    for (const Case& c : cases) {
        KCPropertyMap options;
        for (const auto& [key, value] : c.options) options.setString(key, value);
        gcPlaySession session;
        std::string message;
        // A refusal must come with a message. On success the getters echo the options, giving an
        // empty target, no autoplay and a quit-after of 0 when none are given.
        EXPECT_EQ(session.configure(&options, message), c.ok) << message;
        if (!c.ok) {
            EXPECT_FALSE(message.empty());
            continue;
        }
        EXPECT_EQ(session.target(), c.target);
        EXPECT_EQ(session.autoplay(), c.autoplay);
        EXPECT_EQ(session.quitAfter(), c.quitAfter);
    }
}

TEST_F(PlayTest, AutoplayThroughTheEngineInputWinsAndEndsTheRunAfterNWins) {
    // The engine's key and mouse callbacks are swapped for the routing ones, so input goes through
    // gApp into this level, and they are put back at the end.
    std::array<KS_CALLBACK, 3> saved{gApp.onKeyDown, gApp.onKeyUp, gApp.onMouseMove};
    gApp.onKeyDown = {0, downToPlay};
    gApp.onKeyUp = {0, upToPlay};
    gApp.onMouseMove = {0, moveToPlay};
    gRoutedPlay = gameplay.get();
    KCPropertyMap options;
    options.setString("autoplay", "true");
    options.setString("quit-after", "2");
    gcPlaySession session;
    std::string message;
    ASSERT_TRUE(session.configure(&options, message));
    bool done = false;
    for (int level = 0; level < 2; ++level) {
        ASSERT_TRUE(start({{"#####", "#...#", "#.#.#", "#...#", "#####"}}));
        const int frames = clock.runUntil([&] { return gameplay->ended; },
                                          [&] {
                                              stage.screen.nextFrame();
                                              gameplay->update(clock.delta());
                                              // With quit-after 2, done stays false through the
                                              // first level and is true once the second is won.
                                              done = session.update(*gameplay, clock.delta());
                                          },
                                          60 * 120);
        ASSERT_GT(frames, 0) << "level " << level;
        EXPECT_EQ(gameplay->errorsMade, 0);
        EXPECT_EQ(done, level == 1);
    }
    gRoutedPlay = nullptr;
    gApp.onKeyDown = saved[0];
    gApp.onKeyUp = saved[1];
    gApp.onMouseMove = saved[2];
}
