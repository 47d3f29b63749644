// Checks the Resources/ tree that the `resources` target builds from content/: the folders and
// files the game looks for exist, every XML file parses (plain or kezlzo-packed), the string
// tables of all languages hold the same keys, and every sound named in sound.xml decodes with
// a plausible length.
#include <gtest/gtest.h>

#include <lzo/lzo1x.h>
#include <pugixml.hpp>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(TESSALUNE_BINARY_DIR) / "Resources";

std::vector<char> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of a data file as the game sees them: kezlzo files ("kezlzo", uint32 LE size,
// LZO1X stream) are unpacked, everything else is returned as is. nullopt on a broken file.
std::optional<std::vector<char>> readData(const fs::path& path) {
  std::vector<char> raw = readBytes(path);
  if (raw.size() < 6 || std::memcmp(raw.data(), "kezlzo", 6) != 0) return raw;
  if (raw.size() < 10 || lzo_init() != LZO_E_OK) return std::nullopt;
  const auto* b = reinterpret_cast<const unsigned char*>(raw.data());
  const std::uint32_t size = b[6] | (b[7] << 8) | (b[8] << 16) | (std::uint32_t(b[9]) << 24);
  std::vector<char> out(size);
  lzo_uint outLen = size;
  const int rc = lzo1x_decompress_safe(b + 10, raw.size() - 10,
                                       reinterpret_cast<unsigned char*>(out.data()), &outLen,
                                       nullptr);
  if (rc != LZO_E_OK || outLen != size) return std::nullopt;
  return out;
}

bool parseXml(const fs::path& path, pugi::xml_document& doc, std::string& error) {
  auto bytes = readData(path);
  if (!bytes) {
    error = "cannot unpack";
    return false;
  }
  auto result = doc.load_buffer(bytes->data(), bytes->size());
  if (!result) error = result.description();
  return bool(result);
}

// A repository name is "mount file" or a plain file name in the data root.
fs::path resolve(const std::string& name) {
  auto blank = name.find(' ');
  if (blank == std::string::npos) return kRoot / name;
  return kRoot / name.substr(0, blank) / name.substr(blank + 1);
}

// Keys of a strings.xml in sheet order (cell 1 of every row of the first table).
std::vector<std::string> stringKeys(const fs::path& path) {
  pugi::xml_document doc;
  std::string error;
  EXPECT_TRUE(parseXml(path, doc, error)) << path << ": " << error;
  std::vector<std::string> keys;
  auto table = doc.child("Workbook").child("Worksheet").child("Table");
  for (auto row = table.child("Row"); row; row = row.next_sibling("Row")) {
    keys.emplace_back(row.first_child().first_child().child_value());
  }
  return keys;
}

// Decoded length in seconds, or a negative value when the file does not decode.
double oggSeconds(const fs::path& path) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return -1.0;
  double seconds = ov_time_total(&vf, -1);
  // Decode the whole stream: a damaged file can have a valid header and broken packets.
  std::vector<char> pcm(4096);
  int section = 0;
  long total = 0;
  for (long n; (n = ov_read(&vf, pcm.data(), int(pcm.size()), 0, 2, 1, &section)) != 0;) {
    if (n < 0) {
      seconds = -1.0;
      break;
    }
    total += n;
  }
  if (total == 0) seconds = -1.0;
  ov_clear(&vf);
  return seconds;
}

}  // namespace

TEST(Resources, HasTheLayoutTheGameMounts) {
  ASSERT_TRUE(fs::is_directory(kRoot)) << kRoot << " missing: build the `resources` target";
  for (const char* file : {"game.xml", "data/data.xml", "data/en/strings.xml",
                           "data/ru/strings.xml", "data/share/main/other/editions.xml",
                           "data/share/main/other/sound.xml", "data/share/main/other/gCursor.xml"}) {
    EXPECT_TRUE(fs::is_regular_file(kRoot / file)) << file;
  }
  for (const char* dir : {"data/share/main/other", "data/share/font", "data/share/image/gui"}) {
    EXPECT_TRUE(fs::is_directory(kRoot / dir)) << dir;
  }
}

TEST(Resources, EveryXmlFileParses) {
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    pugi::xml_document doc;
    std::string error;
    EXPECT_TRUE(parseXml(entry.path(), doc, error)) << entry.path() << ": " << error;
    EXPECT_TRUE(doc.first_child()) << entry.path() << " is empty";
    ++count;
  }
  EXPECT_GT(count, 5);
}

TEST(Resources, GameXmlNamesAnEditionAndALanguageThatExist) {
  pugi::xml_document game, editions;
  std::string error;
  ASSERT_TRUE(parseXml(kRoot / "game.xml", game, error)) << error;
  ASSERT_TRUE(parseXml(kRoot / "data/share/main/other/editions.xml", editions, error)) << error;
  std::string lang, edition;
  for (auto p : game.first_child().children()) {
    if (std::string(p.attribute("key").value()) == "lang") lang = p.attribute("value").value();
    if (std::string(p.attribute("key").value()) == "edition") edition = p.attribute("value").value();
  }
  EXPECT_TRUE(fs::is_regular_file(kRoot / "data" / lang / "strings.xml")) << lang;
  bool found = false;
  for (auto e : editions.first_child().children()) {
    for (auto p : e.children()) {
      found |= std::string(p.attribute("key").value()) == "type" &&
               p.attribute("value").value() == edition;
    }
  }
  EXPECT_TRUE(found) << "no edition of type " << edition;
}

TEST(Resources, StringTablesOfAllLanguagesHoldTheSameKeys) {
  const auto en = stringKeys(kRoot / "data/en/strings.xml");
  ASSERT_GT(en.size(), 50u);
  EXPECT_EQ(std::set<std::string>(en.begin(), en.end()).size(), en.size()) << "repeated key";
  for (const char* key : {"windowname_txt_premium", "m_notification_health", "title_txt_hello",
                          "title_txt_hello_profile", "title_txt_profile_change",
                          "achievements_txt_alltrophies_name"}) {
    EXPECT_NE(std::find(en.begin(), en.end(), key), en.end()) << key;
  }
  int languages = 0;
  for (const auto& dir : fs::directory_iterator(kRoot / "data")) {
    if (!fs::is_regular_file(dir.path() / "strings.xml")) continue;
    ++languages;
    const auto keys = stringKeys(dir.path() / "strings.xml");
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()),
              std::set<std::string>(en.begin(), en.end()))
        << dir.path().filename();
  }
  EXPECT_GE(languages, 2);
}

TEST(Resources, EverySoundDecodesWithAPlausibleLength) {
  pugi::xml_document doc;
  std::string error;
  ASSERT_TRUE(parseXml(kRoot / "data/share/main/other/sound.xml", doc, error)) << error;
  auto sound = doc.child("sound");
  ASSERT_TRUE(sound);
  int effects = 0, tracks = 0;
  for (auto group : sound.children()) {
    const std::string groupName = group.attribute("name").value();
    for (auto item : group.children()) {
      const fs::path path = resolve(item.attribute("path").value());
      SCOPED_TRACE(path.string());
      ASSERT_TRUE(fs::is_regular_file(path));
      const double seconds = oggSeconds(path);
      if (groupName == "music") {
        // Quiet background loops: at least a minute, well under ten.
        EXPECT_GE(seconds, 60.0);
        EXPECT_LT(seconds, 600.0);
        ++tracks;
      } else {
        // Effects are short: a click is tens of milliseconds, a chime a few seconds.
        EXPECT_GT(seconds, 0.01);
        EXPECT_LT(seconds, 5.0);
        ++effects;
      }
    }
  }
  EXPECT_GE(effects, 8);
  EXPECT_GE(tracks, 2);
}
