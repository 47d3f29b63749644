// gcWindow_GameStart ("TWindow_GameStart"): shown before a level: its number (label 2, whose
// first text is the format) and a random tip (label 3, from the settings' numbered keys).
// Play is paused while it is open; closing it (object 1) starts play and the level's tutorial.
#pragma once

#include <string>

#include "engine/core/property_map.h"
#include "engine/gui/windows/window.h"

class gcWindow_GameStart : public KEZ::KCWindow {
public:
    KCPropertyMap settings;
    std::u16string numberFormat;
    bool formatSaved = false;

    void loadSettings(const pugi::xml_node& element) override;
    void onOpenBegin() override;
    void onClosed() override;
    void onClick(std::int32_t object) override;

    // The key of the tip to show for a seed state, among `count` settings entries.
    static std::string tipKey(std::uint32_t seed, std::size_t count);
};

// A label's format applied to a level number: "%d" / "%i" take it as a number, "%s" as text.
std::u16string formatLevelNumber(const std::u16string& format, const std::string& number);
