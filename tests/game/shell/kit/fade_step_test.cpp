// Steps behind the fade when requests overlap: the flow always ends with the step run once
// and the fade gone.
#include "game/shell/kit/fade_step.h"
#include "../menu_fixture.h"

namespace {

using namespace menus_test;

class FadeStepTest : public MenuTest {
protected:
    std::vector<int> ran;
    static void stepOne(std::uintptr_t user) { reinterpret_cast<std::vector<int>*>(user)->push_back(1); }
    static void stepTwo(std::uintptr_t user) { reinterpret_cast<std::vector<int>*>(user)->push_back(2); }
    GG_FLOW_STEP one() { return {&stepOne, reinterpret_cast<std::uintptr_t>(&ran)}; }
    GG_FLOW_STEP two() { return {&stepTwo, reinterpret_cast<std::uintptr_t>(&ran)}; }
};

TEST_F(FadeStepTest, StepsRequestedWhileTheFadeComesInOrGoesOutEachEndWithoutIt) {
    add(kFadeXml);
    runBehindFade(windows, one());
    frames(3);
    runBehindFade(windows, two());  // coming in: the last request wins
    settle();
    EXPECT_EQ(ran, std::vector<int>{2});
    EXPECT_FALSE(shown("Fade_Transition"));

    runBehindFade(windows, one());
    frames(25);  // covered: the step ran, the fade goes out
    ASSERT_EQ(ran, (std::vector<int>{2, 1}));
    ASSERT_TRUE(windows.find("Fade_Transition")->closing());
    runBehindFade(windows, two());  // turns the fade back
    settle();
    EXPECT_EQ(ran, (std::vector<int>{2, 1, 2}));
    EXPECT_FALSE(shown("Fade_Transition"));
}

TEST_F(FadeStepTest, WithoutAFadeTheStepRunsAtOnce) {
    runBehindFade(windows, one());
    EXPECT_EQ(ran, std::vector<int>{1});
}

}  // namespace
