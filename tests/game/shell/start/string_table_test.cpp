// The text table read from the spreadsheet XML, and which language folder supplies it.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>

#include "engine/core/repository.h"
#include "game/shell/start/language.h"
#include "game/shell/start/string_table.h"
#include "kit/current_directory.h"
#include "kit/temp_root.h"

namespace {

// Puts the given rows in the first worksheet and appends a second worksheet holding a "second"
// key, so a test can show that rows after the first worksheet never reach the table.
std::string workbook(const std::string& rows) {
    return R"(<?xml version="1.0"?><Workbook><Worksheet><Table>)" + rows +
           R"(</Table></Worksheet><Worksheet><Table><Row><Cell><Data>second</Data></Cell><Cell><Data>sheet</Data></Cell></Row></Table></Worksheet></Workbook>)";
}

// Both helpers join strings without escaping, so the text passed in must not hold XML markup
// characters.
std::string row(const std::string& cells) { return "<Row>" + cells + "</Row>"; }
std::string cell(const std::string& text) { return "<Cell><Data>" + text + "</Data></Cell>"; }

// A parse failure is reported through EXPECT_TRUE, which does not stop the test, so the table is
// still read from whatever the document holds.
KCStringTable read(const std::string& xml) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str()));
    KCStringTable table;
    table.readDocument(document);
    return table;
}

// Each row below covers one case: a header row, a repeated key, an empty value, a missing value, a
// cell with an explicit index, and non-ASCII text.
TEST(StringTable, LooksUpTheFirstRowOfAKeyAndShowsMissingKeysThemselves) {
    const KCStringTable table = read(workbook(
        row(cell("key") + cell("text")) +            // a header row is a row like any other
        row(cell("greeting") + cell("Hello")) +
        row(cell("greeting") + cell("Hi again")) +
        row(cell("empty") + "<Cell><Data/></Cell>") +
        row(cell("only_key")) +
        row("<Cell ss:Index=\"2\"><Data>shifted</Data></Cell>" + cell("meant for three")) +
        row(cell("cyrillic") + cell("Привет, мир"))));
    // Every row of the first worksheet is counted, the header and the repeated "greeting" row
    // included, so seven rows give 7 although there are six distinct keys.
    EXPECT_EQ(table.rowCount, 7);
    EXPECT_EQ(table.lookup("key"), "text");
    // When a key repeats, lookup keeps the first row's text and ignores "Hi again".
    EXPECT_EQ(table.lookup("greeting"), "Hello");
    // An empty Data element gives an empty string, which differs from a row that has no second
    // cell at all.
    EXPECT_EQ(table.lookup("empty"), "");
    // A row with only a key cell gives the fixed text "Value not loaded", not the key itself.
    EXPECT_EQ(table.lookup("only_key"), "Value not loaded");
    // Excel left out an empty first cell: the positions shift, the index is not honoured.
    EXPECT_EQ(table.lookup("shifted"), "meant for three");
    // localize gives UTF-16, so the UTF-8 bytes of the cell must be converted, not copied byte by
    // byte.
    EXPECT_EQ(table.localize("cyrillic"), u"Привет, мир");
    // An unknown key is returned unchanged, by lookup and by localize alike.
    EXPECT_EQ(table.lookup("no_such_key"), "no_such_key");
    EXPECT_EQ(table.localize("no_such_key"), u"no_such_key");
    EXPECT_EQ(table.lookup("second"), "second");  // only the first worksheet is read
}

// The three documents are a Workbook with no Worksheet, a Table with no rows, and rows under some
// other root. Rows are taken only from the Workbook/Worksheet/Table path.
TEST(StringTable, ADocumentWithoutTheSpreadsheetShapeGivesAnEmptyTable) {
    for (const char* xml : {"<Workbook/>", "<Workbook><Worksheet><Table/></Worksheet></Workbook>",
                            "<strings><Row><Cell><Data>a</Data></Cell></Row></strings>"}) {
        const KCStringTable table = read(xml);
        EXPECT_EQ(table.rowCount, 0) << xml;
        EXPECT_EQ(table.lookup("a"), "a") << xml;
    }
}

// Builds a temporary root whose data/en and data/ru folders each hold a one-row strings.xml with a
// different "hello" text.
class Languages : public ::testing::Test {
protected:
    void SetUp() override {
        root.write("data/en/strings.xml", workbook(row(cell("hello") + cell("Hello"))));
        root.write("data/ru/strings.xml", workbook(row(cell("hello") + cell("Привет"))));
        // The game runs inside its data root; language folders are relative to it.
        std::filesystem::current_path(root.path());
        repository = std::make_unique<KCRepository>(root.path());
        language.setRepository(repository.get());
        language.dataRoot = "data/";
        // Default and fallback are both "en", so any refused or missing language ends on the
        // English table below.
        language.defaultLanguage = "en";
        language.fallbackLanguage = "en";
    }

    // Returns "(none)" when select gave no document, so a test can tell a missing document apart
    // from a missing key, which would echo "hello".
    std::string hello(pugi::xml_document* document) {
        if (document == nullptr) return "(none)";
        KCStringTable table;
        table.readDocument(*document);
        return table.lookup("hello");
    }

    // Declared first, so it is constructed before SetUp changes the working directory and
    // destroyed after the other members.
    kit::CurrentDirectoryGuard directory;
    kit::TempRoot root;
    std::unique_ptr<KCRepository> repository;
    KCLanguage language;
};

TEST_F(Languages, AMissingFolderFallsBackToTheDefault) {
    // There is no data/de folder, so current records "en" rather than the requested "de".
    EXPECT_EQ(hello(language.select("de")), "Hello");
    EXPECT_EQ(language.current, "en");
}

TEST_F(Languages, ARequestedLanguageSuppliesItsOwnTable) {
    EXPECT_EQ(hello(language.select("ru")), "Привет");
    EXPECT_EQ(language.current, "ru");
    // unload leaves current empty.
    language.unload();
    EXPECT_EQ(language.current, "");
    EXPECT_EQ(hello(language.select("")), "Hello");  // empty asks for the default
}

TEST_F(Languages, ACodeThatIsAPathIsRefused) {
    // The folder lies outside data/ but is reachable through "data/../secret"; select refuses that
    // code and loads the default table.
    root.write("secret/strings.xml", workbook(row(cell("hello") + cell("leaked"))));
    EXPECT_EQ(hello(language.select("../secret")), "Hello");
    EXPECT_EQ(language.current, "en");
}

// LC_ALL outranks LC_MESSAGES, which outranks LANG. Empty values are skipped, the part before "_"
// is the code, and C or POSIX locales give an empty code.
TEST(SystemLanguage, TakesTheLanguageCodeOfTheFirstSetLocaleVariable) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"", "", "ru_RU.UTF-8", "ru"},
        {"", "de_DE", "ru_RU.UTF-8", "de"},
        {"en_GB.UTF-8", "de_DE", "ru_RU", "en"},
        {"", "", "C.UTF-8", ""},
        {"", "", "POSIX", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        // Each variable is overwritten with the case's value, and an empty value counts as not
        // set, as the first two cases show.
        setenv("LC_ALL", c.all, 1);
        setenv("LC_MESSAGES", c.messages, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(systemLanguage(), c.expected) << c.all << "|" << c.messages << "|" << c.lang;
    }
    // The variables are removed afterwards so that later tests in the same process do not see the
    // last case's locale.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
}

}  // namespace
