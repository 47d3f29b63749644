#include "engine/core/fatal_load_error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/core/message_box.h"
#include "engine/core/thread_registry.h"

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

// Static destructors are what a running sound worker or the main thread still uses; ending
// the process must not run them. This one makes the exit code tell whether they ran.
struct DestructorsRan {
    ~DestructorsRan() { std::_Exit(3); }
};

std::int32_t spinUntilStopped(std::uintptr_t) {
    while (!KEZ::workerStopRequested()) std::this_thread::yield();
    return 1;
}

TEST(FatalLoadErrorDeathTest, FromAWorkerWhileAnotherRunsEndsWithoutDestructors) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A box handler is installed: the text reaches stderr anyway.
    KEZ::setMessageBoxHandler([](const std::string&, const std::string&) {});
    EXPECT_EXIT(
        {
            static DestructorsRan guard;
            KEZ::createWorker(spinUntilStopped, 0);  // the sound worker's stand-in
            std::thread loader([] { KEZ::fatalLoadError("level.xml"); });
            loader.join();
        },
        ::testing::ExitedWithCode(255), "level.xml: Ошибка загрузки");
    KEZ::setMessageBoxHandler(nullptr);
}

}  // namespace
