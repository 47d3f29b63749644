/*
 * Checks new player names and acts on the name box's answer through the box's validator and result
 * hooks. Both hooks take user word 0 and read the one shared gEntry, which showNameEntry fills
 * each time it shows the box. So the box must be shown through showNameEntry before it reports,
 * and a second call replaces the first one's continuation. On a good answer, onResult makes the
 * player and then either hands the name to the refill callback or selects, saves and opens the
 * chosen next step. startTransition moves from the title to the pack list behind the fade.
 */
#include "game/shell/kit/name_entry.h"

#include "engine/gui/text/sprite_font.h"
#include "engine/gui/widgets/linebox.h"
#include "engine/gui/windows/window_editbox.h"
#include "engine/gui/windows/window_manager.h"
#include "game/shell/kit/fade_step.h"
#include "game/shell/kit/menu_context.h"

namespace {

constexpr const char* kEntry = "Players_EditBox";

// One name entry at a time: what its hooks continue with.
struct EntryState {
    gcMenuContext* context = nullptr;
    GENameEntry::Then then = GENameEntry::Play;
    void (*refill)(std::uintptr_t, const std::u16string&) = nullptr;
    std::uintptr_t refillUser = 0;
    KEZ::KCWindow_Editbox* box = nullptr;
};
// The whole struct is overwritten by each showNameEntry, so only the latest request's continuation
// survives.
EntryState gEntry;

// Latin, Latin-1 and Cyrillic capitals to small letters: enough to tell "Anna" from "anna"
// and "Мария" from "МАРИЯ" for the alphabets the fonts carry.
char16_t foldCase(char16_t c) {
    // One code unit maps to one code unit: 'A' (0x41) becomes 0x61, and 0x410 becomes 0x430 on the
    // line below.
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    // 0xD7 lies inside this range but is skipped, so it maps to itself.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
    // This block moves 80 up, so 0x400 becomes 0x450.
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
    return c;
}

bool sameNameIgnoringCase(const std::u16string& a, const std::u16string& b) {
    // Folding never changes the length, so names of different lengths can never match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    }
    return true;
}

bool fontDraws(const KEZ::KCWindow_Editbox* box, const std::u16string& name) {
    // With no box, text box, font or glyph table there is nothing to check against, so the name
    // passes.
    if (box == nullptr || box->textBox == nullptr || !box->textBox->font) return true;
    const auto& glyphs = box->textBox->font->glyphs;
    if (glyphs.empty()) return true;
    for (char16_t c : name) {
        // A single character without a glyph refuses the whole name.
        if (glyphs.find(static_cast<std::int32_t>(c)) == glyphs.end()) return false;
    }
    return true;
}

// The typing check and onResult share this test; with no installed context every name is refused.
bool validate(std::uintptr_t, const std::u16string& name) {
    return gEntry.context != nullptr && playerNameAcceptable(*gEntry.context, name) &&
           fontDraws(gEntry.box, name);
}

void onResult(std::uintptr_t, bool ok, const std::u16string& name) {
    gcMenuContext* context = gEntry.context;
    // The name is checked again here, so an accepted answer whose name fails the test still makes
    // no player.
    if (!ok || context == nullptr || !validate(0, name)) return;
    // When createPlayer refuses, nothing is selected, saved or opened.
    if (!context->createPlayer(name)) return;
    if (gEntry.then == GENameEntry::Refill) {
        if (gEntry.refill != nullptr) gEntry.refill(gEntry.refillUser, name);
        return;
    }
    // The player is selected and saved before Options or Players opens, so those windows show it
    // as current.
    context->selectPlayer(name);
    context->saveAll();
    switch (gEntry.then) {
        case GENameEntry::Play: startTransition(*context); break;
        case GENameEntry::Options: context->windows().show("Options", false); break;
        case GENameEntry::Players: context->windows().show("Players", false); break;
        default: break;
    }
}

// Runs while the fade covers the screen, so the title disappears unseen before the packs open.
void toPacks(std::uintptr_t user) {
    auto* context = reinterpret_cast<gcMenuContext*>(user);
    context->windows().hide("Title", true);
    context->openPacks();
}

}  // namespace

bool playerNameAcceptable(const gcMenuContext& context, const std::u16string& name) {
    // A 20-character name passes and a 21-character name is refused.
    if (name.empty() || name.size() > static_cast<std::size_t>(kPlayerNameMaxLength)) return false;
    bool blank = true;
    for (char16_t c : name) {
        if (c < 0x20 || c == 0x7F) return false;  // control characters never reach the file
        // Only space, no-break space and tab count as blank, so "  a" passes but three spaces are
        // refused.
        if (c != u' ' && c != 0xA0 && c != u'\t') blank = false;
    }
    if (blank) return false;
    // With "Anna" already saved, "anna" is refused.
    for (const std::u16string& existing : context.playerNames()) {
        if (sameNameIgnoringCase(existing, name)) return false;
    }
    return true;
}

KEZ::KCWindow_Editbox* showNameEntry(gcMenuContext& context, GENameEntry::Then then,
                                     void (*refill)(std::uintptr_t, const std::u16string&),
                                     std::uintptr_t refillUser) {
    auto* box = dynamic_cast<KEZ::KCWindow_Editbox*>(context.windows().find(kEntry));
    if (box == nullptr) return nullptr;
    gEntry = {&context, then, refill, refillUser, box};
    box->resultHook.user = 0;
    box->resultHook.function = &onResult;
    box->validator.user = 0;
    box->validator.function = &validate;
    if (box->textBox != nullptr) {
        // The limit is only ever lowered; a description limit of 12 stays. A negative limit
        // becomes huge after the unsigned cast and is clamped to 20.
        const auto limit = static_cast<std::uint32_t>(box->textBox->edit.maxLength);
        if (limit > static_cast<std::uint32_t>(kPlayerNameMaxLength)) {
            box->textBox->edit.maxLength = kPlayerNameMaxLength;
        }
    }
    context.windows().show(kEntry, false);
    return box;
}

void startTransition(gcMenuContext& context) {
    // holdsFade stays false, so the fade goes out as soon as toPacks returns. The context's
    // address is passed as the user word, so the context must still exist when the step runs.
    runBehindFade(context.windows(), {&toPacks, reinterpret_cast<std::uintptr_t>(&context)});
}
