#include "engine/core/packed_file.h"

#include <lzo/lzo1x.h>

#include <cstring>
#include <memory>

namespace {

constexpr char kMagic[6] = {'k', 'e', 'z', 'l', 'z', 'o'};
constexpr long kHeaderBytes = 10;
constexpr std::uint64_t kMaxExpansion = 256;  // output bytes per LZO1X stream byte, rounded up

bool lzoReady() {
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}

}  // namespace

namespace KEZ {

bool isKezlzo(const std::uint8_t* bytes, std::size_t size) {
    return bytes != nullptr && size >= sizeof kMagic && std::memcmp(bytes, kMagic, sizeof kMagic) == 0;
}

std::vector<std::uint8_t> packKezlzo(const std::uint8_t* bytes, std::size_t size) {
    if (!lzoReady() || size > kPackedSizeLimit) {
        return {};
    }
    // Worst case growth of LZO1X on incompressible input.
    const std::size_t bound = size + size / 16 + 64 + 3;
    std::vector<std::uint8_t> out(kHeaderBytes + bound);
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    const auto n = static_cast<std::uint32_t>(size);
    out[6] = static_cast<std::uint8_t>(n);
    out[7] = static_cast<std::uint8_t>(n >> 8);
    out[8] = static_cast<std::uint8_t>(n >> 16);
    out[9] = static_cast<std::uint8_t>(n >> 24);

    std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
    lzo_uint packed = bound;
    static const std::uint8_t kNothing = 0;
    const int rc = lzo1x_1_compress(size ? bytes : &kNothing, size, out.data() + kHeaderBytes,
                                    &packed, work.data());
    if (rc != LZO_E_OK) {
        return {};
    }
    out.resize(kHeaderBytes + packed);
    return out;
}

}  // namespace KEZ

KCPackedFile::~KCPackedFile() { close(); }

void KCPackedFile::close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    size_ = 0;
    packedBytes_ = 0;
    compressed_ = false;
}

bool KCPackedFile::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        return false;
    }
    if (std::fseek(file_, 0, SEEK_END) != 0) {
        close();
        return false;
    }
    const long length = std::ftell(file_);
    if (length < 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
        close();
        return false;
    }

    char magic[sizeof kMagic];
    const bool isPacked = std::fread(magic, 1, sizeof magic, file_) == sizeof magic &&
                          std::memcmp(magic, kMagic, sizeof magic) == 0;
    if (!isPacked) {
        // The size is a 32-bit field everywhere, and callers add one byte for a terminator.
        if (static_cast<unsigned long>(length) >= 0xFFFFFFFFul ||
            std::fseek(file_, 0, SEEK_SET) != 0) {
            close();
            return false;
        }
        size_ = static_cast<std::uint32_t>(length);
        return true;
    }

    unsigned char field[4];
    if (std::fread(field, 1, sizeof field, file_) != sizeof field) {
        close();
        return false;
    }
    const std::uint32_t declared = static_cast<std::uint32_t>(field[0]) |
                                   (static_cast<std::uint32_t>(field[1]) << 8) |
                                   (static_cast<std::uint32_t>(field[2]) << 16) |
                                   (static_cast<std::uint32_t>(field[3]) << 24);
    // LZO1X gives at most about 255 bytes per stream byte (long runs); a size beyond what the
    // stream could ever expand to is a lie, refused before its buffer is allocated.
    const std::uint64_t packed = static_cast<std::uint64_t>(length - kHeaderBytes);
    if (declared > KEZ::kPackedSizeLimit || declared > packed * kMaxExpansion + 4096) {
        close();
        return false;
    }
    compressed_ = true;
    size_ = declared;
    packedBytes_ = packed;
    return true;
}

bool KCPackedFile::read(std::uint8_t* buffer) {
    if (!file_) {
        return false;
    }
    if (!compressed_) {
        return std::fread(buffer, 1, size_, file_) == size_;
    }
    // LZO1X output is at most ~256 times its input, so a stream this long cannot be a file
    // within the size limit either.
    if (packedBytes_ > KEZ::kPackedSizeLimit || !lzoReady()) {
        return false;
    }
    std::unique_ptr<std::uint8_t[]> packed(new std::uint8_t[packedBytes_ ? packedBytes_ : 1]);
    if (std::fread(packed.get(), 1, packedBytes_, file_) != packedBytes_) {
        return false;
    }
    // The bounded decompressor checks both the input and the output limits; it never writes
    // past `size_` bytes even for a hostile stream.
    lzo_uint produced = size_;
    std::uint8_t scratch = 0;
    std::uint8_t* out = size_ ? buffer : &scratch;
    const int rc = lzo1x_decompress_safe(packed.get(), static_cast<lzo_uint>(packedBytes_), out,
                                         &produced, nullptr);
    return rc == LZO_E_OK && produced == size_;
}
