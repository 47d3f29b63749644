// KC_BASEPROGRESS / KC_GUI_PROGRESS_BAR: a bar filled to `fraction`. The texture holds the
// empty look in its left half and the filled look in its right half; the fill grows from
// the bar's left end.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>

#include "engine/core/callbacks.h"
#include "engine/gui/gui_object.h"
#include "engine/media/sprite.h"

namespace KEZ {

class KC_BASEPROGRESS : public KC_GUI_OBJECT {
public:
    std::uint8_t flag = 0;  // 0: changes are only marked pending; else the hook hears them
    float minimum = 0.0f;
    float maximum = 100.0f;
    float value = 0.0f;
    float fraction = 0.0f;  // 0 .. 1
    KS_CALLBACK hook;       // called with the bar
    std::uint8_t pending = 0;
    float barWidth = -1.0f;  // -1: from the texture
    float barHeight = -1.0f;

    explicit KC_BASEPROGRESS(std::int32_t number) : KC_GUI_OBJECT(number) { type = 5; }
    virtual void relayout() = 0;

protected:
    void notifyChange();
};

class KC_GUI_PROGRESS_BAR : public KC_BASEPROGRESS {
public:
    std::unique_ptr<G_SPRITE> backgroundSprite;
    std::unique_ptr<G_SPRITE> fillSprite;

    KC_GUI_PROGRESS_BAR(std::int32_t number, const pugi::xml_node& element);

    void draw() override;
    void loadGraphics() override;
    void releaseGraphics() override;
    void setAlpha(float alpha) override;
    void relayout() override;
};

}  // namespace KEZ
