/*
 * Checks that showMessageBox hands caption and text to the handler set with setMessageBoxHandler,
 * and without one prints "caption: text" and a newline to stderr.
 */
#include "engine/core/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string gSeen;
void record(const std::string& caption, const std::string& text) { gSeen = caption + "|" + text; }
}  // namespace

TEST(MessageBox, UsesInstalledHandlerThenFallsBackToStderr) {
    // The previous handler is returned so it can be put back at the end.
    auto old = KEZ::setMessageBoxHandler(record);
    KEZ::showMessageBox("Warning", "No sound");
    EXPECT_EQ(gSeen, "Warning|No sound");

    KEZ::setMessageBoxHandler(nullptr);
    testing::internal::CaptureStderr();
    KEZ::showMessageBox("Caption", "Text");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: Text\n");
    KEZ::setMessageBoxHandler(old);
}
