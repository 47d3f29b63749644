/*
 * Implements a three-part slider whose start button, end button and runner are child transforms
 * that placeParts positions from startPoint, endPoint and value. Pointer moves update each part's
 * hover state. While the runner is pressed and dragged, the pointer is projected onto the track to
 * set the value. A press marks the hovered part as pressed, and a release on a button steps the
 * value down or up. KC_GUI_SLIDER13 draws the parts as three cells of one texture, on quads that
 * use the parts' transforms.
 */
#include "engine/gui/widgets/slider13.h"

#include "engine/gui/widgets/widget_support.h"

#include <algorithm>
#include <cmath>

#include "engine/media/texture_resource.h"
#include "engine/platform/input.h"

namespace KEZ {

namespace {

float length(KS_VECTOR2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

KC_BASESLIDER::KC_BASESLIDER(std::int32_t number, KS_VECTOR2 start, KS_VECTOR2 end)
    : KC_GUI_OBJECT(number), startPoint(start), endPoint(end) {
    type = 11;
    const KS_VECTOR2 d{end.x - start.x, end.y - start.y};
    const float len = length(d);
    // A zero-length track gets direction (1, 0), so the buttons still sit on either side and
    // nothing is divided by zero.
    direction = len > 0.0f ? KS_VECTOR2{d.x / len, d.y / len} : KS_VECTOR2{1.0f, 0.0f};
    for (KCTransform& part : parts) part.parent = transform.get();
    placeParts();
}

KS_VECTOR2 KC_BASESLIDER::partPosition(Part part) const {
    // With radius 20 and buttonDistance 1.5, start (0,0) and end (100,0) put the start button at
    // (-30,0) and the end button at (130,0). With range 0..100 and value 25, the runner sits at
    // (25,0).
    const float reach = radius * buttonDistance;
    switch (part) {
    case kStart: return {startPoint.x - direction.x * reach, startPoint.y - direction.y * reach};
    case kEnd: return {endPoint.x + direction.x * reach, endPoint.y + direction.y * reach};
    default: {
        const float span = maxValue - minValue;
        // An empty range leaves the runner at startPoint.
        const float t = span != 0.0f ? (value - minValue) / span : 0.0f;
        return {startPoint.x + (endPoint.x - startPoint.x) * t, startPoint.y + (endPoint.y - startPoint.y) * t};
    }
    }
}

void KC_BASESLIDER::placeParts() {
    for (int i = 0; i < 3; ++i) {
        const KS_VECTOR2 p = partPosition(static_cast<Part>(i));
        parts[i].posX = p.x;
        parts[i].posY = p.y;
    }
}

void KC_BASESLIDER::setValue(float v) {
    // Clamping between the smaller and the larger bound also handles minValue above maxValue; with
    // range 0..100, v 105 becomes 100.
    value = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    placeParts();
    if (valueChanged) invokeHook(valueChanged, nullptr);  // with its user word
}

bool KC_BASESLIDER::pointerIn(Part part) const {
    // The radius is compared in screen pixels; only the part's world position is used, not its
    // scale.
    const KCTransform world = parts[part].flattened();
    const float dx = pointerX - world.posX;
    const float dy = pointerY - world.posY;
    return dx * dx + dy * dy <= radius * radius;
}

bool KC_BASESLIDER::pointerNear() const {
    // Within the radius of the segment from the start button to the end button.
    const KCTransform a = parts[kStart].flattened();
    const KCTransform b = parts[kEnd].flattened();
    const float abx = b.posX - a.posX, aby = b.posY - a.posY;
    const float apx = pointerX - a.posX, apy = pointerY - a.posY;
    const float len2 = abx * abx + aby * aby;
    // t is the pointer's projection onto the segment, clamped to its ends; a zero-length segment
    // tests against the start button alone.
    const float t = len2 > 0.0f ? std::clamp((apx * abx + apy * aby) / len2, 0.0f, 1.0f) : 0.0f;
    const float cx = a.posX + abx * t - pointerX, cy = a.posY + aby * t - pointerY;
    return cx * cx + cy * cy <= radius * radius;
}

KS_GUI_EVENT* KC_BASESLIDER::onPointerMove() {
    eventCode = 0;
    // focused records whether the pointer is anywhere along the slider, and onButtonDown acts only
    // while it is set.
    const bool near = pointerNear();
    focused = near ? 1 : 0;
    if (state[kRunner] == 2 && dragging != 0) {
        // Leaving the band ends the drag, sets the runner back to hovered, and calls setValue so
        // the hook hears the final value.
        if (!near) {
            state[kRunner] = 1;
            dragging = 0;
            setValue(value);
            return report(10);
        }
        // The runner follows the pointer projected onto the track.
        const KCTransform s = transform->flattened();
        const float px = pointerX - s.posX - startPoint.x;
        const float py = pointerY - s.posY - startPoint.y;
        const float along = px * direction.x + py * direction.y;
        const float span = length({endPoint.x - startPoint.x, endPoint.y - startPoint.y});
        // A span of 100 and a pointer 40 along give t 0.4, which is value 40 in range 0..100.
        // While dragging, value is set directly, so the hook waits until the drag ends.
        const float t = span > 0.0f ? std::clamp(along / span, 0.0f, 1.0f) : 0.0f;
        value = minValue + (maxValue - minValue) * t;
        placeParts();
        return report(9);
    }
    // In the hover pass, entering a part reports 3 and leaving one reports 4. Every part's state
    // is updated, but only the first event is returned.
    KS_GUI_EVENT* result = nullptr;
    for (int i = 0; i < 3; ++i) {
        const bool inside = pointerIn(static_cast<Part>(i));
        if (inside && state[i] == 0) {
            state[i] = 1;
            if (result == nullptr) result = report(3);
        } else if (!inside && state[i] != 0) {
            state[i] = 0;
            // Leaving any part clears dragging.
            dragging = 0;
            if (result == nullptr) result = report(4);
        }
    }
    return result;
}

KS_GUI_EVENT* KC_BASESLIDER::onButtonDown() {
    eventCode = 0;
    KS_GUI_EVENT* result = nullptr;
    // Only the first hovered part, in the order start, end, runner, becomes pressed.
    if (leftWentDown() && focused != 0) {
        for (const int part : {kStart, kEnd, kRunner}) {
            if (state[part] == 1) {
                state[part] = 2;
                dragging = 1;
                result = report(7);
                break;
            }
        }
    }
    // onPress goes to fire on every call, whether or not a part was pressed.
    fire(onPress);
    return result;
}

KS_GUI_EVENT* KC_BASESLIDER::onButtonUp() {
    eventCode = 0;
    KS_GUI_EVENT* result = nullptr;
    // Releasing a pressed button steps the value once, so 40 becomes 35 or 45 before clamping.
    // Releasing the runner reapplies its value so the hook runs. Either way the part returns to
    // hovered.
    if (leftWentUp()) {
        for (const int part : {kStart, kEnd, kRunner}) {
            if (state[part] != 2) continue;
            if (part == kStart) {
                setValue(value - step);
            } else if (part == kEnd) {
                setValue(value + step);
            } else {
                setValue(value);
            }
            state[part] = 1;
            dragging = 0;
            result = report(10);
            break;
        }
    }
    fire(onRelease);
    return result;
}

KC_GUI_SLIDER13::KC_GUI_SLIDER13(std::int32_t number, const std::string& texture, KS_VECTOR2 start,
                                 KS_VECTOR2 end)
    : KC_BASESLIDER(number, start, end), textureName(texture) {}

KC_GUI_SLIDER13::~KC_GUI_SLIDER13() { releaseGraphics(); }

void KC_GUI_SLIDER13::loadGraphics() {
    // The texture is fetched once and shared by all three quads.
    if (texture_ == nullptr) texture_ = acquireTexture(textureName);
    for (int i = 0; i < 3; ++i) {
        if (!quads[i]) {
            // One texture, three cells side by side: start button, end button, runner.
            quads[i] = std::make_unique<KCQuad>(texture_, &parts[i]);
            // The quad draws at parts[i], which the widget owns, so the quad must not own that
            // transform.
            quads[i]->ownsTransform = false;
            quads[i]->showCell(3, i);
            // Each cell is a third of the texture wide.
            quads[i]->setSize(quads[i]->mesh.quadWidth() / 3.0f, quads[i]->mesh.quadHeight());
            quads[i]->setHotSpot(4);
        } else {
            // Later loads only put the texture back on the existing quads.
            quads[i]->setTexture(texture_);
        }
    }
    setAlpha(alpha);
}

void KC_GUI_SLIDER13::releaseGraphics() {
    // The quads stay and show the renderer's empty texture, so a later loadGraphics takes the
    // setTexture branch.
    releaseTexture(texture_);
    texture_ = nullptr;
    for (auto& quad : quads) {
        if (quad) quad->setTexture(defaultTexture());
    }
}

void KC_GUI_SLIDER13::setAlpha(float a) {
    for (auto& quad : quads) {
        if (quad) applyAlpha(quad->mesh, a);
    }
}

void KC_GUI_SLIDER13::draw() {
    if (visible == 0) return;
    // The order start, end, runner leaves the runner drawn on top.
    for (auto& quad : quads) {
        if (quad) quad->draw();
    }
}

}  // namespace KEZ
