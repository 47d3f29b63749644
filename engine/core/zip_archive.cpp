/*
 * Reads zip entries through minizip. read finds an entry by scanning the stored names in order,
 * opens it raw and reads out all its packed bytes. An encrypted entry goes through KCZipDecrypter,
 * which checks and strips the 12-byte header. The rest is copied (stored) or inflated with zlib
 * (deflated), and the result must match the entry's CRC-32. handle_ is the only state: open
 * replaces it, close releases it, and both entryNames and read move minizip's current-entry
 * cursor.
 */
#include "engine/core/zip_archive.h"

#include <unzip.h>
#include <zlib.h>

#include <cstring>

#include "engine/core/callbacks.h"
#include "engine/core/packed_file.h"
#include "engine/core/zip_crypto.h"

namespace {

// General-purpose flag bits of a zip entry: bit 0 marks encryption, and bit 3 means the sizes and
// CRC follow the data.
constexpr unsigned long kFlagEncrypted = 1u << 0;
constexpr unsigned long kFlagDataDescriptor = 1u << 3;
constexpr int kStored = 0;
constexpr int kDeflated = Z_DEFLATED;

// The first call only learns the sizes. With a name wanted, a second call fills a string presized
// to size_filename, so names are taken byte for byte with no terminator.
bool currentInfo(unzFile zip, unz_file_info64& info, std::string* name) {
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return false;
    }
    if (name) {
        name->assign(info.size_filename, '\0');
        if (info.size_filename > 0 &&
            unzGetCurrentFileInfo64(zip, &info, name->data(), info.size_filename, nullptr, 0,
                                    nullptr, 0) != UNZ_OK) {
            return false;
        }
    }
    return true;
}

// Reads the rest of the current (raw-opened) entry: exactly `count` bytes or failure.
bool readRaw(unzFile zip, std::uint8_t* into, std::uint64_t count) {
    std::uint64_t done = 0;
    while (done < count) {
        const std::uint64_t left = count - done;
        // unzReadCurrentFile takes an unsigned count, so large entries are read in 1 MiB pieces; a
        // 3.5 MiB entry takes four calls.
        const unsigned chunk = left > (1u << 20) ? (1u << 20) : static_cast<unsigned>(left);
        const int got = unzReadCurrentFile(zip, into + done, chunk);
        // Zero means the entry ended before `count` bytes and negative is a minizip error; both
        // fail the whole read.
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::uint64_t>(got);
    }
    return true;
}

// Zip stores deflate data with no zlib header, hence the negative window bits. The whole input and
// output are given at once, so a single Z_FINISH call must reach the stream end and fill exactly
// `outSize` bytes.
bool inflateRaw(const std::uint8_t* in, std::uint64_t inSize, std::uint8_t* out,
                std::uint32_t outSize) {
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) {
        return false;
    }
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = static_cast<uInt>(inSize);
    zs.next_out = out;
    zs.avail_out = outSize;
    const int rc = inflate(&zs, Z_FINISH);
    const bool ok = rc == Z_STREAM_END && zs.total_out == outSize;
    inflateEnd(&zs);
    return ok;
}

}  // namespace

KCZipArchive::~KCZipArchive() { close(); }

bool KCZipArchive::open(const std::string& path) {
    close();
    handle_ = unzOpen64(path.c_str());
    return handle_ != nullptr;
}

void KCZipArchive::close() {
    if (handle_) {
        unzClose(static_cast<unzFile>(handle_));
        handle_ = nullptr;
    }
}

std::vector<std::string> KCZipArchive::entryNames() {
    std::vector<std::string> names;
    auto zip = static_cast<unzFile>(handle_);
    if (!zip) {
        return names;
    }
    // A failure to read an entry's info stops the listing, so the caller gets the names gathered
    // up to that point.
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        std::string name;
        if (!currentInfo(zip, info, &name)) {
            break;
        }
        names.push_back(std::move(name));
    }
    return names;
}

std::int32_t KCZipArchive::read(const std::string& name, const std::string& password,
                                Entry& out) {
    out = Entry{};
    auto zip = static_cast<unzFile>(handle_);
    if (!zip) {
        return KCResult::kFailure;
    }
    unz_file_info64 info{};
    bool found = false;
    // The loop leaves minizip positioned on the matching entry, and the raw open below relies on
    // that.
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK && !found; rc = unzGoToNextFile(zip)) {
        std::string stored;
        if (!currentInfo(zip, info, &stored)) {
            return KCResult::kFailure;
        }
        if (stored == name) {
            found = true;
            break;  // stay on this entry
        }
    }
    if (!found) {
        return KCResult::kFailure;
    }

    const bool encrypted = (info.flag & kFlagEncrypted) != 0;
    const int method = static_cast<int>(info.compression_method);
    // These checks happen before any allocation, so a corrupt size can never ask for more than
    // kPackedSizeLimit bytes.
    if ((method != kStored && method != kDeflated) || (encrypted && password.empty()) ||
        info.uncompressed_size > KEZ::kPackedSizeLimit ||
        info.compressed_size > KEZ::kPackedSizeLimit) {
        return KCResult::kFailure;
    }
    // Encrypted data starts with the 12-byte header, so compressed_size 100 leaves 88 payload
    // bytes; fewer than 12 cannot be valid.
    const std::uint64_t headerBytes = encrypted ? KCZipDecrypter::kHeaderBytes : 0;
    if (info.compressed_size < headerBytes) {
        return KCResult::kShortRead;
    }

    int rawMethod = 0;
    int rawLevel = 0;
    // The last argument 1 asks minizip for raw bytes, so it neither inflates nor decrypts them.
    if (unzOpenCurrentFile2(zip, &rawMethod, &rawLevel, 1) != UNZ_OK) {
        return KCResult::kFailure;
    }
    std::vector<std::uint8_t> packed(info.compressed_size);
    const bool complete = readRaw(zip, packed.data(), packed.size());
    // The entry is closed before any result is checked, so no return path leaves it open.
    unzCloseCurrentFile(zip);
    if (!complete) {
        return KCResult::kShortRead;
    }

    std::uint8_t* payload = packed.data();
    std::uint64_t payloadSize = packed.size();
    if (encrypted) {
        KCZipDecrypter decrypter(password);
        // With a data descriptor the CRC is not known when the header is written, so the check
        // byte comes from dosDate bits 8..15, the high byte of the DOS time.
        const std::uint8_t check = (info.flag & kFlagDataDescriptor)
                                       ? static_cast<std::uint8_t>((info.dosDate >> 8) & 0xffu)
                                       : static_cast<std::uint8_t>((info.crc >> 24) & 0xffu);
        if (!decrypter.checkHeader(payload, check)) {
            return KCResult::kFailure;
        }
        payload += headerBytes;
        payloadSize -= headerBytes;
        // The header bytes were already run through the key schedule by checkHeader, so the keys
        // are in the right state for the payload.
        decrypter.decrypt(payload, payloadSize);
    }

    const auto size = static_cast<std::uint32_t>(info.uncompressed_size);
    // One byte more than the entry, so that text entries can be read as a zero-terminated string.
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[std::size_t{size} + 1]);
    if (method == kStored) {
        if (payloadSize != size) {
            return KCResult::kShortRead;
        }
        if (size > 0) {
            std::memcpy(bytes.get(), payload, size);
        }
    } else if (!inflateRaw(payload, payloadSize, bytes.get(), size)) {
        return KCResult::kShortRead;
    }
    // The CRC covers the uncompressed bytes; a payload with a wrong password that still passed the
    // 1-in-256 header check fails here as a short read.
    if (crc32(0L, bytes.get(), size) != info.crc) {
        return KCResult::kShortRead;
    }
    bytes[size] = 0;
    out.bytes = std::move(bytes);
    out.size = size;
    return KCResult::kSuccess;
}
