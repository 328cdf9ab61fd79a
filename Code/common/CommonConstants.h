#pragma once
// The constants every engine and game source file includes: eight colours
// as red, green, blue, alpha and a few round fixed-point values (0.5 is
// FIX_HALF). Code that needs a value of its own defines it where it is used.
#include "common/CFixed.h"

struct ColourRGBA {
    float r, g, b, a;
};

inline constexpr ColourRGBA COLOUR_WHITE{1, 1, 1, 1};
inline constexpr ColourRGBA COLOUR_BLACK{0, 0, 0, 1};
inline constexpr ColourRGBA COLOUR_RED{1, 0, 0, 1};
inline constexpr ColourRGBA COLOUR_GREEN{0, 1, 0, 1};
inline constexpr ColourRGBA COLOUR_BLUE{0, 0, 1, 1};
inline constexpr ColourRGBA COLOUR_YELLOW{1, 1, 0, 1};
inline constexpr ColourRGBA COLOUR_CYAN{0, 1, 1, 1};
inline constexpr ColourRGBA COLOUR_MAGENTA{1, 0, 1, 1};

inline constexpr CFixed FIX_50{50};
inline constexpr CFixed FIX_100{100};
inline constexpr CFixed FIX_150{150};
inline constexpr CFixed FIX_10{10};
inline constexpr CFixed FIX_20{20};
inline constexpr CFixed FIX_30{30};
inline constexpr CFixed FIX_6{6};
