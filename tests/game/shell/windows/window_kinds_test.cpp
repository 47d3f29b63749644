// Which window description makes which window, and why one cannot be made.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/gui/windows/window.h"
#include "engine/gui/windows/window_simple.h"
#include "game/shell/windows/window_factory.h"

namespace {

pugi::xml_node parse(pugi::xml_document& document, const char* text) {
    EXPECT_TRUE(document.load_string(text)) << text;
    return document.first_child();
}

TEST(WindowKinds, CreatesKnownKindsAndExplainsEveryRefusal) {
    gcWindowKinds kinds;
    registerGameWindows(kinds);
    struct Case {
        const char* element;
        bool created;
        const char* refusal;  // part of the reason, when refused
    };
    const Case cases[] = {
        {R"(<window _type="G_WINDOW_SIMPLE" _name="Title"><GUI/></window>)", true, ""},
        {R"(<window _type="G_WINDOW_SIMPLE"><GUI/></window>)", false, "needs a \"_name\""},
        {R"(<window _type="NO_SUCH_KIND" _name="x"/>)", false, "unknown window type \"NO_SUCH_KIND\""},
        {R"(<window _name="x"/>)", false, "no \"_type\""},
    };
    for (const Case& c : cases) {
        pugi::xml_document document;
        const pugi::xml_node element = parse(document, c.element);
        const std::unique_ptr<KEZ::KCWindow> window = kinds.create(element);
        EXPECT_EQ(window != nullptr, c.created) << c.element;
        if (window) {
            EXPECT_EQ(window->name, "Title");
        }
        EXPECT_NE(kinds.refusal(element).find(c.refusal), std::string::npos)
            << c.element << ": " << kinds.refusal(element);
    }
}

TEST(WindowKinds, AListedKindWithoutItsClassIsReportedNotCrashed) {
    gcWindowKinds kinds;
    kinds.add("GG_WINDOW_LATER", gcWindowKinds::Source::kRegistry, nullptr);
    pugi::xml_document document;
    const pugi::xml_node element = parse(document, R"(<window _type="GG_WINDOW_LATER"/>)");
    EXPECT_TRUE(kinds.knows("GG_WINDOW_LATER"));
    EXPECT_FALSE(kinds.available("GG_WINDOW_LATER"));
    EXPECT_EQ(kinds.create(element), nullptr);
    EXPECT_NE(kinds.refusal(element).find("not available"), std::string::npos);
}

// Every dialog of the game (a modal window) dims what is under it: a full-screen background
// that darkens as the dialog comes in.
TEST(WindowKinds, EveryDialogDimsWhatIsUnderIt) {
    const std::filesystem::path folder = std::filesystem::path(TESSALUNE_SOURCE_DIR) / "content/root/data/share/main/other";
    int dialogs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("window_", 0) != 0) continue;
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(entry.path().c_str())) << file;
        // Read as a plain window: the dimming is part of the description every kind reads, and
        // the game's own kinds of some dialogs (help) load page files from the game's folders.
        auto window = std::make_unique<KEZ::KCWindow_Simple>();
        window->loadDescription(document.document_element());
        if (window->modal == 0) continue;
        ++dialogs;
        ASSERT_NE(window->background, nullptr) << file << ": a dialog without a dimming background";
        EXPECT_GT(window->endColor >> 24, window->startColor >> 24) << file << ": the background does not darken";
        EXPECT_GE(window->background->width, 1024.0f) << file;
        EXPECT_GE(window->background->height, 768.0f) << file;
    }
    EXPECT_GT(dialogs, 20);
}

}  // namespace
