// The class cursor's image for the device cursor, laid out the way the
// system hands cursor bitmaps out: a monochrome cursor as its AND mask above
// its XOR mask, 32-bit words, bottom row first.
#include "host/input.h"
#include "host/render.h"
#include "host/shell_internal.h"

namespace host {
namespace {
constexpr uint32_t kSet = 0x00FFFFFF;  // a set bit read at 32 bits a pixel
}  // namespace

bool class_cursor_bitmaps(Hwnd window, CursorBitmaps* out)
{
    const detail::WindowRec* rec = detail::find_window(window);
    if (!rec || !out)
        return false;
    const CursorImage image = cursor_image(rec->cursor);
    if (image.w <= 0 || image.h <= 0)
        return false;
    const int w = image.w, h = image.h;
    out->hot_x = image.hot_x;
    out->hot_y = image.hot_y;
    out->width = w;
    out->mask_height = 2 * h;
    out->mask.assign(static_cast<size_t>(w) * 2 * h, 0);
    out->colour.clear();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(y) * w + x;
            // Top-down row y of the AND mask is row 2h - 1 - y; of the XOR mask h - 1 - y.
            out->mask[static_cast<size_t>(2 * h - 1 - y) * w + x] = image.and_mask[at] ? kSet : 0;
            out->mask[static_cast<size_t>(h - 1 - y) * w + x] = image.colour[at] ? kSet : 0;
        }
    }
    return true;
}

}  // namespace host
