// tessalune-levels end to end: exit codes, one-line errors, compiled and imported files.
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/puzzle/nonogram/level_file.h"
#include "game/puzzle/nonogram/solver.h"
#include "game/puzzle/nonogram/text_art.h"
#include "kit/run_command.h"
#include "kit/temp_root.h"

namespace {

using kit::shellQuote;

// Path to the built tessalune-levels executable; these tests drive the tool as a separate process.
const std::string kTool = std::string(TESSALUNE_TOOLS_DIR) + "/tessalune-levels";

// Runs the tool; stdout and stderr together.
kit::CommandResult levels(const std::string& arguments) {
    // Merging stderr into stdout lets `lineCount` and `contains` see error lines and warnings
    // together with the results.
    return kit::runCommand(shellQuote(kTool) + " " + arguments + " 2>&1");
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Width of a laid-out grid as the game computes it: blocks of cells with the block offset
// taken off between and around them.
int gridWidth(int columns, const GG_LEVEL_SETTINGS& settings, int cellWidth) {
    // Rounds up, so a partial last block counts as a full one. For example, 5 columns with a
    // block.x of 4 give 2 blocks.
    const int blocks = (columns + settings.block.x - 1) / settings.block.x;
    // With block.x 4, shiftBlock.x −3 and 2 blocks, the width is 2·cell·4 − 3·(−3) = 8·cell + 9,
    // so a negative offset widens the grid.
    return blocks * cellWidth * settings.block.x - (blocks + 1) * settings.shiftBlock.x;
}

// Counts '\n' characters only, so "one line" means exactly one newline-terminated line of output.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Text art: header lines, a blank line, then rows where '#' is a filled cell and '.' an empty one.
// The tool reports this puzzle as unique and line-solvable.
const char* const kHouse = "title: House\n\n..#..\n.###.\n#####\n#...#\n#####\n";
// The tool reports this puzzle as unique but needs-probing, so `--require-line-solvable` rejects
// it.
const char* const kNeedsProbing = "#..##\n#.#..\n.##..\n...#.\n.##.#\n";
// The mirrored diagonal gives the same one-cell clues in every row and column, so the puzzle has
// two answers.
const char* const kDiagonal = "#.\n.#\n";
// Totals agree (2 and 2) but the row's run of two cannot meet columns 0 and 2.
const char* const kNoAnswer = "width 3\nheight 2\nrows\n2\n0\ncolumns\n1\n0\n1\n";

// A .non file whose only answer is a staircase: row y holds cells 0..y.
std::string staircase(int side) {
    std::string text = "title \"Stairs\"\nwidth " + std::to_string(side) + "\nheight " + std::to_string(side) + "\nrows\n";
    for (int y = 0; y < side; ++y) {
        text += std::to_string(y + 1) + "\n";
    }
    text += "columns\n";
    for (int x = 0; x < side; ++x) {
        text += std::to_string(side - x) + "\n";
    }
    return text;
}

TEST(LevelsTool, CheckPrintsOneLinePerPuzzleAndFailsOnTheWorst) {
    kit::TempRoot root;
    const std::string house = shellQuote(root.write("house.txt", kHouse));
    const std::string probing = shellQuote(root.write("probing.txt", kNeedsProbing));
    const std::string diagonal = shellQuote(root.write("diagonal.txt", kDiagonal));
    const std::string none = shellQuote(root.write("none.non", kNoAnswer));

    // Two puzzles give two result lines. Each has the file name, the quoted title if one is set,
    // the size as width x height, and the verdict.
    const auto good = levels("check " + house + " " + probing);
    EXPECT_EQ(good.exitCode, 0) << good.output;
    EXPECT_EQ(lineCount(good.output), 2) << good.output;
    EXPECT_TRUE(contains(good.output, "house.txt \"House\" 5x5 unique line-solvable sweeps=")) << good.output;
    EXPECT_TRUE(contains(good.output, "probing.txt 5x5 unique needs-probing")) << good.output;
    // Result lines end with a time in milliseconds.
    EXPECT_TRUE(contains(good.output, "ms\n"));

    // The flag turns the needs-probing verdict into a failure (exit 1) with a separate line naming
    // the file.
    const auto strict = levels("check --require-line-solvable " + house + " " + probing);
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_TRUE(contains(strict.output, "probing.txt: puzzle is not line-solvable")) << strict.output;

    // One ambiguous file among good ones is enough to make the whole run exit with 1.
    const auto several = levels("check " + house + " " + diagonal);
    EXPECT_EQ(several.exitCode, 1);
    EXPECT_TRUE(contains(several.output, "diagonal.txt 2x2 more than one answer")) << several.output;

    const auto nothing = levels("check " + none);
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_TRUE(contains(nothing.output, "none.non 3x2 no answer")) << nothing.output;
}

TEST(LevelsTool, BadInputIsOneLineNamingFileAndLine) {
    kit::TempRoot root;
    struct Case {
        std::string file;
        std::string content;
        std::string expected;  // the start of the error line
    };
    const Case cases[] = {
        {"ragged.txt", "##.\n#.\n", "ragged.txt:2: "},
        {"letters.non", "width 2\nheight 1\nrows\nzz\ncolumns\n1\n0\n", "letters.non:4: "},
        {"negative.non", "width 2\nheight 1\nrows\n-2\ncolumns\n1\n0\n", "negative.non:4: "},
        {"toolong.non", "width 2\nheight 1\nrows\n3\ncolumns\n1\n1\n", "toolong.non:4: "},
        {"huge.non", staircase(201), "huge.non:2: "},
        {"colour.non", "width 1\nheight 1\ncolor a 000000\n", "colour.non:3: colour puzzles are not supported"},
        {"level.xml", "<a><b><settings grid=\"2 2\"/></b></a>", "level.xml:1: "},
    };
    for (const Case& c : cases) {
        const auto result = levels("check " + shellQuote(root.write(c.file, c.content)));
        EXPECT_EQ(result.exitCode, 2) << c.file << ": " << result.output;
        EXPECT_EQ(lineCount(result.output), 1) << result.output;
        EXPECT_TRUE(contains(result.output, c.expected)) << result.output;
    }
    // A file that cannot be read is also exit 2, but the message carries no line number.
    const auto missing = levels("solve " + shellQuote(root / "absent.txt"));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(contains(missing.output, "absent.txt: cannot read")) << missing.output;
    // An unknown command is a usage error, so it also exits with 2.
    EXPECT_EQ(levels("frobnicate").exitCode, 2);
}

TEST(LevelsTool, SolveSaysWhatItFound) {
    kit::TempRoot root;
    const auto unique = levels("solve " + shellQuote(root.write("p.txt", kNeedsProbing)));
    EXPECT_EQ(unique.exitCode, 0);
    // `solve` prints the answer as text art rows without a header, so a unique headerless input
    // comes back unchanged.
    EXPECT_EQ(unique.output, kNeedsProbing);

    const auto several = levels("solve " + shellQuote(root.write("d.txt", kDiagonal)));
    EXPECT_EQ(several.exitCode, 1);
    // The two answers are separated by a blank line. Their order is not fixed, so both orders are
    // accepted.
    EXPECT_TRUE((contains(several.output, "more than one answer; two of them:\n#.\n.#\n\n.#\n#.\n") ||
                 contains(several.output, "more than one answer; two of them:\n.#\n#.\n\n#.\n.#\n"))) << several.output;

    const auto none = levels("solve " + shellQuote(root.write("n.non", kNoAnswer)));
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.output, "no answer: line solving alone meets a contradiction\n");
}

// Settings are taken from the source header first, then from the template, then from the tool's
// defaults.
TEST(LevelsTool, CompileTakesHeaderThenTemplateThenDefaults) {
    kit::TempRoot root;
    // The template supplies shiftBlock, block, bonuses and three sprite textures.
    const std::string templatePath = root.write("template.xml",
                                                "<tessalune><level><settings shiftBlock=\"-3 -3\" block=\"4 4\" bonuses=\"9\">"
                                                "<block TEXTURE=\"block.png\"/><selection_yes TEXTURE=\"yes.png\"/>"
                                                "<selection_no TEXTURE=\"no.png\"/></settings></level></tessalune>");
    // Header keys come before the art: cell sets the cell size, bonuses overrides the template's
    // 9, author is added, and kHouse's own header gives the title.
    const std::string source = root.write("house.txt", std::string("cell: 24\nbonuses: 2\nauthor: Ana\n") + kHouse);
    const auto compiled = levels("compile " + shellQuote(source) + " -o " + shellQuote(root / "house.xml") +
                                 " --template " + shellQuote(templatePath));
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;

    gcLevelFile level;
    GG_PARSE_ERROR error;
    ASSERT_TRUE(level.parse(root.read("house.xml"), &error)) << error.message;
    EXPECT_EQ(level.title, "House");
    EXPECT_EQ(level.author, "Ana");
    EXPECT_EQ(level.settings.elSize.x, 24);             // header
    EXPECT_EQ(level.settings.bonuses, 2u);              // header over template
    EXPECT_EQ(level.settings.shiftBlock.x, -3);         // template
    EXPECT_EQ(level.settings.block.y, 4);               // template
    EXPECT_FLOAT_EQ(level.settings.position.x, 616.0f);  // default: centre of the play area
    // Sprite elements of the template are carried into the compiled level.
    EXPECT_STREQ(level.sprite("selection_no").attribute("TEXTURE").value(), "no.png");
    gcTextArt art;
    ASSERT_TRUE(art.parse(kHouse, &error));
    // The compiled level keeps the same picture that parsing kHouse as text art produces.
    EXPECT_EQ(level.picture(), art.picture);
}

TEST(LevelsTool, CompileFitsLargeGridsAndRefusesUnfairPuzzles) {
    kit::TempRoot root;
    std::string wide;
    for (int y = 0; y < 30; ++y) {
        // Row y has y+1 filled cells followed by 59−y empty ones, so each of the 30 rows is 60
        // cells wide.
        wide += std::string(static_cast<std::size_t>(y + 1), '#') + std::string(static_cast<std::size_t>(59 - y), '.') + "\n";
    }
    ASSERT_EQ(levels("compile " + shellQuote(root.write("wide.txt", wide)) + " -o " + shellQuote(root / "wide.xml")).exitCode, 0);
    gcLevelFile level;
    GG_PARSE_ERROR error;
    ASSERT_TRUE(level.parse(root.read("wide.xml"), &error)) << error.message;
    const int playAreaWidth = 768;  // the screen right of the row clues
    // Together with the next check, this pins the cell size: the chosen cell fits 60 columns, and
    // a cell one pixel larger does not.
    EXPECT_LE(gridWidth(60, level.settings, level.settings.elSize.x), playAreaWidth);
    EXPECT_GT(gridWidth(60, level.settings, level.settings.elSize.x + 1), playAreaWidth);  // the largest cell that fits
    EXPECT_EQ(level.settings.elSize.y, level.settings.elSize.x);

    // An ambiguous puzzle is refused with 1, and the test expects d.xml to read back empty.
    const auto refused = levels("compile " + shellQuote(root.write("d.txt", kDiagonal)) + " -o " + shellQuote(root / "d.xml"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(contains(refused.output, "d.txt: more than one answer")) << refused.output;
    EXPECT_EQ(root.read("d.xml"), "");

    // Compile rejects an unknown header key as an input error (exit 2) on the key's line.
    const auto badKey = levels("compile " + shellQuote(root.write("k.txt", std::string("colour: red\n") + kHouse)) + " -o " +
                               shellQuote(root / "k.xml"));
    EXPECT_EQ(badKey.exitCode, 2);
    EXPECT_TRUE(contains(badKey.output, "k.txt:1: unknown header key \"colour\"")) << badKey.output;
}

TEST(LevelsTool, ImportsNonFilesToTextArtAndLevels) {
    kit::TempRoot root;
    const std::string heart = root.write("heart.non",
                                         "catalogue \"#1\"\ntitle \"Heart\"\nby \"Ana\"\nlicense CC0\n\nwidth 5\nheight 4\n\n"
                                         "rows\n1,1\n5\n3\n1\n\ncolumns\n1\n3\n3\n3\n1\n");
    const auto toText = levels("import " + shellQuote(heart) + " -o " + shellQuote(root / "heart.txt"));
    ASSERT_EQ(toText.exitCode, 0) << toText.output;
    // `by` becomes author and `license` is kept, while `catalogue` is dropped. The grid is the
    // solution of the clues, and "1,1" is a row with two runs of one.
    EXPECT_EQ(root.read("heart.txt"), "title: Heart\nauthor: Ana\nlicense: CC0\n\n.#.#.\n#####\n.###.\n..#..\n");
    // The text art compiles as it is.
    EXPECT_EQ(levels("compile " + shellQuote(root / "heart.txt") + " -o " + shellQuote(root / "heart.xml")).exitCode, 0);

    // The output extension picks the format: .txt writes text art and .xml writes a level.
    const auto toLevel = levels("import " + shellQuote(heart) + " -o " + shellQuote(root / "direct.xml"));
    ASSERT_EQ(toLevel.exitCode, 0) << toLevel.output;
    EXPECT_EQ(levels("check " + shellQuote(root / "direct.xml")).exitCode, 0);

    // The community's big puzzles fit: a 200 x 200 one imports and checks.
    const std::string stairs = root.write("stairs.non", staircase(200));
    ASSERT_EQ(levels("import " + shellQuote(stairs) + " -o " + shellQuote(root / "stairs.txt")).exitCode, 0);
    // The header "title: Stairs" and a blank line, then 200 rows of 200 cells plus a newline each,
    // so 200·201 bytes of grid.
    EXPECT_EQ(root.read("stairs.txt").size(), std::string("title: Stairs\n\n").size() + 200u * 201u);
    // `check` also reads .non files directly.
    EXPECT_EQ(levels("check --require-line-solvable " + shellQuote(stairs)).exitCode, 0);

    // Without a goal line, ambiguous clues give import nothing to write.
    const auto ambiguous = levels("import " + shellQuote(root.write("x.non", "width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\n")) +
                                  " -o " + shellQuote(root / "x.txt"));
    EXPECT_EQ(ambiguous.exitCode, 1);
    EXPECT_TRUE(contains(ambiguous.output, "no goal")) << ambiguous.output;
}

// RGBA pixels from a legend: '#' black, '.' white, 'g' mid grey (luminance 150),
// 't' black but transparent.
std::string writePng(const kit::TempRoot& root, const std::string& name, const std::vector<std::string>& rows) {
    // The width comes from the first row; every row is expected to be as long.
    const int width = static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    std::vector<unsigned char> pixels;
    for (const std::string& row : rows) {
        for (char c : row) {
            // '#' and 't' give 0, 'g' gives 150, and anything else gives 255. The same value goes
            // to R, G and B.
            const unsigned char value = c == '#' || c == 't' ? 0 : c == 'g' ? 150 : 255;
            // Alpha is 0 only for 't' and 255 otherwise.
            pixels.insert(pixels.end(), {value, value, value, static_cast<unsigned char>(c == 't' ? 0 : 255)});
        }
    }
    const std::string path = root / name;
    // Four channels, so each row of the image is width·4 bytes.
    stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
    return path;
}

TEST(LevelsTool, ImportsSmallImagesByThreshold) {
    kit::TempRoot root;
    const std::string image = writePng(root, "face.png", {"#..#", ".gt.", "####"});
    ASSERT_EQ(levels("import " + shellQuote(image) + " -o " + shellQuote(root / "a.txt")).exitCode, 0);
    // At the default threshold of 128, grey 150 is not darker, so it stays '.'. The transparent
    // black pixel also stays '.'.
    EXPECT_EQ(root.read("a.txt"), "#..#\n....\n####\n");
    ASSERT_EQ(levels("import " + shellQuote(image) + " --threshold 200 -o " + shellQuote(root / "b.txt")).exitCode, 0);
    // At threshold 200, grey 150 is darker and becomes '#'. The transparent pixel stays '.'.
    EXPECT_EQ(root.read("b.txt"), "#..#\n.#..\n####\n");

    // A 51 x 51 image is refused as an input error, and the message gives its size.
    const std::string big = writePng(root, "big.png", std::vector<std::string>(51, std::string(51, '#')));
    const auto refused = levels("import " + shellQuote(big) + " -o " + shellQuote(root / "big.txt"));
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(contains(refused.output, "big.png: image is 51 x 51")) << refused.output;

    const auto broken = levels("import " + shellQuote(root.write("broken.png", "not a png")) + " -o " + shellQuote(root / "c.txt"));
    EXPECT_EQ(broken.exitCode, 2);
    // Bytes that are not a PNG give exit 2 and one line.
    EXPECT_EQ(lineCount(broken.output), 1) << broken.output;

    // The kept fuzz input: a small file whose data chunk claims a gigabyte is refused before
    // the decoder could reserve it, with the game's own check.
    const std::string claim = std::string(TESSALUNE_SOURCE_DIR) + "/tests/fuzz/crashes/png/idat-claims-a-gigabyte.png";
    const auto greedy = levels("import " + shellQuote(claim) + " -o " + shellQuote(root / "d.txt"));
    EXPECT_EQ(greedy.exitCode, 2);
    // The refusal is an input error (2) with the message quoted here.
    EXPECT_TRUE(contains(greedy.output, "a chunk is longer than the file")) << greedy.output;
}

TEST(LevelsTool, RefusesWhatTheGameWouldRefuse) {
    kit::TempRoot root;
    // The same reason text is expected from compile and from check.
    const char* const reason = "the picture has no picture cell (type 100)";
    // A grid with no filled cell is refused by compile with 1, and no level is written.
    const std::string blank = shellQuote(root.write("blank.txt", "title: Nothing\n\n...\n...\n"));
    const auto compiled = levels("compile " + blank + " -o " + shellQuote(root / "blank.xml"));
    EXPECT_EQ(compiled.exitCode, 1) << compiled.output;
    EXPECT_TRUE(contains(compiled.output, "blank.txt: " + std::string(reason))) << compiled.output;
    EXPECT_EQ(root.read("blank.xml"), "");

    struct Case {
        std::string file;
        std::string content;
        int exitCode;
        std::string expected;
    };
    // Check gives the same refusals for text art and .non files. Header errors are input errors
    // (2), reported on the line of the bad key or value.
    const Case cases[] = {
        {"blank.txt", "...\n...\n", 1, reason},
        {"blank.non", "width 2\nheight 1\nrows\n0\ncolumns\n0\n0\n", 1, reason},
        // The header is read as compile reads it.
        {"key.txt", std::string("colour: red\n") + kHouse, 2, "key.txt:1: unknown header key \"colour\""},
        {"cell.txt", std::string("cell: huge\n") + kHouse, 2, "cell.txt:1: bad value \"huge\" for cell"},
        {"packed.txt", std::string("kezlzo\x10\0\0\0", 10) + "xyz", 2, "packed.txt: the file is kezlzo-packed"},
    };
    for (const Case& c : cases) {
        const auto result = levels("check " + shellQuote(root.write(c.file, c.content)));
        EXPECT_EQ(result.exitCode, c.exitCode) << c.file << ": " << result.output;
        EXPECT_TRUE(contains(result.output, c.expected)) << result.output;
    }
}

TEST(LevelsTool, ImportToALevelChecksLikeCompile) {
    kit::TempRoot root;
    const std::string diagonal = writePng(root, "diagonal.png", {"#.", ".#"});
    // Importing to text art only warns about ambiguity and still succeeds.
    const auto draft = levels("import " + shellQuote(diagonal) + " -o " + shellQuote(root / "d.txt"));
    EXPECT_EQ(draft.exitCode, 0) << draft.output;
    EXPECT_TRUE(contains(draft.output, "warning: the imported picture has more than one answer")) << draft.output;

    // Importing to a level runs the same uniqueness check as compile, so it fails with 1 and
    // writes nothing.
    const auto level = levels("import " + shellQuote(diagonal) + " -o " + shellQuote(root / "d.xml"));
    EXPECT_EQ(level.exitCode, 1) << level.output;
    EXPECT_TRUE(contains(level.output, "diagonal.png: the imported picture has more than one answer")) << level.output;
    EXPECT_EQ(root.read("d.xml"), "");

    const std::string white = writePng(root, "white.png", {"...", "..."});
    const auto empty = levels("import " + shellQuote(white) + " -o " + shellQuote(root / "w.xml"));
    EXPECT_EQ(empty.exitCode, 1) << empty.output;
    // An all-white image gives both a threshold warning and the no-picture-cell refusal.
    EXPECT_TRUE(contains(empty.output, "warning: no pixel is darker than the threshold 128")) << empty.output;
    EXPECT_TRUE(contains(empty.output, "white.png: the picture has no picture cell (type 100)")) << empty.output;

    // A .non file whose clues allow two answers gives its goal as text art, but no level.
    const std::string goal = root.write("x.non", "width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\ngoal 1001\n");
    EXPECT_EQ(levels("import " + shellQuote(goal) + " -o " + shellQuote(root / "x.txt")).exitCode, 0);
    EXPECT_EQ(root.read("x.txt"), "#.\n.#\n");
    const auto refused = levels("import " + shellQuote(goal) + " -o " + shellQuote(root / "x.xml"));
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    // The level is still refused, because the clues allow two answers.
    EXPECT_TRUE(contains(refused.output, "x.non: more than one answer")) << refused.output;
}

TEST(LevelsTool, WorkLimitIsTheOneLimitAndSaysHowFarItGot) {
    // A sparse 60 x 60 picture: too many possibilities for a few million steps.
    std::string art;
    // A fixed seed and linear congruential step give the same picture on every run.
    unsigned state = 12345;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            state = state * 1103515245u + 12345u;
            // A cell is filled when (state >> 16) % 100 is below 30.
            art += ((state >> 16) % 100) < 30 ? '#' : '.';
        }
        art += '\n';
    }
    kit::TempRoot root;
    // `--max-work` is counted in millions of steps, as the expected message shows.
    const auto gaveUp = levels("check --max-work 2 " + shellQuote(root.write("sparse.txt", art)));
    EXPECT_EQ(gaveUp.exitCode, 1) << gaveUp.output;
    // Giving up prints a result line with the verdict "gave up", plus a separate error line saying
    // how far the solver got.
    EXPECT_TRUE(contains(gaveUp.output, "sparse.txt 60x60 gave up")) << gaveUp.output;
    EXPECT_TRUE(contains(gaveUp.output, "sparse.txt: gave up: reached the work limit of 2 million steps (--max-work) after "))
        << gaveUp.output;
    // Progress is reported out of 60·60 = 3600 cells.
    EXPECT_TRUE(contains(gaveUp.output, " of 3600 cells were decided before guessing")) << gaveUp.output;

    const auto help = levels("--help");
    EXPECT_TRUE(contains(help.output, "--max-work N")) << help.output;
    // The default the help names is the one the solver uses.
    EXPECT_TRUE(contains(help.output, "(default " + std::to_string(GG_SOLVE_LIMITS::kDefaultMaxWork / 1'000'000) + ","))
        << help.output;
    // `--max-branches` is absent from the help and is rejected as a usage error.
    EXPECT_FALSE(contains(help.output, "--max-branches"));
    EXPECT_EQ(levels("check --max-branches 5 " + shellQuote(root / "sparse.txt")).exitCode, 2);
}

// Full squares: solved by the first pass, so their score is their size alone.
std::string square(int side) {
    std::string art;
    for (int y = 0; y < side; ++y) {
        art += std::string(static_cast<std::size_t>(side), '#') + "\n";
    }
    return art;
}

TEST(LevelsTool, ScoreAndDifficultyCurveOfPacks) {
    kit::TempRoot root;
    const auto scored = levels("check --score " + shellQuote(root.write("s.txt", square(4))) + " " +
                               shellQuote(root.write("p.txt", kNeedsProbing)));
    EXPECT_EQ(scored.exitCode, 0) << scored.output;
    // A 4x4 full square scores 8.0.
    EXPECT_TRUE(contains(scored.output, "s.txt 4x4 unique line-solvable score=8.0 ")) << scored.output;
    EXPECT_TRUE(contains(scored.output, "p.txt 5x5 unique needs-probing score=")) << scored.output;

    // From the curve output below, full squares score 6.3 (side 3), 10.3 (side 6) and 14.3 (side
    // 12). notes.md is not counted, since hard has 2 levels.
    root.write("easy/01.txt", square(3));
    root.write("easy/02.txt", square(6));
    root.write("hard/01.txt", square(10));
    root.write("hard/02.txt", square(12));
    root.write("hard/notes.md", "not a puzzle");
    root.write("falls/01.txt", square(12));
    root.write("falls/02.txt", square(3));
    const std::string easy = shellQuote(root / "easy");
    const std::string hard = shellQuote(root / "hard");
    const std::string falls = shellQuote(root / "falls");

    // Packs are given in order, and each pack's mean score must be above the pack before it.
    // hard's mean of 13.8 is above easy's (6.3 + 10.3) / 2 = 8.3.
    const auto rising = levels("curve " + easy + " " + hard);
    EXPECT_EQ(rising.exitCode, 0) << rising.output;
    EXPECT_TRUE(contains(rising.output, "easy/02.txt score=10.3\n")) << rising.output;
    EXPECT_TRUE(contains(rising.output, "hard: 2 levels, mean score 13.8\n")) << rising.output;

    const auto swapped = levels("curve " + hard + " " + easy);
    EXPECT_EQ(swapped.exitCode, 1);
    // With the packs swapped, easy's 8.3 is not above hard's 13.8, so the run exits with 1.
    EXPECT_TRUE(contains(swapped.output, "easy: mean score 8.3 is not above the pack before it")) << swapped.output;

    const auto falling = levels("curve " + falls);
    EXPECT_EQ(falling.exitCode, 1);
    // The drop from 14.3 to 6.3 is 8.0, which is more than the allowed 3.0.
    EXPECT_TRUE(contains(falling.output, "falls/02.txt: score 6.3 falls more than 3.0 below the level before it (14.3)"))
        << falling.output;
    // An allowed drop of 20 accepts the 8.0 fall, but the pack still fails because its last level
    // is no harder than its first.
    const auto tolerant = levels("curve --allow-drop 20 " + falls);
    EXPECT_EQ(tolerant.exitCode, 1);
    EXPECT_TRUE(contains(tolerant.output, "is not harder than the first")) << tolerant.output;
    EXPECT_FALSE(contains(tolerant.output, "falls more than")) << tolerant.output;
}

TEST(LevelsTool, CheckShowsBothAnswersOfAnAmbiguousPuzzle) {
    kit::TempRoot root;
    const auto result = levels("check " + shellQuote(root.write("d.txt", kDiagonal)));
    EXPECT_EQ(result.exitCode, 1);
    // Like `solve`, `check` prints two answers of an ambiguous puzzle.
    EXPECT_TRUE(contains(result.output, "two of the answers:\n")) << result.output;
    EXPECT_TRUE(contains(result.output, "#.\n.#\n")) << result.output;
    EXPECT_TRUE(contains(result.output, ".#\n#.\n")) << result.output;
}

TEST(LevelsTool, GeneratePrintsOrWritesAPuzzleTheToolChecksAsUnique) {
    kit::TempRoot root;
    const auto printed = levels("generate --size 12x9 --level hard --seed 4");
    ASSERT_EQ(printed.exitCode, 0) << printed.output;
    EXPECT_TRUE(contains(printed.output, "title: 12x9 hard #4\n\n")) << printed.output;
    // The same size, level and seed give identical output.
    EXPECT_EQ(levels("generate --size 12x9 --level hard --seed 4").output, printed.output);
    // Printed output is text art that `check` accepts as it is.
    const auto checked = levels("check " + shellQuote(root.write("printed.txt", printed.output)));
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_TRUE(contains(checked.output, "12x9 unique needs-probing")) << checked.output;

    // The extension of -o picks the output format. `--size 10` gives a 10x10 puzzle, and `easy`
    // gives one that is line-solvable.
    for (const char* file : {"easy.xml", "easy.non", "easy.txt"}) {
        const std::string path = root / file;
        const auto written = levels("generate --size 10 --level easy --seed 2 -o " + shellQuote(path));
        ASSERT_EQ(written.exitCode, 0) << file << ": " << written.output;
        const auto again = levels("check " + shellQuote(path));
        EXPECT_EQ(again.exitCode, 0) << again.output;
        EXPECT_TRUE(contains(again.output, "10x10 unique line-solvable")) << again.output;
    }
}

TEST(LevelsTool, GenerateRefusesBadRequestsWithOneLine) {
    // Each request is refused with 2 and one line: a 1x5 size, a side of 201, a size that is not a
    // number, an unknown level, a seed that is not a number, or a missing `--size`.
    const std::string cases[] = {
        "generate --size 1x5 --level easy --seed 1",     "generate --size 201 --level easy --seed 1",
        "generate --size 5xq --level easy --seed 1",     "generate --size 5x5 --level tough --seed 1",
        "generate --size 5x5 --level easy --seed seven", "generate --level easy --seed 1",
        "generate --size 2x2 --level hard --seed 1",  // no 2 x 2 puzzle needs probing
    };
    for (const std::string& arguments : cases) {
        const auto result = levels(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments << ": " << result.output;
        EXPECT_EQ(lineCount(result.output), 1) << arguments << ": " << result.output;
    }
}

}  // namespace
