// gcWindow_Offerwall ("GG_WINDOW_OFFERWALL"): collects the offers ad providers announce and
// lets the player take them one at a time, newest first (3), or open a provider's offer wall
// (2). Every click closes the window.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gui/windows/window.h"

class gcWindow_Offerwall : public KEZ::KCWindow {
public:
    std::vector<std::int32_t> offers;  // ad provider numbers

    // Appends the provider and enables the take button (3).
    void addOffer(std::int32_t provider);
    void onOpenBegin() override;
    void onClick(std::int32_t object) override;

private:
    void enableTake(bool value);
};
