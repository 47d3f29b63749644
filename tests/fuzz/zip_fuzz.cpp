// Zip archives as packs ship them: the entry list, then every entry read with the game's
// password (encrypted entries) and without one (plain entries, or a wrong-password refusal).
#include "engine/core/zip_archive.h"
#include "fuzz_target.h"

FUZZ_TARGET(zip) {
    KCZipArchive archive;
    if (!archive.open(fuzz::scratchFile(data, size, "archive"))) return;
    int entries = 0;
    for (const std::string& name : archive.entryNames()) {
        if (++entries > 64) break;  // a long list adds no new paths, only time
        for (const char* password : {"Tessalune", "", "wrong"}) {
            KCZipArchive::Entry entry;
            archive.read(name, password, entry);
        }
    }
}
