// The class cursor's image for the device cursor: the standard arrow, as a
// monochrome cursor (AND mask above XOR mask, 32-bit words, bottom row
// first), the way the system hands cursor bitmaps out.
#include <iterator>

#include "host/render.h"

namespace host {
namespace {

// 'X' black, 'o' white, ' ' transparent.
constexpr const char* kArrow[] = {
    "X",          "XX",          "XoX",         "XooX",        "XoooX",
    "XooooX",     "XoooooX",     "XooooooX",    "XoooooooX",   "XooooooooX",
    "XoooooXXXXX", "XooXooX",    "XoX XooX",    "XX  XooX",    "X    XooX",
    "     XooX",  "      XooX",  "      XooX",  "       XX",
};
constexpr int kSide = 32;
constexpr uint32_t kSet = 0x00FFFFFF;  // a set bit read at 32 bits a pixel

}  // namespace

bool class_cursor_bitmaps(Hwnd window, CursorBitmaps* out)
{
    if (window == 0 || !out)
        return false;
    out->hot_x = out->hot_y = 0;
    out->width = kSide;
    out->mask_height = 2 * kSide;
    out->mask.assign(kSide * 2 * kSide, 0);
    out->colour.clear();
    for (int y = 0; y < kSide; ++y) {
        const char* line = y < static_cast<int>(std::size(kArrow)) ? kArrow[y] : "";
        bool ended = false;
        for (int x = 0; x < kSide; ++x) {
            ended = ended || line[x] == '\0';
            const char c = ended ? ' ' : line[x];
            // Top-down row y of the AND mask is DIB row 2 side - 1 - y; of the XOR mask side - 1 - y.
            out->mask[(2 * kSide - 1 - y) * kSide + x] = c == ' ' ? kSet : 0;
            out->mask[(kSide - 1 - y) * kSide + x] = c == 'o' ? kSet : 0;
        }
    }
    return true;
}

}  // namespace host
