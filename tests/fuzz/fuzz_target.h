// One fuzz target per reader of outside data. A target is a function over arbitrary bytes that
// must never crash, hang or trip a sanitizer, whatever the bytes are.
//
// The same target source builds two ways: with libFuzzer (the `fuzz` preset) it becomes the
// LLVMFuzzerTestOneInput of its own program; in the normal builds it registers itself with the
// replay driver, which runs the kept corpora and crash inputs as regression tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using Body = void (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;
    Body body;
};

// The replay driver's table. registerTarget returns true so it can initialise a static.
bool registerTarget(const char* name, Body body);
const std::vector<Target>& targets();

// Writes the bytes to this process's scratch file `name` (in a private temporary folder
// removed at exit) and returns the file's full path. The readers under test take paths.
std::string scratchFile(const std::uint8_t* data, std::size_t size, std::string_view name);
// The private temporary folder itself (created on first use).
const std::string& scratchFolder();

// The bytes as the repository hands a file of a folder to its reader: a kezlzo image is
// unpacked through the packed-file reader, plain bytes pass as they are. Empty when the packed
// reader refuses the file (as the repository would).
std::optional<std::string> readAsStored(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz

#ifdef TESSALUNE_LIBFUZZER
#define FUZZ_TARGET(name)                                                                   \
    static void fuzzBody_##name(const std::uint8_t* data, std::size_t size);                \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {     \
        fuzzBody_##name(data, size);                                                        \
        return 0;                                                                           \
    }                                                                                       \
    static void fuzzBody_##name(const std::uint8_t* data, std::size_t size)
#else
#define FUZZ_TARGET(name)                                                                   \
    static void fuzzBody_##name(const std::uint8_t* data, std::size_t size);                \
    [[maybe_unused]] static const bool fuzzRegistered_##name =                              \
        fuzz::registerTarget(#name, &fuzzBody_##name);                                      \
    static void fuzzBody_##name(const std::uint8_t* data, std::size_t size)
#endif
