#include "engine/core/packed_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/temp_root.h"

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::uint8_t> sampleText() {
    std::string text;
    for (int i = 0; i < 400; ++i) {
        text += "row " + std::to_string(i % 17) + " of the nonogram;";
    }
    return bytesOf(text);
}

void setDeclaredSize(std::vector<std::uint8_t>& file, std::uint32_t size) {
    for (int i = 0; i < 4; ++i) {
        file[6 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
}

TEST(PackedFile, RoundTripsThroughKezlzo) {
    kit::TempRoot root;
    const std::vector<std::uint8_t> original = sampleText();
    const std::vector<std::uint8_t> packed = KEZ::packKezlzo(original.data(), original.size());
    ASSERT_GT(packed.size(), 10u);
    EXPECT_LT(packed.size(), original.size());
    EXPECT_EQ(std::memcmp(packed.data(), "kezlzo", 6), 0);

    KCPackedFile file;
    ASSERT_TRUE(file.open(root.write("a.xml", packed)));
    EXPECT_TRUE(file.compressed());
    ASSERT_EQ(file.size(), original.size());
    std::vector<std::uint8_t> out(file.size());
    ASSERT_TRUE(file.read(out.data()));
    EXPECT_EQ(out, original);

    // An empty file packs and unpacks too.
    ASSERT_TRUE(file.open(root.write("empty.kez", KEZ::packKezlzo(nullptr, 0))));
    EXPECT_EQ(file.size(), 0u);
    EXPECT_TRUE(file.read(out.data()));
}

TEST(PackedFile, TheMostRepetitiveDataStillOpens) {
    // Long runs pack tightest; the plausibility bound on the declared size must let them pass.
    const std::vector<std::uint8_t> zeros(4u * 1024u * 1024u, 0);
    const std::vector<std::uint8_t> packed = KEZ::packKezlzo(zeros.data(), zeros.size());
    ASSERT_FALSE(packed.empty());
    kit::TempRoot root;
    KCPackedFile file;
    ASSERT_TRUE(file.open(root.write("zeros.kez", packed)));
    std::vector<std::uint8_t> out(file.size());
    ASSERT_TRUE(file.read(out.data()));
    EXPECT_EQ(out, zeros);
}

TEST(PackedFile, PlainFilesReadAsTheyAre) {
    kit::TempRoot root;
    KCPackedFile file;
    ASSERT_TRUE(file.open(root.write("plain.txt", "kezlz")));  // one byte short of the magic
    EXPECT_FALSE(file.compressed());
    ASSERT_EQ(file.size(), 5u);
    char out[5];
    ASSERT_TRUE(file.read(reinterpret_cast<std::uint8_t*>(out)));
    EXPECT_EQ(std::string(out, 5), "kezlz");
    EXPECT_FALSE(file.open(root / "missing.txt"));
}

TEST(PackedFile, BadInputFailsWithoutOverrunningTheBuffer) {
    const std::vector<std::uint8_t> original = sampleText();
    const std::vector<std::uint8_t> good = KEZ::packKezlzo(original.data(), original.size());

    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        bool opens;  // reading must fail whenever opening succeeds
    };
    std::vector<Case> cases;
    cases.push_back({"nine bytes", bytesOf(std::string("kezlzo\x10\x00\x00", 9)), false});
    cases.push_back({"magic only", bytesOf("kezlzo"), false});
    {
        auto f = good;  // claims one byte more than the stream produces
        setDeclaredSize(f, static_cast<std::uint32_t>(original.size() + 1));
        cases.push_back({"size too large", f, true});
    }
    {
        auto f = good;  // claims less than the stream produces: must not write past it
        setDeclaredSize(f, static_cast<std::uint32_t>(original.size() / 2));
        cases.push_back({"size too small", f, true});
    }
    {
        auto f = good;
        for (std::size_t i = 10; i < f.size(); i += 7) {
            f[i] = static_cast<std::uint8_t>(f[i] ^ 0xA5);
        }
        cases.push_back({"corrupt stream", f, true});
    }
    {
        auto f = good;
        f.resize(f.size() / 2);
        cases.push_back({"truncated stream", f, true});
    }
    {
        auto f = good;  // 3 GiB must be refused before anything is allocated
        setDeclaredSize(f, 3u * 1024u * 1024u * 1024u);
        cases.push_back({"gigabytes declared", f, false});
    }
    {
        auto f = good;
        setDeclaredSize(f, KEZ::kPackedSizeLimit + 1);
        cases.push_back({"just above the limit", f, false});
    }
    {
        // Found by fuzzing: 36 stream bytes claiming 191 MB made every read allocate and clear
        // the whole buffer before failing.
        auto f = bytesOf(std::string("kezlzo\xc4\x0b\x6d\x0b", 10) + std::string(36, 'x'));
        cases.push_back({"more than the stream could expand to", f, false});
    }

    kit::TempRoot root;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KCPackedFile file;
        const bool opened = file.open(root.write("case.kez", c.file));
        EXPECT_EQ(opened, c.opens);
        if (!opened) {
            continue;
        }
        // Exactly size() bytes: AddressSanitizer reports any write beyond them.
        std::vector<std::uint8_t> out(file.size());
        EXPECT_FALSE(file.read(out.data()));
    }
}

}  // namespace
