/*
 * Tests G_ANIMATION, a sprite-sheet animation whose quad shows one grid cell per frame. The tests
 * cover loading from XML, mapping frames to texture coordinates, and how update advances frames by
 * elapsed time under the loop, pingPong and reverese flags. play calls update at 30 calls per
 * second, and shownFrame reads the frame back from the mesh, so the tests observe the animation
 * through its vertex data.
 */
#include "engine/media/animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/callbacks.h"

namespace {

// At 10 fps each update of 1/30 s adds a third of a frame of progress.
constexpr float kDelta = 1.0f / 30.0f;

// The frame that the quad shows, read back from its texture coordinates.
int shownFrame(const G_ANIMATION& a) {
    const KCVertex& v = a.mesh.vertices[0];
    // With flip the left edge is in vertex 1, so it is read from there. Adding 0.5 before
    // truncating absorbs float error: u 0.5 with cellU 0.25 gives column 2.
    const float left = a.flip ? a.mesh.vertices[1].u : v.u;
    const int column = static_cast<int>(left / a.cellU + 0.5f);
    const int row = static_cast<int>(v.v / a.cellV + 0.5f);
    return row * a.columns + column;
}

// Plays `calls` frames of 1/30 s and lists the frames shown whenever update reports one.
std::vector<int> play(G_ANIMATION& a, int calls) {
    std::vector<int> shown;
    for (int i = 0; i < calls; ++i) {
        if (a.update(kDelta) == 1) shown.push_back(shownFrame(a));
    }
    return shown;
}

// Four frames in one row at 10 fps, starting on frame 0 and already playing.
G_ANIMATION fourFrames(bool loop, bool pingPong, bool reverese) {
    G_ANIMATION a;
    a.setGrid(4, 1);
    a.frames = 4;
    a.fps = 10.0f;
    a.loop = loop;
    a.pingPong = pingPong;
    a.reverese = reverese;
    a.showFrame(0);
    a.play();
    return a;
}

TEST(Animation, StillStateBeforeLoading) {
    const G_ANIMATION a;
    EXPECT_EQ(a.columns, 1);
    EXPECT_EQ(a.rows, 1);
    EXPECT_EQ(a.frames, 1);
    EXPECT_EQ(a.fps, 1.0f);
    EXPECT_EQ(a.step, 1);
    EXPECT_TRUE(a.reverese);
    EXPECT_TRUE(a.loop);
    EXPECT_FALSE(a.pingPong);
    EXPECT_FALSE(a.playing);
    EXPECT_EQ(a.mesh.state, 0x2432u);
}

TEST(Animation, AdvancesOnEveryFourthCallAtTenFramesPerSecond) {
    G_ANIMATION a = fourFrames(true, false, true);
    std::vector<int> results;
    for (int i = 0; i < 8; ++i) results.push_back(a.update(kDelta));
    // progress 0.333, 0.667, 1.0 (not past 1.0), 1.333 -> a frame on the 4th call
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 1}));
}

// One ending rule: its flags, the frames expected on the first advances, and whether the animation
// still plays afterwards.
struct EndRule {
    const char* name;
    bool loop, pingPong, reverese;
    std::vector<int> shown;  // frames shown by the first advances
    bool playingAfter;
};

class AnimationEnds : public ::testing::TestWithParam<EndRule> {};

TEST_P(AnimationEnds, ShowFramesInOrder) {
    const EndRule& rule = GetParam();
    G_ANIMATION a = fourFrames(rule.loop, rule.pingPong, rule.reverese);
    // Four calls per expected advance plus three spare, so a rule that stops can be seen not to
    // advance again. A list of 4 frames gives 19 calls.
    const std::vector<int> shown = play(a, 4 * static_cast<int>(rule.shown.size()) + 3);
    EXPECT_EQ(shown, rule.shown);
    EXPECT_EQ(a.playing, rule.playingAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, AnimationEnds,
    ::testing::Values(
        // The first advance shows frame 0 again.
        EndRule{"LoopRestarts", true, false, true, {0, 1, 2, 3, 0, 1, 2, 3, 0}, true},
        EndRule{"PingPongBounces", true, true, true, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2}, true},
        EndRule{"LoopWrapsByModulo", true, false, false, {0, 1, 2, 3, 0, 1, 2}, true},
        EndRule{"OnceStopsOnTheLastFrame", false, false, true, {0, 1, 2, 3}, false},
        EndRule{"NeitherKeepsCycling", false, false, false, {0, 1, 2, 3, 0, 1, 2, 3, 0}, true},
        EndRule{"PingPongOnceStopsBackAtTheStart", false, true, true, {0, 1, 2, 3, 2, 1, 0}, false},
        EndRule{"PingPongWithoutReverseStopsAtTheEnd", false, true, false, {0, 1, 2, 3}, false}),
    [](const auto& rule) { return std::string(rule.param.name); });

// setDelay 0.05 with two calls of 1/30 s: the first leaves 0.017 s, and the second uses up the
// rest and starts counting frames. A stopped animation ignores update, and after play a single
// call advances only one frame.
TEST(Animation, DelayWaitsBeforeTheFirstAdvanceAndStoppedOrZeroDeltaDoNothing) {
    G_ANIMATION a = fourFrames(true, false, true);
    a.setDelay(0.05f);
    EXPECT_EQ(a.update(0.0f), 0);
    EXPECT_EQ(a.update(kDelta), 0);  // 0.017 s of delay left
    EXPECT_EQ(a.progress, 0.0f);
    EXPECT_EQ(a.update(kDelta), 0);  // the delay runs out: frames start counting
    EXPECT_GT(a.progress, 0.0f);
    a.stop();
    EXPECT_EQ(a.update(1.0f), 0);
    a.play();
    EXPECT_EQ(a.update(1.0f), 1);  // one frame per call however long the delta
    EXPECT_EQ(a.frame, 1);
}

TEST(Animation, UpdateReadsTheFrameDelta) {
    // update() with no argument takes gApp.frameDelta, and the saved value is put back afterwards.
    G_ANIMATION a = fourFrames(true, false, true);
    const float saved = gApp.frameDelta;
    gApp.frameDelta = 0.2f;
    a.update();
    EXPECT_FLOAT_EQ(a.progress, 0.0f);  // 2.0 frames: advanced and cleared
    EXPECT_EQ(a.frame, 1);
    gApp.frameDelta = saved;
}

TEST(Animation, ShowFrameRunsRowByRowAndFlipMirrors) {
    // Frame 4 in a 3 by 2 grid is row 4 / 3 = 1 and column 4 % 3 = 1. So u runs from 1/3 to 2/3
    // and v from 0.5 to 1. Vertices 0 and 3 share the left u, and vertices 1 and 2 share the right
    // u.
    G_ANIMATION a;
    a.setGrid(3, 2);
    a.frames = 6;
    a.showFrame(4);  // column 1, row 1
    EXPECT_FLOAT_EQ(a.mesh.vertices[0].u, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(a.mesh.vertices[1].u, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(a.mesh.vertices[0].v, 0.5f);
    EXPECT_FLOAT_EQ(a.mesh.vertices[3].v, 1.0f);
    EXPECT_EQ(a.mesh.vertices[2].u, a.mesh.vertices[1].u);
    EXPECT_EQ(a.mesh.vertices[3].u, a.mesh.vertices[0].u);

    a.flip = true;
    a.showFrame(7);  // wraps to 1: column 1, row 0, mirrored
    EXPECT_EQ(a.frame, 1);
    EXPECT_FLOAT_EQ(a.mesh.vertices[0].u, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(a.mesh.vertices[1].u, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(a.mesh.vertices[0].v, 0.0f);
}

TEST(Animation, LoadsTheAnimationElement) {
    // Booleans are read from several spellings: 'false' and 'no' read false, 'Yes' and '1' read
    // true. The file name keeps its space, and grid 4 2 gives cells 0.25 wide and 0.5 high.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        "<SPRITE><FILE>fx star.png</FILE><HOT_SPOT>HS_UL</HOT_SPOT><POS>5 6</POS>"
        "<ANIMATION loop='false' ping_pong='Yes' flip='1' reverese='no' grid='4 2' frames='7' fps='12.5'/>"
        "</SPRITE>"));
    G_ANIMATION a(doc.first_child());
    EXPECT_EQ(a.file, "fx star.png");
    EXPECT_FALSE(a.loop);
    EXPECT_TRUE(a.pingPong);
    EXPECT_TRUE(a.flip);
    EXPECT_FALSE(a.reverese);
    EXPECT_EQ(a.columns, 4);
    EXPECT_EQ(a.rows, 2);
    EXPECT_FLOAT_EQ(a.cellU, 0.25f);
    EXPECT_FLOAT_EQ(a.cellV, 0.5f);
    EXPECT_EQ(a.frames, 7);
    EXPECT_FLOAT_EQ(a.fps, 12.5f);
    EXPECT_EQ(a.transform().posX, 5.0f);
    EXPECT_FLOAT_EQ(a.mesh.vertices[1].u, 0.0f);  // frame 0, flipped
    EXPECT_FLOAT_EQ(a.mesh.vertices[0].u, 0.25f);
}

// load fails for an element with no ANIMATION child and for an empty node.
TEST(Animation, LoadNeedsTheAnimationChildAndAnElement) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<SPRITE><FILE>a.png</FILE></SPRITE>"));
    G_ANIMATION a;
    EXPECT_FALSE(a.load(doc.first_child()));
    EXPECT_FALSE(a.load(pugi::xml_node()));
}

// grid 0 0 and frames 0 are read as 1, so update never divides by zero, and even a 2 s delta
// advances one frame.
TEST(Animation, EmptyGridOrFrameCountCountsAsOne) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<S><ANIMATION grid='0 0' frames='0'/></S>"));
    G_ANIMATION a;
    ASSERT_TRUE(a.load(doc.first_child()));
    EXPECT_EQ(a.columns, 1);
    EXPECT_EQ(a.frames, 1);
    a.play();
    EXPECT_EQ(a.update(2.0f), 1);  // no division by zero
}

// With a real texture, the frame size is the texture divided by the grid: 256 / 4 = 64 wide and 64
// / 1 = 64 high. HS_MID puts the hot spot at half the width, 32.
TEST(Animation, GridTakesTheFrameSizeFromARealTexture) {
    KCTexture strip;
    strip.width = 256;
    strip.height = 64;
    G_ANIMATION a;
    a.hotSpot = HS_MID;
    a.setTexture(&strip);
    a.setGrid(4, 1);
    EXPECT_FLOAT_EQ(a.width, 64.0f);
    EXPECT_FLOAT_EQ(a.height, 64.0f);
    EXPECT_FLOAT_EQ(a.mesh.quadWidth(), 64.0f);
    EXPECT_FLOAT_EQ(a.transform().hotX, 32.0f);
    a.mesh.texture = nullptr;  // not the repository's: nothing to give back
}

}  // namespace
