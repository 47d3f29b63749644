// kezlzo packed files as the repository reads them from a folder: header, declared size and
// the LZO1X stream (a lying size or a cut stream must fail cleanly, never write past the end).
#include <memory>

#include "engine/core/packed_file.h"
#include "fuzz_target.h"

FUZZ_TARGET(kezlzo) {
    KCPackedFile file;
    if (!file.open(fuzz::scratchFile(data, size, "packed"))) return;
    auto buffer = std::make_unique<std::uint8_t[]>(file.size() + 1);
    file.read(buffer.get());
}
