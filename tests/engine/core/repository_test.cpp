/*
 * Tests KCRepository, which resolves file names against a data root, memory files and mounted
 * folders or zip archives, loads bytes, parses XML and converts textures on demand. acquireXml
 * raises an entry's refs and release lowers them. Only collectGarbage frees data and removes
 * mounts whose unmount had to wait. mount returns 1 on success, -1 for a missing, empty or
 * non-archive path, and -110 when repeated with no new files.
 */
#include "engine/core/repository.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/callbacks.h"
#include "engine/core/last_error.h"
#include "engine/core/packed_file.h"
#include "kit/run_command.h"
#include "kit/temp_root.h"

namespace {

// Reads the loaded bytes as text by length, leaving out the terminating zero that size counts for
// plain files.
std::string textOf(const KCFileEntry& entry) {
    return std::string(static_cast<const char*>(entry.data), entry.length);
}

// Stands in for the renderer: hands out distinct opaque tokens and records what comes back.
class FakeTextures : public KITextureConverter {
public:
    // Records the bytes each conversion received and returns token n for the nth conversion, so
    // the first texture is token(1) and token(0) stays free for the default texture.
    KCTexture* textureFromMemory(const std::uint8_t* bytes, std::uint32_t size) override {
        decoded.emplace_back(reinterpret_cast<const char*>(bytes), size);
        return token(decoded.size());
    }
    KCTexture* defaultTexture() override { return token(0); }
    void releaseTexture(KCTexture* texture) override { released.push_back(texture); }

    // Addresses of slots elements serve as distinct fake texture pointers; i must stay below 8 to
    // remain inside the array.
    KCTexture* token(std::size_t i) { return reinterpret_cast<KCTexture*>(&slots[i]); }

    std::vector<std::string> decoded;
    std::vector<KCTexture*> released;
    char slots[8] = {};
};

class RepositoryTest : public ::testing::Test {
protected:
    kit::TempRoot root;
};

// Without a prefix, the data root is searched first, then mounts in the order they were made. A
// name made of a mount path, a blank and a file name searches only that mount. If the first word
// is not a mount the whole name is used, and three words never match.
TEST_F(RepositoryTest, NameLookupFollowsMountPrefixRules) {
    root.write("both.xml", "root");
    root.write("only_root.txt", "r");
    root.write("a/both.xml", "a");
    root.write("a/first.txt", "a-first");
    root.write("a/x y", "space in a");
    root.write("b/first.txt", "b-first");
    root.write("b/only_b.txt", "b");
    root.write("data/share/main/other/sound.xml", "sound");
    KCRepository repo(root.path());
    ASSERT_EQ(repo.mount(""), 1);
    ASSERT_EQ(repo.mount("a"), 1);
    ASSERT_EQ(repo.mount("b"), 1);
    ASSERT_EQ(repo.mount("data/share/main/other"), 1);

    struct Case {
        const char* name;
        const char* content;  // nullptr: not found
    };
    const Case cases[] = {
        {"both.xml", "root"},          // the data root beats every mount
        {"first.txt", "a-first"},      // the mount made first wins
        {"only_b.txt", "b"},
        {"a both.xml", "a"},           // a mount prefix looks only in that mount
        {"b first.txt", "b-first"},
        {"a only_b.txt", nullptr},     // ... and nowhere else
        {"data/share/main/other sound.xml", "sound"},
        {"x y", "space in a"},         // no mount "x": the whole name, blank included
        {"a x y", nullptr},            // three words never match
        {"", nullptr},
        {"BOTH.XML", nullptr},         // names are case-sensitive
        {"nothing.here", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KCFileEntry* entry = repo.findFile(c.name);
        // lastFound always equals the latest findFile result, nullptr included.
        EXPECT_EQ(repo.lastFound(), entry);
        if (!c.content) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(repo.loadBytes(*entry), 1);
        EXPECT_EQ(textOf(*entry), c.content);
    }
}

// A folder mount lists only its top-level files. Mounting again with an unchanged file count gives
// -110. A different count rescans the same mount and adds only the new file.
TEST_F(RepositoryTest, MountResultsAndNoDuplicates) {
    root.write("pack/one.xml", "1");
    root.write("pack/two.xml", "2");
    root.write("pack/sub/deeper.xml", "not listed");
    root.makeFolder("empty");
    root.write("plain.bin", "not an archive");
    KCRepository repo(root.path());

    EXPECT_EQ(repo.mount("missing"), -1);
    EXPECT_EQ(repo.mount("empty"), -1);
    EXPECT_EQ(repo.mount("plain.bin"), -1);
    ASSERT_EQ(repo.mount("pack"), 1);
    EXPECT_EQ(repo.mount("pack"), -110);
    ASSERT_EQ(repo.mounts().size(), 1u);
    EXPECT_EQ(repo.mounts()[0]->entries.size(), 2u);  // files only, not subfolders

    // A new file makes the counts differ: the same mount takes it, still without duplicates.
    root.write("pack/three.xml", "3");
    EXPECT_EQ(repo.mount("pack"), 1);
    ASSERT_EQ(repo.mounts().size(), 1u);
    EXPECT_EQ(repo.mounts()[0]->entries.size(), 3u);
}

// An empty data root makes mount return 0, set the last error and call onResourcesDirCreated once.
// After a file appears, mount succeeds and further rescans add nothing.
TEST_F(RepositoryTest, RootMountReportsEmptyRootAndCallsBack) {
    static int calls = 0;
    calls = 0;
    // The lambda captures nothing, so the counter must be static for the lambda to reach it.
    gApp.onResourcesDirCreated = {0, [](std::uintptr_t) -> std::int32_t { return ++calls; }};
    KCRepository repo(root.path());
    KEZ::setLastError("");
    EXPECT_EQ(repo.mount(""), 0);
    EXPECT_EQ(KEZ::lastError(), "Main repository is empty");
    EXPECT_EQ(calls, 1);

    root.write("game.xml", "<game/>");
    EXPECT_EQ(repo.mount(""), 1);
    EXPECT_EQ(repo.rootFiles().size(), 1u);
    EXPECT_EQ(repo.mount(""), 1);  // rescanning adds no duplicate
    EXPECT_EQ(repo.rootFiles().size(), 1u);
    gApp.onResourcesDirCreated = {};
}

// Plain files load with a zero byte appended, so size is length + 1 and an empty file loads as one
// zero byte. A header too short after the packed magic gives -108 and leaves the entry unloaded. A
// packed file is unpacked on load.
TEST_F(RepositoryTest, LoadBytesOfPlainPackedAndBrokenFiles) {
    root.write("empty.txt", "");
    // The explicit length keeps the embedded zero bytes a plain literal would cut off.
    root.write("short.kez", std::string_view("kezlzo\x05\x00\x00", 9));
    const std::string text = "a line that repeats, a line that repeats, a line that repeats";
    root.write("packed.xml", KEZ::packKezlzo(reinterpret_cast<const std::uint8_t*>(text.data()),
                                             text.size()));
    KCRepository repo(root.path());
    ASSERT_EQ(repo.mount(""), 1);

    KCFileEntry* empty = repo.findFile("empty.txt");
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(repo.loadBytes(*empty), 1);
    EXPECT_EQ(empty->size, 1u);
    EXPECT_EQ(static_cast<const char*>(empty->data)[0], '\0');

    KCFileEntry* shortFile = repo.findFile("short.kez");
    ASSERT_NE(shortFile, nullptr);
    EXPECT_EQ(repo.loadBytes(*shortFile), -108);
    EXPECT_FALSE(shortFile->loaded);
    EXPECT_EQ(shortFile->data, nullptr);

    KCFileEntry* packed = repo.findFile("packed.xml");
    ASSERT_NE(packed, nullptr);
    ASSERT_EQ(repo.loadBytes(*packed), 1);
    EXPECT_EQ(packed->size, text.size() + 1);
    EXPECT_EQ(textOf(*packed), text);
    EXPECT_EQ(static_cast<const char*>(packed->data)[text.size()], '\0');

    // The folder vanished after mounting.
    root.write("gone/file.txt", "x");
    ASSERT_EQ(repo.mount("gone"), 1);
    // The entry survives the folder's removal, so the failed read surfaces as -1 from loadBytes.
    std::filesystem::remove_all(root / "gone");
    KCFileEntry* gone = repo.findFile("gone file.txt");
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(repo.loadBytes(*gone), -1);
}

// A file is parsed once and every caller gets the same document, each acquire raising refs.
// release returns true only when refs reaches zero, which queues the entry for collection. A parse
// failure leaves the entry unloaded.
TEST_F(RepositoryTest, AcquireXmlCountsReferencesAndRejectsBrokenDocuments) {
    root.write("good.xml", "<game><edition name=\"desktop\"/></game>");
    root.write("bad.xml", "<game><edition></game>");
    KCRepository repo(root.path());
    ASSERT_EQ(repo.mount(""), 1);

    pugi::xml_document* doc = repo.acquireXml("good.xml");
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->child("game").child("edition").attribute("name").value(), "desktop");
    EXPECT_EQ(repo.acquireXml("good.xml"), doc);  // parsed once, shared
    KCFileEntry* entry = repo.findFile("good.xml");
    EXPECT_EQ(entry->refs, 2);
    EXPECT_EQ(repo.findByData(doc), entry);

    EXPECT_FALSE(repo.release(doc));
    EXPECT_TRUE(repo.release(doc));
    EXPECT_FALSE(repo.release(doc));  // an extra release changes nothing
    EXPECT_EQ(entry->refs, 0);
    EXPECT_EQ(repo.pendingReleases(), 1);

    EXPECT_EQ(repo.acquireXml("bad.xml"), nullptr);
    EXPECT_FALSE(repo.findFile("bad.xml")->loaded);
    EXPECT_EQ(repo.acquireXml("missing.xml"), nullptr);
}

// Unmounting a folder with a referenced entry returns false and defers removal. Collections keep
// the mount while refs is non-zero. The first collection after the last release returns the
// texture through the converter and removes the mount.
TEST_F(RepositoryTest, UnmountInUseWaitsForTheFirstCollectionAfterLastRelease) {
    root.write("gui/button.png", "png bytes");
    root.write("gui/panel.png", "more png bytes");
    FakeTextures textures;
    KCRepository repo(root.path());
    repo.setTextureConverter(&textures);
    ASSERT_EQ(repo.mount("gui"), 1);

    KCFileEntry* entry = repo.findFile("gui button.png");
    ASSERT_NE(entry, nullptr);
    KCTexture* texture = repo.loadTexture(*entry);
    ASSERT_EQ(texture, textures.token(1));
    EXPECT_EQ(textures.decoded.at(0), "png bytes");
    EXPECT_EQ(repo.loadTexture(*entry), texture);  // converted once
    // The single release below brings refs from 1 to zero, so loadTexture did not raise it; the
    // test marks the texture in use by hand.
    ++entry->refs;

    EXPECT_FALSE(repo.unmount("gui"));
    EXPECT_EQ(repo.collectGarbage(), 2);  // drops the unused entry, keeps the one in use
    ASSERT_EQ(repo.mounts().size(), 1u);
    EXPECT_TRUE(textures.released.empty());

    EXPECT_TRUE(repo.release(texture));
    ASSERT_EQ(repo.mounts().size(), 1u);  // releasing frees nothing by itself
    EXPECT_EQ(repo.collectGarbage(), 1);
    EXPECT_TRUE(repo.mounts().empty());
    EXPECT_EQ(textures.released, std::vector<KCTexture*>{texture});
    EXPECT_EQ(repo.findFile("gui button.png"), nullptr);
}

TEST_F(RepositoryTest, GarbageCollectionFreesUnreferencedAndKeepsReferenced) {
    root.write("keep.xml", "<a/>");
    root.write("drop.xml", "<b/>");
    KCRepository repo(root.path());
    ASSERT_EQ(repo.mount(""), 1);
    ASSERT_NE(repo.acquireXml("keep.xml"), nullptr);
    pugi::xml_document* drop = repo.acquireXml("drop.xml");
    ASSERT_NE(drop, nullptr);
    repo.release(drop);

    EXPECT_EQ(repo.collectGarbage(), 2);
    EXPECT_TRUE(repo.findFile("keep.xml")->loaded);
    EXPECT_FALSE(repo.findFile("drop.xml")->loaded);
    EXPECT_EQ(repo.findByData(drop), nullptr);

    // Unmounting the root dooms the loaded entry; it outlives the unmount until freed.
    EXPECT_FALSE(repo.unmount(""));
    // The doomed entry stays in rootFiles until its last reference is released and a collection
    // runs.
    EXPECT_EQ(repo.rootFiles().size(), 1u);
    repo.release(repo.findFile("keep.xml")->data);
    repo.collectGarbage();
    EXPECT_TRUE(repo.rootFiles().empty());
}

// A file the program makes itself: found by its exact name (blanks and all) before the data
// root, loaded again after garbage collection freed its copy, and not replaced while in use.
TEST_F(RepositoryTest, MemoryFilesLoadLikeFilesAndOutliveCollection) {
    root.write("same.xml", "<disk/>");
    KCRepository repo(root.path());
    ASSERT_EQ(repo.mount(""), 1);
    // The memory file hides the disk file of the same name, as the parsed document below shows.
    ASSERT_TRUE(repo.addMemoryFile("same.xml", "<memory/>"));
    ASSERT_TRUE(repo.addMemoryFile("my folder level 1.xml", "<level/>"));

    KCFileEntry* odd = repo.findFile("my folder level 1.xml");
    ASSERT_NE(odd, nullptr);
    ASSERT_EQ(repo.loadBytes(*odd), 1);
    EXPECT_EQ(textOf(*odd), "<level/>");
    EXPECT_EQ(static_cast<const char*>(odd->data)[odd->length], '\0') << "readers rely on the trailing zero";

    pugi::xml_document* document = repo.acquireXml("same.xml");
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->child("memory"));
    EXPECT_FALSE(repo.addMemoryFile("same.xml", "<other/>")) << "replaced while in use";
    repo.release(document);
    repo.collectGarbage();
    // Collection freed the loaded copy, but the memory file's contents stay for the next acquire.
    EXPECT_FALSE(repo.findFile("same.xml")->loaded);
    document = repo.acquireXml("same.xml");
    ASSERT_NE(document, nullptr) << "the contents must survive collection";
    EXPECT_TRUE(document->child("memory"));
    repo.release(document);

    repo.collectGarbage();
    // With no reference left, addMemoryFile may replace the contents.
    ASSERT_TRUE(repo.addMemoryFile("same.xml", "<other/>"));
    KCFileEntry* replaced = repo.findFile("same.xml");
    ASSERT_EQ(repo.loadBytes(*replaced), 1);
    EXPECT_EQ(textOf(*replaced), "<other/>");
}

// Mounting again while an unmount is pending cancels it, so the collection after the last release
// keeps the mount and both entries.
TEST_F(RepositoryTest, RemountRevivesAPendingUnmount) {
    root.write("data/data.xml", "<data/>");
    root.write("data/other.xml", "<other/>");
    KCRepository repo(root.path());
    ASSERT_EQ(repo.mount("data"), 1);
    ASSERT_NE(repo.acquireXml("data data.xml"), nullptr);
    EXPECT_FALSE(repo.unmount("data"));
    EXPECT_EQ(repo.mount("data"), 1);
    repo.release(repo.findFile("data data.xml")->data);
    repo.collectGarbage();
    ASSERT_EQ(repo.mounts().size(), 1u);
    EXPECT_NE(repo.findFile("data data.xml"), nullptr);
    EXPECT_NE(repo.findFile("data other.xml"), nullptr);
}

// With no converter, loadTexture gives nullptr, and loadSound gives nullptr here too. With a
// converter but unreadable bytes it falls back to the default texture and leaves the entry
// unloaded. Releasing the default texture returns false.
TEST_F(RepositoryTest, TexturesWithoutHooksOrBytes) {
    root.write("img/a.png", "a");
    KCRepository repo(root.path());
    ASSERT_EQ(repo.mount("img"), 1);
    KCFileEntry* entry = repo.findFile("a.png");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(repo.loadTexture(*entry), nullptr);
    EXPECT_EQ(repo.loadSound(*entry, 2, true), nullptr);

    FakeTextures textures;
    repo.setTextureConverter(&textures);
    std::filesystem::remove(root / "img/a.png");
    EXPECT_EQ(repo.loadTexture(*entry), textures.defaultTexture());
    EXPECT_FALSE(entry->loaded);
    EXPECT_FALSE(repo.release(textures.defaultTexture()));
}

// Zip archives are built with the zip program, as content authors do.
class RepositoryZipTest : public RepositoryTest {
protected:
    // Zips level.xml at the top and deep/notes.txt in a subfolder from src, adding -P with the
    // shell-quoted password only when one is given.
    void makeZip(const std::string& archive, const std::string& password) {
        root.write("src/level.xml", "<level width=\"5\"/>");
        root.write("src/deep/notes.txt", std::string(3000, 'n'));
        const std::string pass = password.empty() ? "" : "-P " + kit::shellQuote(password) + " ";
        const auto result = kit::runCommand("cd " + kit::shellQuote(root / "src") +
                                            " && zip -q -r " + pass +
                                            kit::shellQuote(root / archive) + " level.xml deep");
        ASSERT_EQ(result.exitCode, 0);
    }
};

// Entries of an encrypted archive take the repository's app name as their password. With the
// matching name they load and parse; with another, reading fails and the entry stays unloaded.
// Archive entries get no added terminator, so size equals length. Stored names, folder part
// included, are found without the archive prefix.
TEST_F(RepositoryZipTest, EncryptedArchiveNeedsTheAppName) {
    makeZip("pack.zip", "LumigroveTessalune");
    KCRepository repo(root.path());
    repo.setAppName("LumigroveTessalune");
    ASSERT_EQ(repo.mount("pack.zip"), 1);
    KCFileEntry* level = repo.findFile("pack.zip level.xml");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->password, "LumigroveTessalune");
    ASSERT_EQ(repo.loadBytes(*level), 1);
    EXPECT_EQ(textOf(*level), "<level width=\"5\"/>");
    EXPECT_EQ(level->size, level->length);  // archive entries count no terminator

    KCFileEntry* notes = repo.findFile("deep/notes.txt");  // stored names keep their folders
    ASSERT_NE(notes, nullptr);
    ASSERT_EQ(repo.loadBytes(*notes), 1);
    EXPECT_EQ(textOf(*notes), std::string(3000, 'n'));

    KCRepository wrong(root.path());
    wrong.setAppName("SomeoneElse");
    ASSERT_EQ(wrong.mount("pack.zip"), 1);
    KCFileEntry* locked = wrong.findFile("pack.zip level.xml");
    ASSERT_NE(locked, nullptr);
    EXPECT_NE(wrong.loadBytes(*locked), 1);
    EXPECT_FALSE(locked->loaded);
    EXPECT_EQ(wrong.acquireXml("pack.zip level.xml"), nullptr);
}

// An unencrypted archive reads under any app name, and mounting it twice gives -110 as a folder
// does.
TEST_F(RepositoryZipTest, PlainArchiveReadsWithAnyName) {
    makeZip("plain.zip", "");
    KCRepository repo(root.path());
    repo.setAppName("LumigroveTessalune");
    ASSERT_EQ(repo.mount("plain.zip"), 1);
    EXPECT_EQ(repo.mount("plain.zip"), -110);
    pugi::xml_document* doc = repo.acquireXml("plain.zip level.xml");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->child("level").attribute("width").as_int(), 5);
}

}  // namespace
