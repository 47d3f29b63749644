// Where a window starts its show effect, rests, and ends its hide effect. Positions are kept
// twice: relative to the screen (0..1) and in logical pixels, because windows authored as
// screen fractions must land on the same spot whatever the logical size.
#pragma once

#include <cstdint>
#include <string_view>

namespace KEZ {

// Show and hide effects ("_typeOpen", "_typeClose").
namespace KShowKind {
constexpr std::int32_t kMomental = 0;
constexpr std::int32_t kFade = 1;
constexpr std::int32_t kMoveUp = 2;
constexpr std::int32_t kMoveDown = 3;
constexpr std::int32_t kMoveLeft = 4;
constexpr std::int32_t kMoveRight = 5;
constexpr std::int32_t kStill = 6;  // a move that starts and ends where the window rests
}  // namespace KShowKind

// Resting-place kinds ("_typePos").
namespace KPositionKind {
constexpr std::int32_t kMiddle = 0;
constexpr std::int32_t kPixels = 1;
constexpr std::int32_t kRelative = 2;
}  // namespace KPositionKind

std::int32_t showKindFromName(std::string_view name);
std::int32_t positionKindFromName(std::string_view name);

struct KSPlacement {
    float relX = 0.0f, relY = 0.0f;  // fraction of the screen
    float x = 0.0f, y = 0.0f;        // logical pixels
};

// The start of a show effect of `kind` towards `rest` on a screen of width x height: a window
// moving in from below starts three times as far down as it rests, one moving down starts
// as far above the top as it rests below it, and so on. Non-moving kinds start at `rest`.
KSPlacement openStartFor(std::int32_t kind, const KSPlacement& rest, float width, float height);
// The end of a hide effect of `kind` from `rest`; the mirror image of openStartFor.
KSPlacement closeEndFor(std::int32_t kind, const KSPlacement& rest, float width, float height);

}  // namespace KEZ
