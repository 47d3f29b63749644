#include "engine/core/fatal_load_error.h"

#include <gtest/gtest.h>

#include "engine/core/message_box.h"

namespace {

TEST(FatalLoadError, NamesTheFileInTheMessage) {
    EXPECT_EQ(KEZ::fatalLoadErrorText("data data.xml"),
              "Ошибка загрузки \"data data.xml\".\n"
              "Файл не найден или ошибка синтаксиса. Например: не закрыт какой-либо узел");
}

TEST(FatalLoadErrorDeathTest, ShowsTheBoxThenExitsWithMinusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Without an installed box the text goes to stderr: caption (the name), then the text.
    KEZ::setMessageBoxHandler(nullptr);
    EXPECT_EXIT(KEZ::fatalLoadError("game.xml"), ::testing::ExitedWithCode(255),
                "game.xml: Ошибка загрузки \"game.xml\"\\.");
}

}  // namespace
