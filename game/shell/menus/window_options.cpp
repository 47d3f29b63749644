/*
 * Runs the options window for the current player through the menu context. Opening copies the
 * player's volumes, cursor, display choice and auto-cross into `backup` and into the widgets. Each
 * later change goes to the context at once, and sound, music, display and cursor changes are also
 * posted as messages. OK saves everything and cancel writes the copy back. Edits apply only when a
 * player was current at opening (`editing`); without one the window can still close, show help or
 * credits and open the puzzles folder.
 */
#include "game/shell/menus/window_options.h"

#include "engine/gui/widgets/checkbox_interface.h"
#include "engine/gui/widgets/simple_slider.h"
#include "engine/core/directory.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/platform/platform.h"
#include "game/shell/start/config.h"
#include "game/shell/kit/menu_context.h"

namespace {

// Object ids of the window's widgets; the onClick switch and the lookups in onGuiBuilt and
// onOpenBegin rely on these matching the built window.
constexpr std::int32_t kOk = 3, kCancel = 4, kHelp = 5, kCredits = 6, kFullscreen = 7, kCursor = 8;
constexpr std::int32_t kSoundSlider = 9, kMusicSlider = 10, kFullscreenLabel = 11, kPuzzlesFolder = 15, kAutoCross = 16;
// Codes passed to context->post after a change: sound and music from sliderMoved, display and
// cursor from their check boxes. Auto-cross posts nothing.
constexpr std::int32_t kMessageSound = 0, kMessageMusic = 1, kMessageDisplay = 2, kMessageCursor = 3;

// Click hook for the credits window: `user` holds that window's own pointer, so object 1 of the
// credits hides the credits window itself, not the options.
void closeCredits(std::uintptr_t user, std::int32_t object) {
    auto* credits = reinterpret_cast<KEZ::KCWindow*>(user);
    if (object == 1) credits->manager->hide(credits->name, false);
}

}  // namespace

// A static std::function, so replacing it affects every options window; an empty one makes
// openPuzzlesFolder return false without calling anything.
std::function<bool(const std::string&, std::string&)> gcWindow_Options::folderOpener = &KEZ::openWithDesktop;

// Puts the sliders at the middle, the full screen box off and the cursor box on. These stay on
// view when no player is current, because onOpenBegin then leaves the widgets alone.
void gcWindow_Options::onGuiBuilt(const pugi::xml_node&) {
    for (std::int32_t n : {kSoundSlider, kMusicSlider}) {
        if (auto* slider = gui->root->findChildAs<KEZ::KC_GUI_SIMPLE_SLIDER>(n)) slider->setValue(0.5f);
    }
    if (auto* box = gui->root->findChildAs<KEZ::KC_GUI_CHECKBOX_INTERFACE>(kFullscreen)) box->setChecked(false, true);
    if (auto* box = gui->root->findChildAs<KEZ::KC_GUI_CHECKBOX_INTERFACE>(kCursor)) box->setChecked(true, true);
}

void gcWindow_Options::onOpenBegin() {
    gcMenuContext* context = gcMenuContext::get();
    // Without a player there is nothing to write to: sliderMoved returns at once, the check box
    // cases break, and cancel only closes.
    editing = context != nullptr && context->hasPlayer();
    if (!editing) return;
    // Taken afresh at each opening, so cancel undoes only the changes made since this window last
    // opened.
    backup = {context->musicVolume(), context->soundVolume(), context->gameCursor(),
              context->fullscreen(), context->displayChoice(), context->autoCross()};
    if (auto* box = gui->root->findChildAs<KEZ::KC_GUI_CHECKBOX_INTERFACE>(kAutoCross)) box->setChecked(backup.autoCross, true);
    if (auto* slider = gui->root->findChildAs<KEZ::KC_GUI_SIMPLE_SLIDER>(kMusicSlider)) slider->setValue(backup.music);
    if (auto* slider = gui->root->findChildAs<KEZ::KC_GUI_SIMPLE_SLIDER>(kSoundSlider)) slider->setValue(backup.sound);
    // On mobile the cursor and full screen controls are left as built. Cancel also skips restoring
    // them there.
    if (context->isMobile()) return;
    if (auto* box = gui->root->findChildAs<KEZ::KC_GUI_CHECKBOX_INTERFACE>(kCursor)) box->setChecked(backup.gameCursor, true);
    auto* fullscreenBox = gui->root->findChildAs<KEZ::KC_GUI_CHECKBOX_INTERFACE>(kFullscreen);
    KEZ::KC_GUI_OBJECT* label = gui->root->findChild(kFullscreenLabel);
    // A desktop smaller than the game's screen always runs full screen: nothing to choose.
    const bool forced = context->desktopWidth() < 1024 || context->desktopHeight() < 768;
    // With a 1280 by 720 desktop the height test alone forces full screen (720 < 768), so the box
    // is disabled and hidden. With 1024 by 768 nothing is forced, and the box shows the stored
    // choice.
    if (fullscreenBox != nullptr) {
        if (forced) {
            fullscreenBox->setEnabled(false);
            fullscreenBox->setVisible(false);
        } else {
            fullscreenBox->setEnabled(true);
            fullscreenBox->setVisible(true);
            fullscreenBox->setChecked(backup.fullscreen, true);
        }
    }
    // The label follows the box, so no caption is left without its control.
    if (label != nullptr) label->setVisible(!forced);
}

// Any id other than the sound slider is treated as the music slider; in this file it is called
// only with the two slider ids. The volume is set from the slider's current value and posted, so
// the change is heard before OK.
void gcWindow_Options::sliderMoved(std::int32_t object) {
    gcMenuContext* context = gcMenuContext::get();
    if (!editing || context == nullptr) return;
    auto* slider = gui->root->findChildAs<KEZ::KC_GUI_SIMPLE_SLIDER>(object);
    if (slider == nullptr) return;
    if (object == kSoundSlider) {
        context->setSoundVolume(slider->value);
        context->post(kMessageSound);
    } else {
        context->setMusicVolume(slider->value);
        context->post(kMessageMusic);
    }
}

// Drags arrive as pointer moves rather than clicks. After the base window handles the move, an
// event with a non-zero code on either slider feeds its value through sliderMoved, so the volume
// follows the drag.
KEZ::KS_GUI_EVENT* gcWindow_Options::onPointerMove() {
    KEZ::KS_GUI_EVENT* event = KCWindow::onPointerMove();
    if (event != nullptr && event->eventCode != 0 && (event->id == kSoundSlider || event->id == kMusicSlider)) {
        sliderMoved(event->id);
    }
    return event;
}

void gcWindow_Options::onClick(std::int32_t object) {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    switch (object) {
        case kOk:
            // Every change is already in the context, so OK only saves and closes.
            context->saveAll();
            manager->hide(name, false);
            break;
        case kCancel:
            // Without `editing` nothing was changed, so cancel just closes.
            if (editing) {
                if (!context->isMobile()) {
                    context->setGameCursor(backup.gameCursor);
                    // Exactly as it was: a -windowed or -fullscreen of this run stays this
                    // run's and never reaches the saved settings.
                    context->restoreDisplayChoice(backup.display);
                }
                context->setMusicVolume(backup.music);
                context->setSoundVolume(backup.sound);
                context->setAutoCross(backup.autoCross);
            }
            manager->hide(name, false);
            break;
        // Help replaces the options window instead of opening over it.
        case kHelp:
            manager->hide(name, false);
            manager->show("Help", false);
            break;
        case kCredits:
            // Credits opens over the options window, which stays shown; when show returns null, no
            // hook is set.
            if (KEZ::KCWindow* credits = manager->show("Credits", false)) {
                credits->onClickHook.user = reinterpret_cast<std::uintptr_t>(credits);
                credits->onClickHook.function = &closeCredits;
            }
            break;
        case kFullscreen:
            // Each check box writes to the context on the click itself: OK then only saves it, and
            // cancel puts the backup back.
            if (!editing) break;
            if (auto* box = gui->root->findChildAs<KEZ::KC_GUI_CHECKBOX_INTERFACE>(kFullscreen)) {
                context->setFullscreen(box->isChecked());
                context->post(kMessageDisplay);
            }
            break;
        case kCursor:
            if (!editing) break;
            if (auto* box = gui->root->findChildAs<KEZ::KC_GUI_CHECKBOX_INTERFACE>(kCursor)) {
                context->setGameCursor(box->isChecked());
                context->post(kMessageCursor);
            }
            break;
        case kAutoCross:
            if (!editing) break;
            if (auto* box = gui->root->findChildAs<KEZ::KC_GUI_CHECKBOX_INTERFACE>(kAutoCross)) {
                context->setAutoCross(box->isChecked());
            }
            break;
        case kPuzzlesFolder: openPuzzlesFolder(); break;
        // A click on a slider takes the same path as a drag.
        case kSoundSlider:
        case kMusicSlider: sliderMoved(object); break;
        default: break;
    }
}

// True only when an opener is set and it reports success; the error text it fills is not used
// here.
bool gcWindow_Options::openPuzzlesFolder() {
    // Made again in case the player removed it since the start.
    const std::string folder = gConfig().puzzlesFolder();
    KEZ::makeDirectories(folder);
    std::string error;
    // Without a desktop to open it nothing happens: the help names the folder too.
    return folderOpener && folderOpener(folder, error);
}
