#include "game/play/autoplay.h"

#include <gtest/gtest.h>

#include "play_fixture.h"

using play_fixture::PlayTest;

namespace {

// Pointer events straight into level play, with the key states the input layer would report.
class DirectSink : public KIPointerSink {
public:
    explicit DirectSink(gcGameplay& gameplay) : gameplay_(gameplay) {}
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
    void release(int key) override {
        pointer_.left = -1;
        gameplay_.buttonUp(key, pointer_);
        pointer_.left = 0;
    }
    int moves = 0;
    int presses = 0;

private:
    gcGameplay& gameplay_;
    GG_POINTER pointer_;
};

}  // namespace

TEST_F(PlayTest, AutoplaySolvesByLineLogicWithFillDragsOnly) {
    // A picture line logic solves: the first moves are the lines it can settle at once.
    ASSERT_TRUE(start({{"#####", "#...#", "#.#.#", "#...#", "#####"}}));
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
    const int frames = clock.runUntil([&] { return gameplay->ended; },
                                      [&] {
                                          autoplay.update(clock.delta());
                                          gameplay->update(clock.delta());
                                      },
                                      60 * 60);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(gameplay->errorsMade, 0);
    EXPECT_EQ(gameplay->lastStars, 3);
    EXPECT_EQ(sink.presses, static_cast<int>(drags.size()));
    // About ten cells a second: at least a tenth of a second per pointer step.
    EXPECT_GE(clock.elapsed(), 0.1 * (sink.moves - 1));
}

TEST_F(PlayTest, AutoplayWaitsWhileInputIsRefusedAndSkipsWhatIsOpen) {
    ASSERT_TRUE(start({{"..#..", "..#..", "#####", "..#..", "..#.."}}));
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
