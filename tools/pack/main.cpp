// morvane-pack: kezlzo compression, and listing and reading files through the repository
// exactly as the game does (data root, mounted folders, kezlzo files, zip archives).
// Exit status: 0 done; 1 a file could not be read, found or written; 2 bad command line.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/directory.h"
#include "engine/core/packed_file.h"
#include "engine/core/repository.h"
#include "game/shell/start/app_settings.h"
#include "tools/pack/pack_options.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadCommandLine = 2;

// Returns kFailed so a caller can print and leave in one statement, as in `return fail(...)`.
int fail(const std::string& message) {
    std::fprintf(stderr, "morvane-pack: %s\n", message.c_str());
    return kFailed;
}

int packFile(const pack::PackOptions& options) {
    std::ifstream in(options.input, std::ios::binary);
    if (!in) {
        return fail(options.input + ": cannot be read");
    }
    // Reads the input whole as raw bytes; the extra parentheses keep the declaration from being
    // read as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // bad() separates a real read error from the normal end of the file, which sets only eof and
    // fail.
    if (in.bad()) {
        return fail(options.input + ": cannot be read");
    }
    // The game unpacks once: a file packed twice would reach it as the inner kezlzo image.
    if (KEZ::isKezlzo(bytes.data(), bytes.size())) {
        return fail(options.input + ": already a kezlzo file; not packed again");
    }
    const std::vector<std::uint8_t> packed = KEZ::packKezlzo(bytes.data(), bytes.size());
    // An empty result from packKezlzo is the only failure signal it gives, so the size limit is
    // offered as a likely cause rather than stated.
    if (packed.empty()) {
        return fail(options.input + ": cannot be compressed (larger than " +
                    std::to_string(KEZ::kPackedSizeLimit) + " bytes?)");
    }
    std::ofstream out(options.output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(packed.data()),
              static_cast<std::streamsize>(packed.size()));
    // Closing flushes the stream, so a write error that shows up only at flush is still caught by
    // the check below.
    out.close();
    if (!out) {
        return fail(options.output + ": cannot be written");
    }
    std::printf("morvane-pack: %s: %zu -> %zu bytes\n", options.output.c_str(), bytes.size(),
                packed.size());
    return 0;
}

// Mounts the root and every --mount; false (with the message printed) when one fails.
bool mountAll(const pack::PackOptions& options, KCRepository& repo) {
    // The zip password is passed as the application name; hasPassword picks between the given
    // password and the game's own name.
    repo.setAppName(options.hasPassword ? options.password : gcAppSettings::kApplicationName);
    if (!KEZ::isDirectory(options.root)) {
        fail(options.root + ": no such folder");
        return false;
    }
    // The empty path mounts the data root itself; its result is not checked because the root was
    // just found to be a folder.
    repo.mount("");
    for (const std::string& path : options.mounts) {
        // A result of -1 is the repository's failure for a mount, and the first failure stops the
        // whole command.
        if (repo.mount(path) == -1) {
            fail(path + ": no such folder or archive with files under " + options.root);
            return false;
        }
    }
    return true;
}

int catFile(const pack::PackOptions& options) {
    KCRepository repo(options.root);
    if (!mountAll(options, repo)) {
        return kFailed;
    }
    // The name is either a root file ("file") or a mounted one ("mount file"), as the usage text
    // says.
    KCFileEntry* entry = repo.findFile(options.name);
    if (!entry) {
        return fail(options.name + ": not found");
    }
    const std::int32_t rc = repo.loadBytes(*entry);
    // Success needs both the result 1 and the loaded flag; anything else is reported with the raw
    // result for diagnosis.
    if (rc != 1 || !entry->loaded) {
        return fail(options.name + ": cannot be read (result " + std::to_string(rc) + ")");
    }
    // The bytes go to stdout unchanged, and the flush is checked so a write error on a pipe or a
    // full disk gives exit status 1 rather than 0.
    if (std::fwrite(entry->data, 1, entry->length, stdout) != entry->length ||
        std::fflush(stdout) != 0) {
        return fail(options.name + ": cannot be written to the output");
    }
    return 0;
}

int listFiles(const pack::PackOptions& options) {
    KCRepository repo(options.root);
    if (!mountAll(options, repo)) {
        return kFailed;
    }
    // Root files are printed with an empty first column, so every line has the "mount<TAB>name"
    // form.
    for (const auto& [name, entry] : repo.rootFiles()) {
        std::printf("\t%s\n", name.c_str());
    }
    for (const auto& mount : repo.mounts()) {
        for (const auto& [name, entry] : mount->entries) {
            std::printf("%s\t%s\n", mount->name.c_str(), name.c_str());
        }
    }
    return std::fflush(stdout) == 0 ? 0 : kFailed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help is recognised only as the sole argument; "--help" next to other words goes to
    // parseOptions and is rejected there.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(pack::usageText().c_str(), stdout);
        return 0;
    }
    pack::PackOptions options;
    std::string error;
    if (!pack::parseOptions(args, options, error)) {
        std::fprintf(stderr, "morvane-pack: %s\n\n%s", error.c_str(), pack::usageText().c_str());
        return kBadCommandLine;
    }
    if (options.command == "pack") {
        return packFile(options);
    }
    // parseOptions accepts only "pack", "cat" and "ls", so anything that is not "cat" here is
    // "ls".
    return options.command == "cat" ? catFile(options) : listFiles(options);
}
