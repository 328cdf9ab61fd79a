#pragma once
// A rectangle to fill and frame with a bevel (MDevice::DrawRect), passed by
// value. Coordinates are back-buffer pixels, right and bottom exclusive.
#include <cstdint>

constexpr uint8_t BEVEL_RAISED = 0x1;  // light top and left, dark bottom and right
constexpr uint8_t BEVEL_SUNKEN = 0x2;  // the reverse

struct MBevelBox {
    int32_t nLeft, nTop, nRight, nBottom;
    uint32_t nFillColour;   // 0xAARRGGBB
    int32_t nBevelWidth;    // > 0: frame outside the rectangle, < 0: inside, 0: none
    uint32_t nBevelColour;  // 0xAARRGGBB
    uint8_t nBevelFlags;    // BEVEL_RAISED, BEVEL_SUNKEN
    int32_t bNoFill;
};
