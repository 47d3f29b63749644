// tessalune-gallery: every window of the game drawn as the player sees it, in one language, to
// one PNG per window, for a person to look over the menus at once.
//
//   tessalune-gallery --resources build/dev/Resources --strings content/strings/en.tsv --out DIR
//                     [--check texts]
//
// With "--check texts" every text that leaves its box (button, panel, card) or the screen is
// named on stderr and the run fails, so a translation too long for its place is caught.
//
// The windows are the game's own classes over a sample game (one player, the real packs with
// some progress); dialogs are drawn over the menu's desk as they appear in the game.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/callbacks.h"
#include "engine/core/directory.h"
#include "engine/core/repository.h"
#include "engine/core/utf16.h"
#include "engine/gui/text/font_list.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/platform/input.h"
#include "game/shell/endless/endless_windows.h"
#include "game/shell/windows/menu_windows.h"
#include "game/shell/kit/window_confirm_ex.h"
#include "game/shell/level_windows/window_game_finish.h"
#include "game/shell/menus/window_trophy_get.h"
#include "tools/gallery/gallery_context.h"
#include "tools/gallery/text_bounds.h"
#include "tools/preview/preview_stage.h"

namespace {

constexpr const char* kWindowFolder = "data/share/main/other";

int fail(const std::string& message) {
    std::fprintf(stderr, "tessalune-gallery: %s\n", message.c_str());
    return 1;
}

void frames(KEZ::KCWindowManager& manager, int count) {
    for (int i = 0; i < count; ++i) {
        gApp.frameDelta = 1.0f / 60.0f;
        manager.update();
    }
}

void closeAll(KEZ::KCWindowManager& manager) {
    for (KEZ::KCWindow* window : manager.shown) window->close(true);
    for (int i = 0; i < 200 && !manager.shown.empty(); ++i) frames(manager, 1);
}

// Some progress so the lists show open, closed, starred and next-to-play items.
void sampleProgress(KCPackManager& packs) {
    const auto& normal = packs.packs(GEPackKind::Normal);
    for (std::size_t p = 0; p < normal.size(); ++p) normal[p]->properties.setBool("is_open", p == 0);
    if (normal.size() > 2) normal[2]->properties.setBool("is_lock", true);
    if (normal.empty()) return;
    KCPack& first = *normal.front();
    const unsigned stars[] = {3, 2, 3, 1, 0};
    for (std::size_t i = 0; i < first.levelCount() && i < 5; ++i) {
        first.level(i)->properties.setBool("is_open", true);
        first.level(i)->properties.setUInt("stars", stars[i]);
    }
    packs.currentPack = &first;
    packs.selectLevel(first.level(3)->name());
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strncmp(argv[i], "--", 2) != 0) return fail(std::string("unexpected ") + argv[i]);
        args[argv[i] + 2] = argv[i + 1];
    }
    for (const char* required : {"resources", "strings", "out"}) {
        if (args.count(required) == 0) {
            return fail("usage: tessalune-gallery --resources DIR --strings LANG.tsv --out DIR");
        }
    }
    gcTsvStrings strings;
    if (!strings.load(args["strings"])) return fail(args["strings"] + ": cannot be read");

    preview::PreviewStage stage;
    std::string error;
    const std::string root = args["resources"];
    if (!stage.open(root, {"data", kWindowFolder, "data/share/font", "data/share/image/gui"}, error)) return fail(error);
    if (!KEZ::loadFontList("data/share/font fonts.xml")) return fail("data/share/font fonts.xml: not a font list");
    KEZ::makeDirectories(args["out"]);

    gcGalleryContext context;
    context.players = {KEZ::utf8ToUtf16(strings.lookup("players_txt_default_name")), u"Anna", u"Мария"};
    context.strings = &strings;
    if (!context.packManager.loadPacks(*gRepository, "description.xml")) return fail("the packs cannot be loaded");
    sampleProgress(context.packManager);

    // The shop and the trophies of the sample player.
    gcGalleryShop shop;
    if (pugi::xml_document* store = gRepository->acquireXml(std::string(kWindowFolder) + " store.xml")) {
        shop.storeItems.loadStore(store->document_element());
        gRepository->release(store);
    }
    if (!shop.trophyList.loadTrophies(std::string(kWindowFolder) + " trophies.xml")) return fail("trophies.xml: no trophies");
    shop.sample.statistics.setInt("money", 450);
    shop.sample.items = {{"life", 6}, {"error", 5}, {"hint_start", 1}};
    for (const char* earned : {"achievements_txt_pack01_name", "achievements_txt_training01_name",
                               "achievements_txt_intime01_name", "achievements_txt_stars01_name"}) {
        if (G_TROPHY* trophy = shop.trophyList.findTrophy(earned)) trophy->earned = true;
    }
    gcShopContext::install(&shop);

    KCInput input;
    input.pointerMoved(-100, -100);
    KEZ::KCWindowManager manager;
    manager.strings = &strings;
    manager.factory = &endlessOrMenuWindowFactory;
    context.manager = &manager;
    gcMenuContext::install(&context);

    std::vector<std::string> files;
    for (const std::string& file : KEZ::listFiles(root + "/" + kWindowFolder)) {
        if (file.rfind("window_", 0) == 0 && file.size() > 4 && file.substr(file.size() - 4) == ".xml") files.push_back(file);
    }
    // The level list is made before the sidebar, which hooks it, as in the game's scenes.
    std::vector<std::string> names;
    for (const std::string& file : files) {
        KEZ::KCWindow* window = manager.createWindow(std::string(kWindowFolder) + " " + file);
        if (window != nullptr) names.push_back(window->name);
    }

    const bool checkTexts = args.count("check") != 0 && args["check"] == "texts";
    int written = 0;
    int faults = 0;
    for (const std::string& name : names) {
        if (name == "Title_Top" || name == "Back" || name == "Fade_Transition") continue;
        closeAll(manager);
        if (name != "Title") manager.show("Back", true);
        if (auto* finish = dynamic_cast<gcWindow_GameFinish*>(manager.find(name))) finish->setUp({83.4f, 1, 1, 35});
        if (auto* confirm = dynamic_cast<gcWindow_ConfirmEx*>(manager.find(name))) confirm->setExtraText(u"Anna");
        if (name == "Confirm_SecondChanceBuy") {
            if (auto* price = dynamic_cast<KEZ::KCWindow_Confirm*>(manager.find(name))) price->setMessage(200);
        }
        if (auto* announce = dynamic_cast<gcWindow_TrophyGet*>(manager.find(name))) {
            announce->pending.push_back(shop.trophyList.findTrophy("achievements_txt_noerrors01_name"));
        }
        manager.show(name, true);
        frames(manager, 120);
        const std::string out = args["out"] + "/" + name + ".png";
        if (!stage.render(0xFF000000u, [&] { manager.draw(); }, out, error)) return fail(error);
        ++written;
        if (!checkTexts) continue;
        for (const KEZ::KCWindow* shown : manager.shown) {
            for (const GG_TEXT_FAULT& fault : textFaults(*shown, 1024.0f, 768.0f)) {
                std::fprintf(stderr, "%s: \"%s\" %s\n", shown->name.c_str(), fault.text.c_str(), fault.place.c_str());
                ++faults;
            }
        }
    }
    closeAll(manager);
    gcMenuContext::install(nullptr);
    manager.registry.clear();
    gcShopContext::install(nullptr);
    context.packManager.releaseAll();
    KEZ::clearFontList();
    std::printf("tessalune-gallery: %d windows drawn into %s\n", written, args["out"].c_str());
    if (faults > 0) return fail(std::to_string(faults) + " texts leave their box or the screen");
    return 0;
}
