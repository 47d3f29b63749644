// Generated puzzles: one answer, in the asked band, the same for a seed, stoppable; the
// bands themselves and the daily puzzle's calendar.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "answer_counter.h"
#include "game/puzzle/nonogram/daily_puzzle.h"
#include "game/puzzle/nonogram/difficulty_band.h"
#include "game/puzzle/nonogram/generator.h"
#include "game/puzzle/nonogram/solver.h"
#include "nonogram_fixtures.h"

namespace {

// Only size, band and seed are set; every other request field keeps its default, so tests that
// need progress, cancel or maxWork build their own request.
GG_GENERATED_PUZZLE generate(int width, int height, GEDifficultyBand band, std::uint64_t seed) {
    GG_GENERATE_REQUEST request;
    request.width = width;
    request.height = height;
    request.band = band;
    request.seed = seed;
    return generatePuzzle(request);
}

// Cells whose four neighbours (inside the grid) all differ from them: what noise is full of
// and drawn pictures have few of.
double loneShare(const gcPicture& picture) {
    // Neighbours outside the grid are skipped, so a corner cell is lone when its two inner
    // neighbours both differ from it. A checkerboard scores 1.0 and a solid picture scores 0.0.
    int lone = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            bool alone = true;
            const int dx[] = {1, -1, 0, 0};
            const int dy[] = {0, 0, 1, -1};
            for (int i = 0; i < 4; ++i) {
                const int nx = x + dx[i];
                const int ny = y + dy[i];
                if (nx >= 0 && nx < picture.width() && ny >= 0 && ny < picture.height() &&
                    picture.filled(nx, ny) == picture.filled(x, y)) {
                    alone = false;
                }
            }
            lone += alone ? 1 : 0;
        }
    }
    return static_cast<double>(lone) / (picture.width() * picture.height());
}

// Each case runs with seeds 1 and 2. The test checks the generated picture against a solver given
// only the clues, and also checks the band that bandOf reports.
TEST(Generator, EverySizeAndBandGivesOneAnswerThatLogicReachesInTheBand) {
    struct Case {
        int width;
        int height;
        GEDifficultyBand band;
    };
    const Case cases[] = {
        {5, 5, GEDifficultyBand::Easy},    {5, 5, GEDifficultyBand::Medium},   {5, 5, GEDifficultyBand::Hard},
        {10, 10, GEDifficultyBand::Easy},  {10, 10, GEDifficultyBand::Medium}, {10, 10, GEDifficultyBand::Hard},
        {8, 12, GEDifficultyBand::Hard},   {13, 14, GEDifficultyBand::Hard},   {20, 7, GEDifficultyBand::Medium},
        {15, 15, GEDifficultyBand::Easy},  {15, 15, GEDifficultyBand::Medium}, {15, 15, GEDifficultyBand::Hard},
        {30, 30, GEDifficultyBand::Medium}, {30, 30, GEDifficultyBand::Hard},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed : {1u, 2u}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + bandName(c.band) +
                         " seed " + std::to_string(seed));
            const GG_GENERATED_PUZZLE puzzle = generate(c.width, c.height, c.band, seed);
            ASSERT_EQ(puzzle.status, GEGenerateStatus::Done) << puzzle.message;
            ASSERT_EQ(puzzle.picture.width(), c.width);
            ASSERT_EQ(puzzle.picture.height(), c.height);
            // A checker of its own, without the answer, from the clues alone.
            const GG_SOLVE_RESULT result = gcSolver(gcClues::fromPicture(puzzle.picture)).solve();
            ASSERT_EQ(result.verdict, GESolveVerdict::Unique);
            EXPECT_EQ(result.solutions.front(), puzzle.picture);
            GEDifficultyBand band = GEDifficultyBand::Easy;
            ASSERT_TRUE(bandOf(result, band));
            EXPECT_EQ(band, c.band);
            // Only puzzles of up to 100 cells (the 5 x 5 and 10 x 10 cases) go to the exhaustive
            // counter, which tries every placement of each row. Its default limit of 2 means it
            // stops as soon as a second answer turns up.
            if (c.width * c.height <= 100) {
                EXPECT_EQ(hard_puzzles::countAnswers(gcClues::fromPicture(puzzle.picture)), 1);
            }
            // The noise bound applies only when both sides are at least 10. A 10 x 10 picture can
            // then have at most 5 lone cells, since 6 of 100 would reach 0.06.
            if (c.width >= 10 && c.height >= 10) {
                EXPECT_LT(loneShare(puzzle.picture), 0.06) << puzzle.picture.toText();
            }
        }
    }
}

// The same seed must repeat both the picture and the work count. Seeds 78 to 80 must each give a
// picture unlike every one seen before it.
TEST(Generator, TheSameSeedMakesTheSamePuzzleAndOthersDiffer) {
    const GG_GENERATED_PUZZLE first = generate(20, 15, GEDifficultyBand::Medium, 77);
    const GG_GENERATED_PUZZLE again = generate(20, 15, GEDifficultyBand::Medium, 77);
    ASSERT_EQ(first.status, GEGenerateStatus::Done);
    EXPECT_EQ(first.picture, again.picture);
    EXPECT_EQ(first.work, again.work);
    std::vector<gcPicture> seen{first.picture};
    for (std::uint64_t seed : {78u, 79u, 80u}) {
        const GG_GENERATED_PUZZLE other = generate(20, 15, GEDifficultyBand::Medium, seed);
        ASSERT_EQ(other.status, GEGenerateStatus::Done);
        for (const gcPicture& picture : seen) {
            EXPECT_NE(other.picture, picture) << "seed " << seed;
        }
        seen.push_back(other.picture);
    }
}

// Progress shares may stay level but must never fall, and the last report must be exactly 1.0. At
// least two reports are needed for the rising check to mean anything.
TEST(Generator, ReportsRisingProgressAndStopsWhenCancelled) {
    std::vector<double> shares;
    GG_GENERATE_REQUEST request;
    request.width = 30;
    request.height = 30;
    request.band = GEDifficultyBand::Hard;
    request.seed = 5;
    request.progress = [&](const GG_GENERATION_PROGRESS& progress) {
        EXPECT_GE(progress.attempt, 1);
        shares.push_back(progress.share);
    };
    const GG_GENERATED_PUZZLE done = generatePuzzle(request);
    ASSERT_EQ(done.status, GEGenerateStatus::Done);
    ASSERT_GE(shares.size(), 2u);
    for (std::size_t i = 1; i < shares.size(); ++i) {
        EXPECT_GE(shares[i], shares[i - 1]);
    }
    EXPECT_EQ(shares.back(), 1.0);

    // Cancelled from another party while it works: here the first report sets the flag.
    std::atomic<bool> cancel{false};
    // The first report sets the flag, so allowing at most two reports requires the generator to
    // notice the cancel soon afterwards. A cancelled result carries an empty picture.
    int reports = 0;
    request.cancel = &cancel;
    request.progress = [&](const GG_GENERATION_PROGRESS&) {
        ++reports;
        cancel = true;
    };
    const GG_GENERATED_PUZZLE cancelled = generatePuzzle(request);
    EXPECT_EQ(cancelled.status, GEGenerateStatus::Cancelled);
    EXPECT_TRUE(cancelled.picture.empty());
    EXPECT_LE(reports, 2);
}

TEST(Generator, RefusesBadSizesAndGivesUpOnWhatItCannotMeet) {
    // A side of 1, 201 or 0 falls outside 2 to 200, so each request is refused with BadRequest and
    // a message that names that range.
    for (auto [width, height] : {std::pair{1, 10}, std::pair{10, 201}, std::pair{0, 0}}) {
        const GG_GENERATED_PUZZLE puzzle = generate(width, height, GEDifficultyBand::Easy, 1);
        EXPECT_EQ(puzzle.status, GEGenerateStatus::BadRequest);
        EXPECT_NE(puzzle.message.find("2 to 200"), std::string::npos) << puzzle.message;
    }
    // No 2 x 2 picture needs probing: every one is line-solvable or has two answers.
    const GG_GENERATED_PUZZLE tiny = generate(2, 2, GEDifficultyBand::Hard, 1);
    EXPECT_EQ(tiny.status, GEGenerateStatus::GaveUp);
    EXPECT_EQ(tiny.attempts, GG_GENERATE_REQUEST::kMaxAttempts);

    GG_GENERATE_REQUEST starved;
    starved.width = 40;
    starved.height = 40;
    starved.band = GEDifficultyBand::Hard;
    // With a 40 x 40 Hard puzzle and a work budget of only 20,000, the generator gives up and its
    // message mentions the work limit.
    starved.maxWork = 20'000;
    const GG_GENERATED_PUZZLE out = generatePuzzle(starved);
    EXPECT_EQ(out.status, GEGenerateStatus::GaveUp);
    EXPECT_NE(out.message.find("work limit"), std::string::npos) << out.message;
}

TEST(DifficultyBand, NamesAndTheBandsOfKnownPuzzles) {
    for (GEDifficultyBand band : {GEDifficultyBand::Easy, GEDifficultyBand::Medium, GEDifficultyBand::Hard}) {
        GEDifficultyBand parsed = GEDifficultyBand::Easy;
        ASSERT_TRUE(parseBand(bandName(band), parsed));
        EXPECT_EQ(parsed, band);
    }
    GEDifficultyBand band = GEDifficultyBand::Easy;
    // Names parse only in the exact form bandName writes them, so "Hard" in that case is refused,
    // and so is an empty name.
    EXPECT_FALSE(parseBand("Hard", band));
    EXPECT_FALSE(parseBand("", band));

    struct Case {
        std::string_view art;
        bool banded;
        GEDifficultyBand band;
    };
    const Case cases[] = {
        {kHouse, true, GEDifficultyBand::Easy},
        {kNeedsProbing, true, GEDifficultyBand::Hard},
        {"#.\n.#\n", false, GEDifficultyBand::Easy},  // two answers
    };
    // bandOf returns false for the two-answer 2 x 2 picture, so its band is never compared.
    for (const Case& c : cases) {
        const GG_SOLVE_RESULT result = gcSolver(gcClues::fromPicture(pictureFromArt(c.art))).solve();
        EXPECT_EQ(bandOf(result, band), c.banded) << c.art;
        if (c.banded) {
            EXPECT_EQ(band, c.band) << c.art;
        }
    }
}

// The weekday runs from 0 on Monday to 6 on Sunday. The seed is 20250300 plus the day of the
// month, so 14 March gives 20250314. Sides grow strictly through the week and the puzzle is always
// square.
TEST(DailyPuzzle, OneSeedPerDateAndASizeRisingThroughTheWeek) {
    // 10 to 16 March 2025 run Monday to Sunday.
    int previousSide = 0;
    for (int day = 10; day <= 16; ++day) {
        GG_DAILY_PUZZLE daily;
        ASSERT_TRUE(dailyPuzzle(2025, 3, day, daily));
        EXPECT_EQ(daily.weekday, day - 10);
        EXPECT_EQ(daily.seed, 20250300u + static_cast<unsigned>(day));
        EXPECT_GT(daily.width, previousSide);
        EXPECT_EQ(daily.height, daily.width);
        previousSide = daily.width;
    }
    GG_DAILY_PUZZLE monday;
    GG_DAILY_PUZZLE sunday;
    ASSERT_TRUE(dailyPuzzle(2025, 3, 10, monday));
    ASSERT_TRUE(dailyPuzzle(2025, 3, 16, sunday));
    EXPECT_EQ(monday.band, GEDifficultyBand::Easy);
    EXPECT_EQ(sunday.band, GEDifficultyBand::Hard);
    EXPECT_EQ(sunday.day - monday.day, 6);

    // Streaks run across months and leap days.
    GG_DAILY_PUZZLE leap;
    GG_DAILY_PUZZLE march;
    ASSERT_TRUE(dailyPuzzle(2024, 2, 29, leap));
    ASSERT_TRUE(dailyPuzzle(2024, 3, 1, march));
    // The day field runs on without a gap from 29 February to 1 March 2024. From 1970-01-01, 1
    // March 2000 lies 11017 days on.
    EXPECT_EQ(march.day - leap.day, 1);
    EXPECT_EQ(daysSinceEpoch(1970, 1, 1), 0);
    EXPECT_EQ(daysSinceEpoch(2000, 3, 1), 11017);

    GG_DAILY_PUZZLE untouched;
    // Six bad dates are each refused: a 29 February outside a leap year (1900 included), month 13,
    // 31 April, day 0 and a date before 1970.
    for (auto [year, month, day] : {std::tuple{2023, 2, 29}, std::tuple{2025, 13, 1}, std::tuple{2025, 4, 31},
                                    std::tuple{2025, 1, 0}, std::tuple{1969, 12, 31}, std::tuple{1900, 2, 29}}) {
        EXPECT_FALSE(dailyPuzzle(year, month, day, untouched)) << year << "-" << month << "-" << day;
    }
    // The seed staying at 0 shows that refused dates leave the output untouched.
    EXPECT_EQ(untouched.seed, 0u);

    // The day's request makes the day's puzzle.
    const GG_GENERATED_PUZZLE puzzle = generatePuzzle(monday.request());
    ASSERT_EQ(puzzle.status, GEGenerateStatus::Done);
    EXPECT_EQ(puzzle.picture.width(), 10);
    EXPECT_EQ(puzzle.picture, generatePuzzle(monday.request()).picture);
}

}  // namespace
