// Checks the Resources/ tree that the `resources` target builds from content/: the folders and
// files the game looks for exist, every XML file parses (plain or kezlzo-packed), the string
// tables of all languages hold the same keys, and every sound named in sound.xml decodes with
// a plausible length.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "engine/core/repository.h"
#include "game/shell/start/app_settings.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(TESSALUNE_BINARY_DIR) / "Resources";

// Parses a data file the way the game reads it: through a repository on Resources/ with the
// file's folder mounted, so kezlzo-packed files are unpacked on the way.
bool parseXml(const fs::path& path, pugi::xml_document& doc, std::string& error) {
  KCRepository repo(kRoot.string());
  repo.mount("");
  const std::string dir = fs::relative(path.parent_path(), kRoot).generic_string();
  std::string name = path.filename().string();
  if (dir != ".") {
    repo.mount(dir);
    name = dir + " " + name;
  }
  pugi::xml_document* loaded = repo.acquireXml(name);
  if (!loaded) {
    error = "missing, unreadable or not well-formed";
    return false;
  }
  doc.reset(*loaded);
  repo.release(loaded);
  return true;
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

TEST(Resources, StringTextsCarryRealLineBreaksNotEscapes) {
  pugi::xml_document doc;
  std::string error;
  ASSERT_TRUE(parseXml(kRoot / "data/en/strings.xml", doc, error)) << error;
  int multiLine = 0;
  auto table = doc.child("Workbook").child("Worksheet").child("Table");
  for (auto row = table.child("Row"); row; row = row.next_sibling("Row")) {
    const std::string text = row.first_child().next_sibling().first_child().child_value();
    EXPECT_EQ(text.find("\\n"), std::string::npos) << text;
    multiLine += text.find('\n') != std::string::npos;
  }
  EXPECT_GT(multiLine, 0);
}

namespace {

// Key -> text of a strings.xml (cells 1 and 2 of every row).
std::map<std::string, std::string> stringTexts(const fs::path& path) {
  pugi::xml_document doc;
  std::string error;
  EXPECT_TRUE(parseXml(path, doc, error)) << path << ": " << error;
  std::map<std::string, std::string> texts;
  auto table = doc.child("Workbook").child("Worksheet").child("Table");
  for (auto row = table.child("Row"); row; row = row.next_sibling("Row")) {
    texts[row.first_child().first_child().child_value()] = row.first_child().next_sibling().first_child().child_value();
  }
  return texts;
}

// Code points of UTF-8 text (the string tables are written by our own tool, so well formed).
std::vector<uint32_t> codePoints(const std::string& text) {
  std::vector<uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
    out.push_back(code);
    i += 1 + extra;
  }
  return out;
}

}  // namespace

// Every text, in every language, fits the narrowest text panel of the game (a 600 px
// confirmation less its margins) line by line in the body font, and keeps the line count of
// the English text, so a translation neither runs out of its box nor grows a line the box
// has no room for.
TEST(Resources, TextsFitTheirLinesInEveryLanguage) {
  constexpr unsigned kLineWidth = 480;
  pugi::xml_document font;
  std::string error;
  ASSERT_TRUE(parseXml(kRoot / "data/share/font/body.xml", font, error)) << error;
  std::map<uint32_t, unsigned> advance;
  for (auto c : font.child("font").child("chars").children("char")) {
    advance[c.attribute("id").as_uint()] = c.attribute("xadvance").as_uint();
  }
  ASSERT_FALSE(advance.empty());
  const auto english = stringTexts(kRoot / "data/en/strings.xml");
  for (const auto& dir : fs::directory_iterator(kRoot / "data")) {
    if (!fs::is_regular_file(dir.path() / "strings.xml")) continue;
    const std::string lang = dir.path().filename().string();
    for (const auto& [key, text] : stringTexts(dir.path() / "strings.xml")) {
      unsigned lines = 1, width = 0, widest = 0;
      for (uint32_t code : codePoints(text)) {
        if (code == '\n') {
          ++lines;
          width = 0;
          continue;
        }
        const auto it = advance.find(code);
        EXPECT_NE(it, advance.end()) << lang << " " << key << ": no glyph for U+" << std::hex << code;
        width += it == advance.end() ? 0 : it->second;
        widest = std::max(widest, width);
      }
      EXPECT_LE(widest, kLineWidth) << lang << " " << key << ": " << text;
      const auto en = english.find(key);
      if (en != english.end()) {
        const auto enLines = 1 + std::count(en->second.begin(), en->second.end(), '\n');
        EXPECT_EQ(lines, static_cast<unsigned>(enLines)) << lang << " " << key << ": " << text;
      }
    }
  }
}

TEST(Resources, EverySoundDecodesWithAPlausibleLength) {
  pugi::xml_document doc;
  std::string error;
  ASSERT_TRUE(parseXml(kRoot / "data/share/main/other/sound.xml", doc, error)) << error;
  auto sound = doc.child("sound");
  ASSERT_TRUE(sound);
  int effects = 0, tracks = 0;
  std::set<std::string> effectNames;
  for (auto item : sound.find_child_by_attribute("name", "sounds").children()) {
    effectNames.insert(item.attribute("name").value());
  }
  // The effects the game plays by name.
  for (const char* name : {"fulltileclick", "emptytileclick", "errorclick", "hint", "levelshow",
                           "levelwin", "levelloose"}) {
    EXPECT_TRUE(effectNames.count(name)) << name;
  }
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
  EXPECT_GE(tracks, 3);  // menus, level play, tutorial and finish
}

namespace {

// Pack folders as the game finds them: "pack*" and "tutorial*" directly in the data root.
std::vector<std::string> packFolders() {
  std::vector<std::string> packs;
  for (const auto& entry : fs::directory_iterator(kRoot)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && (name.rfind("pack", 0) == 0 || name.rfind("tutorial", 0) == 0)) {
      packs.push_back(name);
    }
  }
  std::sort(packs.begin(), packs.end());
  return packs;
}

}  // namespace

namespace {

void collectIds(const pugi::xml_node& node, std::set<int>& ids) {
  for (auto child : node.children()) {
    if (child.attribute("ID")) ids.insert(child.attribute("ID").as_int());
    collectIds(child, ids);
  }
}

// The pack and level lists find an item's widgets by the numbers under its "gui_*" keys
// (three stars from "gui_star" on); every such number must name a widget of the item.
void expectGuiKeysNameWidgets(const pugi::xml_node& item) {
  std::set<int> ids;
  collectIds(item.child("GUI"), ids);
  for (auto param : item.child("property").children()) {
    const std::string key = param.attribute("key").value();
    if (key.rfind("gui_", 0) != 0) continue;
    const int id = param.attribute("value").as_int();
    for (int k = 0; k < (key == "gui_star" ? 3 : 1); ++k) {
      EXPECT_TRUE(ids.count(id + k)) << key << " names no widget " << id + k;
    }
  }
}

}  // namespace

TEST(Resources, EveryPackHasItsDescriptionPagesImagesAndLevels) {
  const auto packs = packFolders();
  ASSERT_GE(packs.size(), 4u);
  int tutorials = 0;
  const bool levelsBuilt = fs::exists(fs::path(TESSALUNE_TOOLS_DIR) / "tessalune-levels");
  for (const auto& pack : packs) {
    SCOPED_TRACE(pack);
    tutorials += pack.rfind("tutorial", 0) == 0;
    KCRepository repo(kRoot.string());
    repo.setAppName(gcAppSettings::kApplicationName);
    // The pack folder itself holds the level files (and a zipped image folder).
    const int packMount = repo.mount(pack);
    if (levelsBuilt) {
      EXPECT_EQ(packMount, 1);
    }
    ASSERT_EQ(repo.mount(pack + "/main"), 1);
    ASSERT_EQ(repo.mount(pack + "/image"), 1);

    pugi::xml_document* description = repo.acquireXml(pack + "/main description.xml");
    ASSERT_NE(description, nullptr);
    EXPECT_TRUE(description->first_child().attribute("size"));
    EXPECT_TRUE(description->first_child().child("property"));
    expectGuiKeysNameWidgets(description->first_child());
    repo.release(description);

    pugi::xml_document* pages = repo.acquireXml(pack + "/main pages.xml");
    ASSERT_NE(pages, nullptr);
    std::vector<std::string> previews;
    for (auto item : pages->first_child().children()) {
      expectGuiKeysNameWidgets(item);
      for (auto param : item.child("property").children()) {
        if (std::string(param.attribute("key").value()) == "preview") {
          previews.push_back(param.attribute("value").value());
        }
      }
    }
    repo.release(pages);
    EXPECT_GE(previews.size(), 3u);

    // Every preview named by a page item is a PNG in the pack's image folder or archive.
    for (const auto& name : previews) {
      KCFileEntry* entry = repo.findFile(name);
      ASSERT_NE(entry, nullptr) << name;
      ASSERT_EQ(repo.loadBytes(*entry), 1) << name;
      EXPECT_EQ(std::memcmp(entry->data, "\x89PNG", 4), 0) << name;
    }

    // The game pairs page item k with the k-th file of the pack folder in sorted listing
    // order, so those files must be exactly the level files (a zipped "image" sorts after).
    std::vector<std::string> files;
    for (const auto& file : fs::directory_iterator(kRoot / pack)) {
      if (file.is_regular_file()) files.push_back(file.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    if (levelsBuilt) {
      ASSERT_GE(files.size(), previews.size());
      for (std::size_t k = 0; k < files.size(); ++k) {
        const bool level = files[k].size() > 4 && files[k].compare(files[k].size() - 4, 4, ".xml") == 0;
        EXPECT_EQ(level, k < previews.size()) << files[k];
      }
    }
  }
  EXPECT_GE(tutorials, 1);
}

// The level previews show the solved pictures: no pack may ship them as a plain folder that a
// player could open.
TEST(Resources, NoPackShipsReadablePreviews) {
  const auto packs = packFolders();
  ASSERT_FALSE(packs.empty());
  for (const std::string& pack : packs) {
    EXPECT_FALSE(fs::is_directory(kRoot / pack / "image")) << pack << "/image is a plain folder";
    EXPECT_TRUE(fs::is_regular_file(kRoot / pack / "image")) << pack << " has no image archive";
  }
}

TEST(Resources, ZippedImageFolderNeedsTheGamePassword) {
  // At least one pack ships its images as an encrypted zip archive named "image".
  std::string zipped;
  for (const auto& pack : packFolders()) {
    if (fs::is_regular_file(kRoot / pack / "image")) zipped = pack;
  }
  ASSERT_FALSE(zipped.empty()) << "no pack has a zipped image folder";

  KCRepository withPassword(kRoot.string());
  withPassword.setAppName(gcAppSettings::kApplicationName);
  ASSERT_EQ(withPassword.mount(zipped + "/image"), 1);
  KCFileEntry* icon = withPassword.findFile(zipped + "/image icon.png");
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(withPassword.loadBytes(*icon), 1);
  EXPECT_EQ(std::memcmp(icon->data, "\x89PNG", 4), 0);

  KCRepository withoutPassword(kRoot.string());
  ASSERT_EQ(withoutPassword.mount(zipped + "/image"), 1);
  KCFileEntry* locked = withoutPassword.findFile(zipped + "/image icon.png");
  ASSERT_NE(locked, nullptr);
  EXPECT_NE(withoutPassword.loadBytes(*locked), 1);
}

namespace {

// Width and height from a PNG header; {0, 0} when the file is not a PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::uint8_t* bytes, std::size_t size) {
  if (size < 24 || std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) != 0) return {0, 0};
  auto be32 = [&](std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
           std::uint32_t(bytes[at + 2]) << 8 | std::uint32_t(bytes[at + 3]);
  };
  return {be32(16), be32(20)};
}

// Every "<mount> <file>.png" repository name written in an XML file: element texts (sprite
// FILE children) and attribute values (property params). Bare file names (a font's atlas
// page beside its description) are resolved by their owners and left out.
void collectImageNames(const pugi::xml_node& node, std::set<std::string>& names) {
  auto take = [&](const std::string& text) {
    if (text.size() > 4 && text.compare(text.size() - 4, 4, ".png") == 0 &&
        text.find(' ') != std::string::npos) {
      names.insert(text);
    }
  };
  for (auto child : node.children()) {
    if (child.type() == pugi::node_pcdata) take(child.value());
    for (auto attr : child.attributes()) take(attr.value());
    collectImageNames(child, names);
  }
}

}  // namespace

TEST(Resources, EveryImageNamedByADataFileIsAPng) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    pugi::xml_document doc;
    std::string error;
    ASSERT_TRUE(parseXml(entry.path(), doc, error)) << entry.path();
    collectImageNames(doc, names);
  }
  ASSERT_GE(names.size(), 5u);
  KCRepository repo(kRoot.string());
  repo.setAppName(gcAppSettings::kApplicationName);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const auto blank = name.find(' ');
    repo.mount(name.substr(0, blank));
    KCFileEntry* entry = repo.findFile(name);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(repo.loadBytes(*entry), 1);
    EXPECT_NE(pngSize(static_cast<const std::uint8_t*>(entry->data), entry->length).first, 0u);
  }
}

TEST(Resources, ButtonAndCheckBoxStripsHoldFiveEqualFrames) {
  const fs::path gui = kRoot / "data/share/image/gui";
  int strips = 0;
  for (const auto& entry : fs::directory_iterator(gui)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("btn_", 0) != 0 && name != "checkbox.png") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<char> head(24);
    in.read(head.data(), head.size());
    const auto [w, h] = pngSize(reinterpret_cast<const std::uint8_t*>(head.data()), head.size());
    ASSERT_GT(w, 0u) << name;
    EXPECT_EQ(w % 5, 0u) << name;
    EXPECT_GE(w / 5, h / 2) << name << ": frames side by side, not stacked";
    ++strips;
  }
  EXPECT_GE(strips, 12);
}

TEST(Resources, TutorialStepsNameCellsOfTheirLevel) {
  int steps = 0;
  for (const auto& pack : packFolders()) {
    const fs::path tutorial = kRoot / pack / "tutorial";
    if (!fs::is_directory(tutorial)) continue;
    for (const auto& levelDir : fs::directory_iterator(tutorial)) {
      const std::string level = levelDir.path().filename().string();
      SCOPED_TRACE(pack + "/" + level);
      pugi::xml_document levelDoc;
      std::string error;
      ASSERT_TRUE(parseXml(kRoot / pack / (level + ".xml"), levelDoc, error)) << error;
      int columns = 0, rows = 0;
      std::sscanf(levelDoc.document_element().first_child().child("settings").attribute("grid").value(), "%d %d",
                  &columns, &rows);
      ASSERT_GT(columns * rows, 0);
      for (const auto& file : fs::directory_iterator(levelDir.path())) {
        pugi::xml_document step;
        ASSERT_TRUE(parseXml(file.path(), step, error)) << file.path() << ": " << error;
        EXPECT_EQ(std::string(step.first_child().attribute("_type").value()), "TWindow_TutorialStep");
        // "c r|c r|..." cells that finish the step.
        std::string cells = step.first_child().child("finish").child("elements").attribute("value").value();
        for (std::size_t at = 0; at < cells.size();) {
          int c = -1, r = -1;
          EXPECT_EQ(std::sscanf(cells.c_str() + at, "%d %d", &c, &r), 2) << cells;
          EXPECT_TRUE(c >= 0 && c < columns && r >= 0 && r < rows) << c << " " << r;
          const auto bar = cells.find('|', at);
          at = bar == std::string::npos ? cells.size() : bar + 1;
        }
        // A step that blocks the grid must open its own finish cells to presses, or it can
        // never finish: every one of them is in a "block::<cells>::false" start message.
        std::string blocked, opened;
        for (pugi::xml_node item : step.first_child().child("messages_start").children()) {
          const std::string value = item.attribute("value").value();
          if (value == "gameplay::process::is_block::true") blocked = value;
          const std::string prefix = "gameplay::process::block::";
          if (value.rfind(prefix, 0) == 0 && value.size() > prefix.size() + 7 &&
              value.compare(value.size() - 7, 7, "::false") == 0) {
            opened += "|" + value.substr(prefix.size(), value.size() - prefix.size() - 7) + "|";
          }
        }
        if (!blocked.empty()) {
          for (std::size_t at = 0; at < cells.size();) {
            const auto bar = cells.find('|', at);
            const std::string one = cells.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
            EXPECT_NE(("|" + opened).find("|" + one + "|"), std::string::npos)
                << file.path() << ": finish cell " << one << " stays blocked";
            at = bar == std::string::npos ? cells.size() : bar + 1;
          }
        }
        ++steps;
      }
    }
  }
  EXPECT_GE(steps, 16);
}
