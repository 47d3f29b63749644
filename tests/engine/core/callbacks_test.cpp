/*
 * Checks that a callback record counts as registered only once it has a function, and that calling
 * it passes userData.
 */
#include "engine/core/callbacks.h"

#include <gtest/gtest.h>

namespace {
std::int32_t twice(std::uintptr_t word) { return static_cast<std::int32_t>(word * 2); }
}  // namespace

TEST(Callbacks, RecordWithoutFunctionIsNotRegistered) {
    KS_CALLBACK record;
    record.userData = 21;
    EXPECT_FALSE(record.registered());
    record.function = twice;
    ASSERT_TRUE(record.registered());
    // The stored userData 21 reaches twice as its word, which doubles it to 42.
    EXPECT_EQ(record.call(), 42);
}
