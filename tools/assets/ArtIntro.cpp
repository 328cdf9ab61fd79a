// The intro's title: letter tiles that assemble into a crossword of two
// words, the game's name across and ROUTE down, crossing at the U.
#include "ArtUtil.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vqassets {

namespace {

using namespace palette;

// Tiles are 54 x 84 with a 3 px shadow, 60 px apart across and 92 px down.
constexpr double kTileW = 54, kTileH = 84, kPitch = 60;

// Chooses the colours in Tile: kSign for the word across, kSignBlue for the word down, and kGold
// with dark ink for the tile both words share.
enum class TileStyle { Across, Down, Crossing };

// The point (x, y) is the top left of the face, not of the shadow, so a tile needs 57 x 87 px of
// picture: 54 + 3 by 84 + 3.
void Tile(cairo_t* cr, double x, double y, const std::string& letter, TileStyle style)
{
    const Color face = style == TileStyle::Across ? kSign : style == TileStyle::Down ? kSignBlue : kGold;
    const Color ink = style == TileStyle::Crossing ? Color::Hex(0x2A1B05) : Color::Hex(0xFFFFFF);
    RoundedRect(cr, x + 3, y + 3, kTileW, kTileH, 9);
    SetColor(cr, Color::Hex(0x000000, 0.45));
    cairo_fill(cr);
    RoundedRect(cr, x, y, kTileW, kTileH, 9);
    FillVertical(cr, y, y + kTileH, face.Lighter(0.18), face.Darker(0.18));
    // Clears the path so that no outline left from the gradient fill is stroked along with the
    // inset border below.
    cairo_new_path(cr);
    RoundedRect(cr, x + 4, y + 4, kTileW - 8, kTileH - 8, 6);
    cairo_set_line_width(cr, 2);
    SetColor(cr, ink.WithAlpha(0.9));
    cairo_stroke(cr);
    SetFont(cr, 50);
    DrawTextCenteredShadowed(cr, letter, x + kTileW / 2, y + kTileH / 2, ink, Color::Hex(0x000000, 0.35));
}

void PaintIntroTile(cairo_t* cr, const PaintJob& job) { Tile(cr, 0, 0, job.params.Text("letter"), TileStyle::Down); }

void PaintIntroWord(cairo_t* cr, const PaintJob& job)
{
    const std::string letters = job.params.Text("letters");
    // One tile per byte, so letters must hold single-byte characters. The pitch of 60 leaves a 6
    // px gap, of which the shadow takes 3; three letters therefore span 2 * 60 + 57 = 177 px. An
    // empty string paints nothing.
    for (std::size_t i = 0; i < letters.size(); ++i)
        Tile(cr, i * kPitch, 0, letters.substr(i, 1), TileStyle::Across);
}

// The crossing U; frame 1 is the tile speeding away to the right.
void PaintCrossing(cairo_t* cr, const PaintJob& job)
{
    if (job.frame == 1) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 7; ++i) {
            // The streaks run from y 10 to 76, within the tile's height. They end at x 38, and the
            // round cap adds 1.5 px, so they stop just short of the upright tile's edge at 40.
            const double y = 10 + i * 11, len = 18 + 16 * Hash01(i, 0, 301);
            cairo_move_to(cr, 38 - len, y);
            cairo_line_to(cr, 38, y);
            cairo_set_line_width(cr, 3);
            SetColor(cr, kGold.WithAlpha(0.35 + 0.1 * (i % 3)));
            cairo_stroke(cr);
        }
        cairo_save(cr);
        // The origin moves to the centre of the tile so that the lean pivots there: the top edge
        // shifts right by 0.12 * 42, about 5 px, and the bottom edge left by as much. The lower
        // left corner then covers the ends of the streaks, which is why they are drawn first.
        cairo_translate(cr, 40 + kTileW / 2, kTileH / 2);
        const cairo_matrix_t lean{1, 0, -0.12, 1, 0, 0};
        cairo_transform(cr, &lean);
        Tile(cr, -kTileW / 2, -kTileH / 2, "U", TileStyle::Crossing);
        cairo_restore(cr);
        return;
    }
    // The still tile keeps the same 40 px left margin as the speeding one, so the U does not jump
    // when the frame changes.
    Tile(cr, 40, 0, "U", TileStyle::Crossing);
}

// The end of the word with a chequered flag planted in the last tile.
void PaintTail(cairo_t* cr, const PaintJob& job)
{
    const std::string letters = job.params.Text("letters");
    // The pole stands at x = 60 + 54 - 24 = 90, inside the second tile (60 to 114), so the flag is
    // in the last tile only when letters has two characters.
    const double top = 21, poleX = kPitch + kTileW - 24;
    // The pole runs from y 1 to 30 while the tiles start at 21 and are drawn later, so they hide
    // its foot. The sine shifts each cloth column by up to 1 px, and the cells are 4.1 px high so
    // that rows overlap slightly instead of showing seams.
    FillRect(cr, poleX, 1, 2, top + 8, Color::Hex(0xE8E8E8));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            FillRect(cr, poleX + 2 + c * 4, 2 + r * 4 + std::sin(c * 1.1) * 1.0, 4, 4.1,
                     (r + c) % 2 ? Color::Hex(0x111111) : Color::Hex(0xFFFFFF));
    for (std::size_t i = 0; i < letters.size(); ++i)
        Tile(cr, i * kPitch, top, letters.substr(i, 1), TileStyle::Across);
    FillCircle(cr, poleX + 1, 1.5, 1.5, kGold);
}

// Picture H, 144 x 154 at (332, 240): a golden glow around the finished
// crossing tile, which sits at (45, 35) within it.
void PaintPlate(cairo_t* cr, const PaintJob& job)
{
    // The centre works out at (72, 77), the middle of a 144 x 154 picture. The glow's radius of 72
    // therefore just reaches the left and right edges as it fades to nothing.
    const double cx = 45 + kTileW / 2, cy = 35 + kTileH / 2;
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 20, cx, cy, 72);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.86, 0.35, 0.85);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.86, 0.35, 0);
    cairo_set_source(cr, glow);
    cairo_rectangle(cr, 0, 0, job.width, job.height);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // Half a step of offset keeps the rays off the axes: a tip 74 px out reaches only 74 *
    // cos(15°), about 71.5 px sideways, and stays within the picture.
    for (int i = 0; i < 12; ++i) {  // rays
        const double a = i * M_PI / 6 + M_PI / 12;
        cairo_move_to(cr, cx + std::cos(a - 0.07) * 40, cy + std::sin(a - 0.07) * 40);
        cairo_line_to(cr, cx + std::cos(a) * 74, cy + std::sin(a) * 74);
        cairo_line_to(cr, cx + std::cos(a + 0.07) * 40, cy + std::sin(a + 0.07) * 40);
        cairo_close_path(cr);
    }
    SetColor(cr, Color::Hex(0xFFF1B0, 0.35));
    cairo_fill(cr);
    Tile(cr, 45, 35, "U", TileStyle::Crossing);
    RoundedRect(cr, 42, 32, kTileW + 6, kTileH + 6, 11);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Color::Hex(0xFFFFFF, 0.9));
    cairo_stroke(cr);
}

void PaintSubtitle(cairo_t* cr, const PaintJob& job)
{
    RoundedRect(cr, 2, 4, job.width - 4, job.height - 8, 12);
    SetColor(cr, Color::Hex(0x07131F, 0.7));
    cairo_fill(cr);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 21);
    DrawTextCenteredShadowed(cr, "A puzzle of roads and cars", job.width / 2.0, job.height / 2.0, kText,
                             Color::Hex(0x000000, 0.7));
}

void PaintPrompt(cairo_t* cr, const PaintJob& job)
{
    SetFont(cr, 16);
    DrawTextCenteredShadowed(cr, "Press a key to start", job.width / 2.0, job.height / 2.0, kTitle,
                             Color::Hex(0x000000, 0.7), 1);
}

// Night over a map of roads, lit where the words will cross.
void PaintIntroBackground(cairo_t* cr, const PaintJob& job)
{
    const double w = job.width, h = job.height;
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, Color::Hex(0x123A52), Color::Hex(0x06121C));
    cairo_new_path(cr);
    PaintSvg(cr, job.artDir, "night-map.svg", 0, 0, w, h);
    // Tiny cars with their headlights along the roads.
    for (int i = 0; i < 9; ++i) {
        // Even cars drive across and odd ones down. Over the five even values i % 5 gives 0, 2, 4,
        // 1, 3, so each row gets one car; cars 1 and 7 share the column at x 252 and differ only
        // in t.
        const bool across = i % 2 == 0;
        const double t = Hash01(i, 0, 311);
        const double x = across ? 40 + t * (w - 80) : 20 + 116 * (1 + i % 6);
        const double y = across ? 40 + 116 * (i % 5) : 40 + t * (h - 80);
        cairo_pattern_t* beam = cairo_pattern_create_radial(x, y, 0, x, y, 24);
        cairo_pattern_add_color_stop_rgba(beam, 0, 1, 0.95, 0.7, 0.35);
        cairo_pattern_add_color_stop_rgba(beam, 1, 1, 0.95, 0.7, 0);
        cairo_set_source(cr, beam);
        Circle(cr, x, y, 24);
        cairo_fill(cr);
        cairo_pattern_destroy(beam);
        FillRect(cr, x - 2, y - 2, 4, 4, Color::Hex(0xFFF3C0));
    }
    // The light is centred on the finished crossing tile: the plate at (332, 240) plus its own
    // centre (72, 77) gives (404, 317). Move the two together. Past radius 420 the last stop
    // carries on, so the far corners stay half black.
    cairo_pattern_t* light = cairo_pattern_create_radial(404, 317, 40, 404, 317, 420);
    cairo_pattern_add_color_stop_rgba(light, 0, 0.55, 0.75, 0.9, 0.28);
    cairo_pattern_add_color_stop_rgba(light, 1, 0, 0, 0, 0.5);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
}

}  // namespace

// The null row closes the table, so new painters go above it.
const PainterEntry kIntroPainters[] = {
    {"intro.background", PaintIntroBackground},
    {"intro.plate", PaintPlate},
    {"intro.tile", PaintIntroTile},
    {"intro.word", PaintIntroWord},
    {"intro.crossing", PaintCrossing},
    {"intro.tail", PaintTail},
    {"intro.subtitle", PaintSubtitle},
    {"intro.prompt", PaintPrompt},
    {nullptr, nullptr},
};

}  // namespace vqassets
