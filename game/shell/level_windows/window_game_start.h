// gcWindow_GameStart ("TWindow_GameStart"): shown before a level: its number (label 2, whose
// first text is the format) and a random tip (label 3, from the settings' numbered keys).
// Play is paused while it is open; closing it (object 1) starts play and the level's tutorial.
// A level carried on from where the player left it says so (label 5 shows the settings'
// "resumed" text instead of its own) and offers to start over (object 6, shown only then; the
// play button then moves left so that the two stand side by side).
#pragma once

#include <string>

#include "engine/core/property_map.h"
#include "engine/gui/windows/window.h"

class gcMenuContext;

class gcWindow_GameStart : public KEZ::KCWindow {
public:
    KCPropertyMap settings;
    std::u16string numberFormat;
    bool formatSaved = false;
    std::u16string headingText;  // label 5's own text, shown when the level starts afresh
    bool headingSaved = false;

    void loadSettings(const pugi::xml_node& element) override;
    void onOpenBegin() override;
    void onClosed() override;
    void onClick(std::int32_t object) override;
    void showResumeChoice(gcMenuContext& context);
    float playX = 0.0f;
    float startOverX = 0.0f;
    bool placesSaved = false;

    // The key of the tip to show for a seed state, among `count` settings entries.
    static std::string tipKey(std::uint32_t seed, std::size_t count);
};

// A label's format applied to a level number: "%d" / "%i" take it as a number, "%s" as text.
std::u16string formatLevelNumber(const std::u16string& format, const std::string& number);
