// Decoding images from data files: a damaged file fails without costing what it claims.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/texture.h"
#include "kit/run_command.h"
#include "kit/temp_root.h"

namespace {

std::vector<std::uint8_t> smallPng() {
    kit::TempRoot root;
    const std::vector<std::uint8_t> rgba(4 * 4 * 4, 0x80);
    const std::string path = root / "small.png";
    EXPECT_TRUE(KEZ::writePng(path.c_str(), 4, 4, rgba.data()));
    const std::string bytes = root.read("small.png");
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The first IDAT chunk's length field (big-endian, just before "IDAT").
std::size_t idatLength(const std::vector<std::uint8_t>& png) {
    for (std::size_t i = 4; i + 4 <= png.size(); ++i) {
        if (png[i] == 'I' && png[i + 1] == 'D' && png[i + 2] == 'A' && png[i + 3] == 'T') return i - 4;
    }
    return 0;
}

// Run in a child whose allocations above 64 MB abort the process: found by fuzzing, a PNG of a
// few hundred bytes whose data chunk claims a gigabyte made the decoder reserve it.
TEST(ImageDecoding, DISABLED_AChunkLongerThanTheFileIsRefusedBeforeAnyAllocation) {
    std::vector<std::uint8_t> png = smallPng();
    const std::size_t at = idatLength(png);
    ASSERT_GT(at, 0u);
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(0x3FFFFFF0u >> (24 - 8 * i));
    KS_IMAGE image;
    EXPECT_FALSE(KEZ::decodeImage(png.data(), png.size(), image));
}

TEST(ImageDecoding, WholeImagesDecodeAndLyingChunksAreRefused) {
    KS_IMAGE image;
    const std::vector<std::uint8_t> png = smallPng();
    ASSERT_TRUE(KEZ::decodeImage(png.data(), png.size(), image));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 4);

    const kit::CommandResult child = kit::runTestInChild(
        "ImageDecoding.DISABLED_AChunkLongerThanTheFileIsRefusedBeforeAnyAllocation",
        "ASAN_OPTIONS=max_allocation_size_mb=64:allocator_may_return_null=0");
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

}  // namespace
