/*
 * Implements the simple slider as a track quad and a runner quad that hangs from it. loadGraphics
 * builds both and places the runner from `value`. setValue and moveRunnerTo convert between a
 * value from 0 to 1 and the runner's screen x, and the pointer handlers start, follow and end a
 * drag through moveRunnerTo. draw paints the track twice, empty and then filled up to the runner,
 * and draws the runner last. releaseGraphics keeps the quads but shows the renderer's empty
 * texture, so a later loadGraphics only fetches the textures again.
 */
#include "engine/gui/widgets/simple_slider.h"

#include "engine/gui/widgets/widget_support.h"

#include <algorithm>
#include <cmath>

#include "engine/media/texture_resource.h"

namespace KEZ {

KC_GUI_SIMPLE_SLIDER::KC_GUI_SIMPLE_SLIDER(std::int32_t number, const std::string& trackTexture,
                                           const std::string& runnerTexture)
    : KC_GUI_OBJECT(number), trackTextureName(trackTexture), runnerTextureName(runnerTexture) {}

KC_GUI_SIMPLE_SLIDER::~KC_GUI_SIMPLE_SLIDER() { releaseGraphics(); }

void KC_GUI_SIMPLE_SLIDER::loadGraphics() {
    if (!track) {
        trackTexture_ = acquireTexture(trackTextureName);
        runnerTexture_ = acquireTexture(runnerTextureName);
        track = std::make_unique<KCQuad>(trackTexture_);
        // Only the left half of the texture is the empty look, so the track is half the texture
        // wide.
        trackWidth = track->mesh.quadWidth() * 0.5f;
        trackHeight = track->mesh.quadHeight();
        track->setRegion(0.0f, 0.0f, 0.5f, 1.0f);
        track->setSize(trackWidth, trackHeight);
        track->setHotSpot(4);
        track->transform().parent = transform.get();
        runner = std::make_unique<KCQuad>(runnerTexture_);
        runnerWidth = runner->mesh.quadWidth();
        runnerHeight = runner->mesh.quadHeight();
        runner->setHotSpot(4);
        // The runner lives in the track's space, so its posX is an offset from the track's centre.
        runner->transform().parent = &track->transform();
        // This is how far the runner's centre can move while the whole runner stays on the track;
        // a 200-wide track with a 20-wide runner gives 180.
        travel = trackWidth - runnerWidth;
        runnerPlace.parent = &runner->transform();
        runnerArea = KS_HIT_RECT::centred(runnerWidth, runnerHeight);
        // Places the runner for any value that was set before the graphics existed.
        setValue(value);
    } else {
        // Later loads fetch only the textures that releaseGraphics gave back; the layout from the
        // first load is kept.
        if (trackTexture_ == nullptr) trackTexture_ = acquireTexture(trackTextureName);
        if (runnerTexture_ == nullptr) runnerTexture_ = acquireTexture(runnerTextureName);
        track->setTexture(trackTexture_);
        runner->setTexture(runnerTexture_);
    }
    setAlpha(alpha);
}

void KC_GUI_SIMPLE_SLIDER::releaseGraphics() {
    releaseTexture(trackTexture_);
    releaseTexture(runnerTexture_);
    trackTexture_ = runnerTexture_ = nullptr;
    if (track) track->setTexture(defaultTexture());
    if (runner) runner->setTexture(defaultTexture());
}

void KC_GUI_SIMPLE_SLIDER::setAlpha(float a) {
    for (KCQuad* quad : {track.get(), runner.get()}) {
        if (quad != nullptr) applyAlpha(quad->mesh, a);
    }
}

void KC_GUI_SIMPLE_SLIDER::setValue(float v) {
    value = v;
    // Without a track only the value is stored, and loadGraphics places the runner later.
    // Otherwise the value becomes a screen x that moveRunnerTo clamps, and moveRunnerTo also
    // recomputes the value.
    if (!track) return;
    // This is the screen x of the runner's centre at value 0: the track centre less half the
    // travel.
    const float left = track->transform().flattened().posX - travel * 0.5f;
    moveRunnerTo(left + v * travel);
}

void KC_GUI_SIMPLE_SLIDER::moveRunnerTo(float px) {
    if (!track) return;
    const float left = track->transform().flattened().posX - travel * 0.5f;
    // The runner's x is clamped to the track ends and cut to whole pixels. With travel 180 and
    // left 100, a px of 190.7 gives p 190, value 0.5, and runner offset 0 from the track centre.
    float p = std::trunc(std::max(px, left));
    p = std::trunc(std::min(left + travel, p));
    // When travel is zero or less, value is pinned at 0 instead of being divided by travel.
    value = travel > 0.0f ? (p - left) / travel : 0.0f;
    runner->transform().posX = value * travel - travel * 0.5f;
}

KS_GUI_EVENT* KC_GUI_SIMPLE_SLIDER::onButtonDown() {
    eventCode = 0;
    // Only a press on the runner itself starts a drag; a press anywhere else returns no event.
    if (!runner || !pointInside(runnerPlace, pointerX, pointerY, runnerArea)) return nullptr;
    dragging = 1;
    return report(7);
}

KS_GUI_EVENT* KC_GUI_SIMPLE_SLIDER::onPointerMove() {
    eventCode = 0;
    if (dragging == 0) return nullptr;
    // The release may never have reached the slider (a key closed its window mid-drag): a
    // pointer moving with the button up ends the drag where it stands.
    if (!leftHeld()) {
        dragging = 0;
        return report(8);
    }
    moveRunnerTo(pointerX);
    return report(9);
}

KS_GUI_EVENT* KC_GUI_SIMPLE_SLIDER::onButtonUp() {
    eventCode = 0;
    // A release with no drag in progress reports nothing.
    if (dragging == 0) return nullptr;
    dragging = 0;
    return report(8);
}

void KC_GUI_SIMPLE_SLIDER::draw() {
    if (visible == 0 || !track) return;
    // The empty look: the left half of the texture across the whole track.
    track->setRegion(0.0f, 0.0f, 0.5f, 1.0f);
    track->setSize(trackWidth, trackHeight);
    track->setHotSpot(4);
    track->draw();
    // The filled look: the right half, from the track's left end to the runner's centre.
    const float filled = std::clamp(value * travel + runnerWidth * 0.5f, 0.0f, trackWidth);
    if (filled > 0.0f && trackWidth > 0.0f) {
        const float fraction = filled / trackWidth;
        track->setRegion(0.5f, 0.0f, 0.5f + 0.5f * fraction, 1.0f);
        track->setSize(filled, trackHeight);
        track->setHotSpot(3, trackWidth * 0.5f, 0.0f);
        track->draw();
        // Restores the empty-look shape so the quad is left as loadGraphics set it.
        track->setRegion(0.0f, 0.0f, 0.5f, 1.0f);
        track->setSize(trackWidth, trackHeight);
        track->setHotSpot(4);
    }
    // The runner is drawn last so it lies over both track passes.
    runner->draw();
}

}  // namespace KEZ
