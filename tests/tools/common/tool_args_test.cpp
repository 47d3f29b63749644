/*
 * Unit tests of tool_args: parsing a command line against a table of known options, the error
 * messages for misuse, and the checked number readers integerOption and numberOption. All three
 * tests share the kKnown table, in which an option takes a value unless it is marked false.
 */
#include "tools/common/tool_args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// --quiet is the only option here that takes no value.
const std::initializer_list<tool_args::Option> kKnown = {{"--root"}, {"--mount"}, {"-o"}, {"--quiet", false}};

TEST(ToolArgs, ReadsEveryFormInOrder) {
    tool_args::Args args;
    std::string error;
    ASSERT_TRUE(tool_args::parse({"cat", "--root", "data", "--mount=a", "-o", "-x", "--quiet", "--mount", "b",
                                  "-", "--", "--root"},
                                 kKnown, args, error))
        << error;
    // Every word after "--" is positional, even one that looks like an option, and a lone "-" is
    // positional too.
    EXPECT_EQ(args.positional, (Words{"cat", "-", "--root"}));
    EXPECT_EQ(args.value("--root"), "data");
    EXPECT_EQ(args.value("-o"), "-x");  // a value may start with a dash
    // A repeated option keeps all its values in order, and value() gives the last of them.
    EXPECT_EQ(args.values("--mount"), (Words{"a", "b"}));
    EXPECT_EQ(args.value("--mount"), "b");
    EXPECT_TRUE(args.has("--quiet"));
    EXPECT_FALSE(args.has("--password"));
    EXPECT_EQ(args.value("--password", "fallback"), "fallback");
}

TEST(ToolArgs, MistakesAreNamed) {
    struct Case {
        Words words;
        const char* message;
    };
    // Unknown short and long options are both rejected, a value option at the end of the line has
    // no value, and an option without a value refuses the --name=value form.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-r", "x"}, "unknown option -r"},
        {{"--root"}, "--root needs a value"},
        {{"--quiet=yes"}, "--quiet takes no value"},
    };
    for (const Case& c : cases) {
        tool_args::Args args;
        std::string error;
        EXPECT_FALSE(tool_args::parse(c.words, kKnown, args, error)) << c.message;
        EXPECT_EQ(error, c.message);
    }
}

TEST(ToolArgs, NumbersAreWholeFiniteAndInRange) {
    tool_args::Args args;
    std::string error;
    ASSERT_TRUE(tool_args::parse({"--root", "12", "--mount", "inf"}, kKnown, args, error));
    long long count = -1;
    EXPECT_TRUE(tool_args::integerOption(args, "--root", 0, 12, count, error));
    EXPECT_EQ(count, 12);
    // 12 lies outside 0..11, and the error message quotes the text as it was given.
    EXPECT_FALSE(tool_args::integerOption(args, "--root", 0, 11, count, error));
    EXPECT_EQ(error, "--root takes a whole number from 0 to 11, not \"12\"");
    double seconds = 1.0;
    // "inf" is not finite, so the call fails and leaves seconds unchanged.
    EXPECT_FALSE(tool_args::numberOption(args, "--mount", 0, 600, seconds, error));
    EXPECT_EQ(seconds, 1.0);
    EXPECT_TRUE(tool_args::numberOption(args, "-o", 0, 600, seconds, error));  // absent: unchanged
    EXPECT_EQ(seconds, 1.0);
}

}  // namespace
