// The program's compiled-in resources: string table and icons.
#include <algorithm>
#include <array>
#include <cstring>

#include "host/shell_internal.h"
#include "host/window.h"

namespace host {
namespace {

// Serves strings and icons from data built into the program, with no files read. An icon handle is
// simply its resource id: load_icon lets through the two known ids, and icon_image turns such a
// handle into pixels drawn by code on first use.
struct StringResource {
    int id;
    const char* text;
};
constexpr StringResource kStrings[] = {
    {1, "Vellquorrant"},
    {2, "Puzzle|*.puz|"},
};

constexpr IconId kLargeIcon = 101;
constexpr IconId kSmallIcon = 107;

// A board tile: green ground, a grey crossroads with a white centre line,
// a red car on the horizontal road and a yellow flag in the top-left field.
template <int N>
std::array<uint32_t, N * N> draw_icon()
{
    std::array<uint32_t, N * N> px{};
    const int road0 = N * 3 / 8, road1 = N * 5 / 8, mid = N / 2;
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const bool road = (x >= road0 && x < road1) || (y >= road0 && y < road1);
            // Dashes two pixels long with gaps of two: at N = 32 the row y = 16 is white at x = 0,
            // 1, 4, 5 and so on.
            const bool line = (x == mid || y == mid) && road && ((x + y) / 2) % 2 == 0;
            const bool car = y >= road0 + 1 && y < mid && x >= N / 8 && x < N / 8 + N / 5;
            const bool flag = x >= N / 8 && x < N / 4 && y >= N / 8 && y < N / 4;
            // Later tests overwrite earlier ones, so the car covers the road.
            uint32_t c = 0xFF2E7D32u;  // ground
            if (road)
                c = line ? 0xFFF5F5F5u : 0xFF616161u;
            if (car)
                c = 0xFFD32F2Fu;
            if (flag)
                c = 0xFFFDD835u;
            px[static_cast<size_t>(y * N + x)] = c;
        }
    }
    return px;
}

}  // namespace

int load_string(int id, char* buf, int size)
{
    if (!buf || size <= 0)
        return 0;
    buf[0] = '\0';
    for (const StringResource& s : kStrings) {
        if (s.id != id)
            continue;
        // size counts the terminator: with size 4, id 1 gives "Vel" and returns 3.
        const int n = std::min(static_cast<int>(std::strlen(s.text)), size - 1);
        std::memcpy(buf, s.text, static_cast<size_t>(n));
        buf[n] = '\0';
        return n;
    }
    return 0;
}

IconId load_icon(int id)
{
    const IconId icon = static_cast<IconId>(id);
    return icon == kLargeIcon || icon == kSmallIcon ? icon : 0;
}

namespace detail {

IconImage icon_image(IconId icon)
{
    // Static, so the pixel pointers handed out stay valid after the return; the first call draws
    // both sizes, whichever is asked for.
    static const auto large = draw_icon<32>();
    static const auto small = draw_icon<16>();
    if (icon == kLargeIcon)
        return IconImage{32, 32, large.data()};
    if (icon == kSmallIcon)
        return IconImage{16, 16, small.data()};
    return IconImage{};
}

}  // namespace detail
}  // namespace host
