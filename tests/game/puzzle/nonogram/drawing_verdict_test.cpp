#include "game/puzzle/nonogram/drawing_verdict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "game/puzzle/nonogram/solver.h"
#include "game/puzzle/nonogram/verdict_worker.h"
#include "nonogram_fixtures.h"

namespace {

// A 10 x 10 frame with two dots inside on a diagonal: the dots may lean either way, and
// nothing else may move.
gcPicture frameWithDiagonal() {
    gcPicture picture(10, 10);
    for (int i = 0; i < 10; ++i) {
        picture.set(i, 0, true);
        picture.set(i, 9, true);
        picture.set(0, i, true);
        picture.set(9, i, true);
    }
    picture.set(4, 4, true);
    picture.set(5, 5, true);
    return picture;
}

gcPicture randomDrawing(std::mt19937& random, int width, int height, int percent) {
    gcPicture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.set(x, y, static_cast<int>(random() % 100) < percent);
        }
    }
    return picture;
}

TEST(DrawingVerdict, LogicReachesTheAnswerWithScoreAndBand) {
    for (std::string_view art : {kHouse, kNeedsProbing}) {
        const gcPicture drawing = pictureFromArt(art);
        const GG_DRAWING_VERDICT verdict = checkDrawing(drawing);
        ASSERT_EQ(verdict.verdict, GEDrawingVerdict::LogicSolves) << art;
        // The checker's own score for the same clues.
        const GG_SOLVE_RESULT solved = gcSolver(gcClues::fromPicture(drawing)).solve();
        EXPECT_DOUBLE_EQ(verdict.score, measureDifficulty(solved).score());
        GEDifficultyBand band = GEDifficultyBand::Easy;
        ASSERT_TRUE(bandOf(solved, band));
        EXPECT_EQ(verdict.band, band);
        // Line logic alone is easy or medium; a picture that needs probing is hard.
        EXPECT_EQ(verdict.band == GEDifficultyBand::Hard, art != kHouse);
        EXPECT_EQ(verdict.lineSolvable, art == kHouse);
        EXPECT_TRUE(verdict.differing.empty());
        EXPECT_TRUE(verdict.undecided.empty());
        EXPECT_FALSE(verdict.hasSuggestion);
    }
}

TEST(DrawingVerdict, TwoAnswersShowWhereTheyDifferAndACellThatFixesIt) {
    const gcPicture drawing = frameWithDiagonal();
    const GG_DRAWING_VERDICT verdict = checkDrawing(drawing);
    ASSERT_EQ(verdict.verdict, GEDrawingVerdict::Multiple);
    EXPECT_EQ(verdict.differing, (std::vector<GG_CELL_AT>{{4, 4}, {5, 4}, {4, 5}, {5, 5}}));
    EXPECT_NE(verdict.otherAnswer, drawing);
    EXPECT_EQ(gcClues::fromPicture(verdict.otherAnswer), gcClues::fromPicture(drawing));
    EXPECT_TRUE(verdict.otherAnswer.filled(5, 4));
    EXPECT_TRUE(verdict.otherAnswer.filled(4, 5));

    ASSERT_TRUE(verdict.hasSuggestion);
    gcPicture fixed = drawing;
    fixed.set(verdict.suggestion.x, verdict.suggestion.y, !drawing.filled(verdict.suggestion.x, verdict.suggestion.y));
    const GG_DRAWING_VERDICT after = checkDrawing(fixed);
    EXPECT_EQ(after.verdict, GEDrawingVerdict::LogicSolves);
    EXPECT_DOUBLE_EQ(after.score, verdict.suggestionScore);
}

TEST(DrawingVerdict, LogicStopsWhereOnlyASearchDecides) {
    // Diagonal pairs made unique by edits: one answer, but line solving and probing leave
    // the pairs open.
    const gcPicture drawing = pictureFromArt(
        "...##..#.......\n"
        "....#.##.......\n"
        "...............\n"
        "....#.##.##..#.\n"
        ".......#....##.\n"
        "...............\n"
        "...##.##.......\n"
        "...#.........#.\n"
        "...............\n"
        "..........#.##.\n"
        "....#....##.#..\n"
        "...............\n"
        "#........##.##.\n"
        "##..#....#...#.\n"
        "...............\n");
    const GG_DRAWING_VERDICT verdict = checkDrawing(drawing);
    ASSERT_EQ(verdict.verdict, GEDrawingVerdict::LogicStops);
    ASSERT_FALSE(verdict.undecided.empty());
    // Every open cell is one the checker's logic could not decide.
    gcSolver solver(gcClues::fromPicture(drawing));
    const GG_SOLVE_RESULT result = solver.solve();
    EXPECT_EQ(static_cast<int>(verdict.undecided.size()), result.cells - result.decidedBeforeSearch);
    for (const GG_CELL_AT& cell : verdict.undecided) {
        EXPECT_EQ(result.afterLogic[static_cast<std::size_t>(cell.x + cell.y * drawing.width())],
                  GECellState::Unknown);
    }
    if (verdict.hasSuggestion) {
        gcPicture fixed = drawing;
        fixed.set(verdict.suggestion.x, verdict.suggestion.y, !drawing.filled(verdict.suggestion.x, verdict.suggestion.y));
        EXPECT_EQ(checkDrawing(fixed).verdict, GEDrawingVerdict::LogicSolves);
    }
}

// The clues come from the drawing, so the drawing fits them: whatever is drawn, at any size
// the workshop allows, the checker finds at least that answer and never says "no answer".
TEST(DrawingVerdict, ADrawnPictureAlwaysHasAnAnswer) {
    std::mt19937 random(33);
    std::vector<gcPicture> drawings = {gcPicture(5, 5), gcPicture(30, 30), gcPicture(5, 30)};
    gcPicture full(7, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 7; ++x) {
            full.set(x, y, true);
        }
    }
    drawings.push_back(full);
    for (int i = 0; i < 24; ++i) {
        const int width = 5 + static_cast<int>(random() % 26);
        const int height = 5 + static_cast<int>(random() % 26);
        drawings.push_back(randomDrawing(random, width, height, 10 + static_cast<int>(random() % 80)));
    }
    GG_VERDICT_OPTIONS quick;
    quick.suggestionCells = 0;
    for (const gcPicture& drawing : drawings) {
        SCOPED_TRACE(drawing.toText());
        // The checker on the clues alone, not told the drawing.
        GG_SOLVE_LIMITS limits;
        limits.maxWork = 5'000'000;
        const GG_SOLVE_RESULT result = gcSolver(gcClues::fromPicture(drawing)).solve(limits);
        EXPECT_NE(result.verdict, GESolveVerdict::None) << result.reason;
        if (result.verdict == GESolveVerdict::Unique) {
            EXPECT_EQ(result.solutions.front(), drawing);
        }
        const GG_DRAWING_VERDICT verdict = checkDrawing(drawing, quick);
        EXPECT_NE(verdict.verdict, GEDrawingVerdict::Cancelled);
        if (result.verdict == GESolveVerdict::Multiple) {
            EXPECT_EQ(verdict.verdict, GEDrawingVerdict::Multiple);
        }
    }
}

TEST(DrawingVerdict, ACancelledCheckStopsAndSaysSo) {
    // Probing asks the caller between probes; the second question cancels.
    int asked = 0;
    bool checking = false;
    GG_VERDICT_CONTROL control;
    control.cancelled = [&] { return ++asked >= 2; };
    control.progress = [&](const GG_VERDICT_PROGRESS& progress) {
        checking = checking || progress.stage == GEVerdictStage::Checking;
    };
    const gcPicture probing = pictureFromArt(kNeedsProbing);
    EXPECT_EQ(checkDrawing(probing, {}, control).verdict, GEDrawingVerdict::Cancelled);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(checking);

    // Cancelled while looking for a suggestion: the verdict was told before.
    bool suggesting = false;
    GEDrawingVerdict told = GEDrawingVerdict::Cancelled;
    control.cancelled = [&] { return suggesting; };
    control.progress = [&](const GG_VERDICT_PROGRESS& progress) {
        suggesting = progress.stage == GEVerdictStage::Suggesting;
    };
    control.verdictKnown = [&](const GG_DRAWING_VERDICT& verdict) { told = verdict.verdict; };
    EXPECT_EQ(checkDrawing(frameWithDiagonal(), {}, control).verdict, GEDrawingVerdict::Cancelled);
    EXPECT_EQ(told, GEDrawingVerdict::Multiple);
}

TEST(VerdictWorker, TheNewestDrawingWins) {
    std::mt19937 random(7);
    gcVerdictWorker worker;
    EXPECT_EQ(worker.latest().ticket, 0u);
    // A large open drawing first, replaced at once by a small one.
    const std::uint64_t first = worker.submit(randomDrawing(random, 30, 30, 50));
    const std::uint64_t second = worker.submit(frameWithDiagonal());
    EXPECT_EQ(second, first + 1);
    const GG_VERDICT_STATUS status = worker.waitFor(second);
    EXPECT_EQ(status.ticket, second);
    ASSERT_TRUE(status.final);
    ASSERT_TRUE(status.known);
    const GG_DRAWING_VERDICT direct = checkDrawing(frameWithDiagonal());
    EXPECT_EQ(status.verdict.verdict, direct.verdict);
    EXPECT_EQ(status.verdict.differing, direct.differing);
    EXPECT_EQ(status.verdict.suggestion, direct.suggestion);
    // The older drawing's wait ends too: it was replaced.
    EXPECT_EQ(worker.waitFor(first).ticket, second);
}

TEST(VerdictWorker, ClosesWhileACheckRuns) {
    std::mt19937 random(8);
    gcVerdictWorker worker;
    worker.submit(randomDrawing(random, 30, 30, 50));
    // The destructor cancels the check and joins; a hang here fails the test by its timeout.
}

}  // namespace
