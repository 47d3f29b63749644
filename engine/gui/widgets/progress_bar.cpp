/*
 * Implements the progress bar as two sprites built from one element. The background shows the
 * texture's left half across the whole bar, and the fill shows part of the right half, sized to
 * `fraction`. loadGraphics loads both sprites, derives the bar size from the texture when none was
 * given, and calls relayout. relayout sizes the fill and passes the change to notifyChange.
 */
#include "engine/gui/widgets/progress_bar.h"

#include "engine/gui/widgets/widget_support.h"

#include <algorithm>

namespace KEZ {

// With flag 0 a change only sets pending. With flag nonzero, a pending mark makes the hook run
// with this bar's address and then clears the mark.
void KC_BASEPROGRESS::notifyChange() {
    if (flag == 0) {
        pending = 1;
    } else if (pending != 0) {
        if (hook.registered()) hook.call(reinterpret_cast<std::uintptr_t>(this));
        pending = 0;
    }
}

KC_GUI_PROGRESS_BAR::KC_GUI_PROGRESS_BAR(std::int32_t number, const pugi::xml_node& element)
    : KC_BASEPROGRESS(number),
      backgroundSprite(std::make_unique<G_SPRITE>(element)),
      fillSprite(std::make_unique<G_SPRITE>(element)) {
    // Both sprites hang from the widget's transform, so they move with it.
    backgroundSprite->transform().parent = transform.get();
    fillSprite->transform().parent = transform.get();
}

void KC_GUI_PROGRESS_BAR::loadGraphics() {
    backgroundSprite->loadTexture();
    fillSprite->loadTexture();
    // A width of -1 means none was given: the bar becomes half the texture wide (one half per
    // look) and its full height, or 0 by 0 without a texture.
    if (barWidth == -1.0f) {
        const float textureWidth = backgroundSprite->mesh.texture != nullptr
                                       ? static_cast<float>(backgroundSprite->mesh.texture->width)
                                       : 0.0f;
        const float textureHeight = backgroundSprite->mesh.texture != nullptr
                                        ? static_cast<float>(backgroundSprite->mesh.texture->height)
                                        : 0.0f;
        barWidth = textureWidth * 0.5f;
        barHeight = textureHeight;
    }
    backgroundSprite->setSize(barWidth, barHeight);
    backgroundSprite->mesh.setQuadTexCoords(0.0f, 0.0f, 0.5f, 1.0f);
    relayout();
    setAlpha(alpha);
}

void KC_GUI_PROGRESS_BAR::releaseGraphics() {
    backgroundSprite->releaseTexture();
    fillSprite->releaseTexture();
}

void KC_GUI_PROGRESS_BAR::setAlpha(float a) {
    applyAlpha(backgroundSprite->mesh, a);
    applyAlpha(fillSprite->mesh, a);
}

void KC_GUI_PROGRESS_BAR::relayout() {
    // Clamping keeps the fill inside the bar; fraction 0.25 on a 200-wide bar gives a 50-wide fill
    // showing texture u 0.5 to 0.625.
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    const float width = std::max(barWidth, 0.0f);
    fillSprite->setSize(f * width, std::max(barHeight, 0.0f));
    fillSprite->mesh.setQuadTexCoords(0.5f, 0.0f, 0.5f + 0.5f * f, 1.0f);
    // The offset of half the bar width ties the fill to the bar's left end rather than its centre.
    fillSprite->setHotSpot(3, width * 0.5f, 0.0f);
    notifyChange();
}

void KC_GUI_PROGRESS_BAR::draw() {
    if (visible == 0) return;
    backgroundSprite->draw();
    // At fraction 0 the fill has no width, so it is not drawn.
    if (fraction > 0.0f) fillSprite->draw();
}

}  // namespace KEZ
