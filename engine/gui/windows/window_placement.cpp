/*
 * Turns show-effect and position names into codes, and works out the off-screen end of a sliding
 * show or hide effect from the window's resting place.
 */
#include "engine/gui/windows/window_placement.h"

namespace KEZ {

// Any unmatched name, an empty one included, yields kStill and not kMomental.
std::int32_t showKindFromName(std::string_view name) {
    if (name == "SH_MOMENTAL") return KShowKind::kMomental;
    if (name == "SH_FADE") return KShowKind::kFade;
    if (name == "SH_MOVE_UP") return KShowKind::kMoveUp;
    if (name == "SH_MOVE_DOWN") return KShowKind::kMoveDown;
    if (name == "SH_MOVE_LEFT") return KShowKind::kMoveLeft;
    if (name == "SH_MOVE_RIGHT") return KShowKind::kMoveRight;
    return KShowKind::kStill;
}

// Unmatched names fall back to screen fractions.
std::int32_t positionKindFromName(std::string_view name) {
    if (name == "POS_MIDDLE_SCREEN") return KPositionKind::kMiddle;
    if (name == "POS_IN_PIX") return KPositionKind::kPixels;
    return KPositionKind::kRelative;
}

namespace {

// Pixels are always recomputed from the fractions, so a resting place given in pixels adds only
// its fractions here.
KSPlacement relative(float rx, float ry, float width, float height) {
    return {rx, ry, width * rx, height * ry};
}

}  // namespace

KSPlacement openStartFor(std::int32_t kind, const KSPlacement& rest, float width, float height) {
    switch (kind) {
    // A window resting at relY 0.5 on a 600-high screen starts at relY 1.5, y 900, below the
    // bottom edge.
    case KShowKind::kMoveUp: return relative(rest.relX, 3.0f * rest.relY, width, height);
    case KShowKind::kMoveDown: return relative(rest.relX, -rest.relY, width, height);
    case KShowKind::kMoveLeft: return relative(3.0f * rest.relX, rest.relY, width, height);
    case KShowKind::kMoveRight: return relative(-rest.relX, rest.relY, width, height);
    default: return rest;
    }
}

KSPlacement closeEndFor(std::int32_t kind, const KSPlacement& rest, float width, float height) {
    switch (kind) {
    case KShowKind::kMoveUp: return relative(rest.relX, -rest.relY, width, height);
    case KShowKind::kMoveDown: return relative(rest.relX, 3.0f * rest.relY, width, height);
    case KShowKind::kMoveLeft: return relative(-rest.relX, rest.relY, width, height);
    case KShowKind::kMoveRight: return relative(3.0f * rest.relX, rest.relY, width, height);
    default: return rest;
    }
}

}  // namespace KEZ
