// gcWindow_Options ("GG_WINDOW_OPTIONS"): music and sound volumes (sliders 10 and 9), full
// screen (check box 7), the game cursor (check box 8) and crossing the rest of a finished
// line (check box 16) of the current player, with OK (3),
// cancel (4), help (5), credits (6) and the folder of the player's own puzzles (15), opened
// with the desktop. The volumes follow a slider while it is dragged;
// cancel puts the stored values back.
#pragma once

#include <functional>
#include <string>

#include "engine/gui/windows/window.h"
#include "game/shell/kit/menu_context.h"

class gcWindow_Options : public KEZ::KCWindow {
public:
    // The values when the window opened, for cancel.
    struct Backup {
        float music = 0.0f;
        float sound = 0.0f;
        bool gameCursor = false;
        bool fullscreen = false;
        gcMenuContext::DisplayChoice display;
        bool autoCross = false;
    };
    bool editing = false;  // a player was current when the window opened
    Backup backup;

    void onGuiBuilt(const pugi::xml_node& element) override;
    void onOpenBegin() override;
    KEZ::KS_GUI_EVENT* onPointerMove() override;
    void onClick(std::int32_t object) override;

    // Opens the puzzles folder (made when missing) with `folderOpener`; whether it started.
    bool openPuzzlesFolder();
    // How a folder is opened: the desktop's program for it by default; tests put their own.
    static std::function<bool(const std::string& folder, std::string& error)> folderOpener;

private:
    // A slider's event: the matching volume follows it and the game hears of it.
    void sliderMoved(std::int32_t object);
};
