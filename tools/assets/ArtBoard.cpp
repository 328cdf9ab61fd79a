// The board: ground, road links and corners, water, rails and the items
// that lie on the roads.
#include "ArtUtil.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vqassets {

namespace {

using namespace palette;

// Per-pixel texture over the whole target surface (no transform applies).
template <typename F>
void FillPixels(cairo_t* cr, F colourAt)
{
    cairo_surface_t* s = cairo_get_target(cr);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const Color c = colourAt(x, y);
            auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
            row[x] = 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
        }
    }
    cairo_surface_mark_dirty(s);
}

Color GrassAt(int x, int y)
{
    const double n = 0.55 * SmoothNoise(x / 46.0, y / 46.0, 11) + 0.3 * SmoothNoise(x / 11.0, y / 11.0, 12) +
                     0.15 * Hash01(x, y, 13);
    Color c = kGrassDark.Mix(kGrassLight, n);
    // Sparse darker blades.
    if (Hash01(x, y, 14) > 0.985)
        c = c.Darker(0.18);
    if (Hash01(x / 2, y, 15) > 0.996)
        c = c.Lighter(0.15);
    return c;
}

void PaintGameBackground(cairo_t* cr, const PaintJob& job)
{
    const int panelX = 650;
    FillPixels(cr, [&](int x, int y) {
        if (x >= panelX) {
            const double n = 0.04 * SmoothNoise(x / 3.0, y / 60.0, 21);
            return kPanel.Lighter(n).Darker(y < 47 ? 0.1 * (1 - y / 47.0) : 0);
        }
        Color c = GrassAt(x, y);
        // The panel casts a soft shadow onto the board.
        if (x > panelX - 10)
            c = c.Darker(0.35 * (x - (panelX - 10)) / 10.0);
        return c;
    });
    FillRect(cr, panelX, 0, 2, job.height, kPanelEdge);
    FillRect(cr, panelX + 2, 0, 1, job.height, kPanelLight.Lighter(0.2));
    // Header strip above the panel pictures.
    FillRect(cr, panelX + 3, 44, job.width - panelX - 3, 3, kPanelEdge);
}

// ------------------------------------------------------------------ roads

void AsphaltSpeckle(cairo_t* cr, int w, int h, int seed)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double n = Hash01(x, y, seed);
            if (n > 0.8)
                FillRect(cr, x, y, 1, 1, kAsphalt.Lighter(0.08 * (n - 0.8) / 0.2 + 0.02));
            else if (n < 0.15)
                FillRect(cr, x, y, 1, 1, kAsphaltDark);
        }
}

// A horizontal link, 58 x 20: kerbs on both long sides, lane dashes with a
// period of 29 px so straight roads dash evenly across nodes.
void DrawLinkH(cairo_t* cr)
{
    FillRect(cr, 0, 0, 58, 20, kAsphalt);
    AsphaltSpeckle(cr, 58, 20, 31);
    FillRect(cr, 0, 0, 58, 1, kKerbShade);
    FillRect(cr, 0, 1, 58, 1, kKerb);
    FillRect(cr, 0, 18, 58, 1, kKerb);
    FillRect(cr, 0, 19, 58, 1, kKerbShade);
    for (int x0 : {8, 37})
        FillRect(cr, x0, 9, 14, 2, kLaneMark);
}

// Row pieces are drawn east-west; a column piece is its row turned a quarter.
void TurnToColumn(cairo_t* cr, const PaintJob& job)
{
    cairo_translate(cr, job.width, 0);
    cairo_rotate(cr, M_PI / 2);
}

void PaintLink(cairo_t* cr, const PaintJob& job)
{
    if (job.width < job.height)
        TurnToColumn(cr, job);
    DrawLinkH(cr);
}

// Corner frame 0 joins west and south; frames 1 to 3 are it turned by quarter
// turns (west+north, east+north, east+south); frame 4 is a junction.
void PaintCorner(cairo_t* cr, const PaintJob& job)
{
    if (job.frame == 4) {
        FillRect(cr, 0, 0, 20, 20, kAsphalt);
        AsphaltSpeckle(cr, 20, 20, 33);
        // The kerbs round off at the four corners of the crossing.
        cairo_set_line_width(cr, 1);
        for (int k = 0; k < 4; ++k) {
            cairo_save(cr);
            RotateHeading(cr, 10, 10, 2 * k);
            cairo_arc(cr, 0, 0, 1.5, 0, M_PI / 2);
            SetColor(cr, kKerb);
            cairo_stroke(cr);
            cairo_arc(cr, 0, 0, 0.5, 0, M_PI / 2);
            SetColor(cr, kKerbShade);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        return;
    }
    RotateHeading(cr, 10, 10, 2 * job.frame);
    // Road surface: the square without the outside of the bend (north-east).
    auto surface = [&] {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 10, 0);
        cairo_arc(cr, 10, 10, 10, -M_PI / 2, 0);
        cairo_line_to(cr, 20, 20);
        cairo_line_to(cr, 0, 20);
        cairo_close_path(cr);
    };
    surface();
    SetColor(cr, kAsphalt);
    cairo_fill(cr);
    cairo_save(cr);
    surface();
    cairo_clip(cr);
    AsphaltSpeckle(cr, 20, 20, 34);
    cairo_restore(cr);
    // Outer kerb follows the bend.
    cairo_set_line_width(cr, 1);
    for (const auto& [inset, colour] : {std::pair{0.5, kKerbShade}, std::pair{1.5, kKerb}}) {
        cairo_move_to(cr, 0, inset);
        cairo_line_to(cr, 10, inset);
        cairo_arc(cr, 10, 10, 10 - inset, -M_PI / 2, 0);
        cairo_line_to(cr, 20 - inset, 20);
        SetColor(cr, colour);
        cairo_stroke(cr);
    }
    // Inner kerb: a tight turn at the south-west corner.
    for (const auto& [r, colour] : {std::pair{1.5, kKerb}, std::pair{0.5, kKerbShade}}) {
        cairo_arc(cr, 0, 20, r, -M_PI / 2, 0);
        SetColor(cr, colour);
        cairo_stroke(cr);
    }
    // Lane mark along the middle of the bend.
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, 0, 20, 10, -M_PI / 2 + 0.45, -0.45);
    SetColor(cr, kLaneMark);
    cairo_stroke(cr);
}

// ------------------------------------------------------------------ water

// Row-river piece, 240 x 24, seamless every 240 px; the column piece is it
// turned a quarter. Frames sway the ripples back and forth.
void DrawRiverRow(cairo_t* cr, int frame, double length)
{
    cairo_rectangle(cr, 0, 0, length, 24);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 24);
    AddStop(p, 0.00, kBank.WithAlpha(0));
    AddStop(p, 0.08, kBank);
    AddStop(p, 0.16, kWaterLight);
    AddStop(p, 0.50, kWaterDeep);
    AddStop(p, 0.84, kWaterLight);
    AddStop(p, 0.92, kBank);
    AddStop(p, 1.00, kBank.WithAlpha(0));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Ripples: short light arcs, 40 px apart, in three lanes.
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double sway = frame * 2.0;
    for (int lane = 0; lane < 3; ++lane) {
        const double y = 7.5 + lane * 4.5;
        for (double x = lane * 13.0 + sway * (lane % 2 ? -1 : 1); x < length + 40; x += 40) {
            const double x0 = std::fmod(x + 2 * length, length);
            for (double wrap : {x0 - length, x0}) {
                cairo_move_to(cr, wrap, y);
                cairo_curve_to(cr, wrap + 3, y - 1.6, wrap + 6, y - 1.6, wrap + 9, y);
                SetColor(cr, Color::Hex(0xCFE8FA, lane == 1 ? 0.55 : 0.75));
                cairo_stroke(cr);
            }
        }
    }
}

void PaintRiver(cairo_t* cr, const PaintJob& job)
{
    if (!IsHorizontal(job.params))
        TurnToColumn(cr, job);
    DrawRiverRow(cr, job.frame, std::max(job.width, job.height));
}

// Where a row and a column river meet: open water over both banks.
void PaintRiverCrossing(cairo_t* cr, const PaintJob&)
{
    cairo_rectangle(cr, 2, 2, 24, 24);
    cairo_pattern_t* p = cairo_pattern_create_radial(14, 14, 2, 14, 14, 17);
    AddStop(p, 0, kWaterDeep);
    AddStop(p, 1, kWater);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 1.2);
    for (double y : {9.5, 18.5}) {
        cairo_move_to(cr, 8, y);
        cairo_curve_to(cr, 11, y - 1.6, 14, y - 1.6, 17, y);
        SetColor(cr, Color::Hex(0xCFE8FA, 0.7));
        cairo_stroke(cr);
    }
}

// Drawbridge over a column river, 36 x 22 (east-west). Frames 0-2 lie down
// (2 blinks the warning lamps); 3-5 lift the two leaves, opening the middle.
void DrawBridgeEW(cairo_t* cr, int frame)
{
    const double leaf[] = {18, 18, 18, 13, 9, 5};
    const double L = leaf[std::clamp(frame, 0, 5)];
    const bool raised = frame >= 3;
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        if (side == 1) {
            cairo_translate(cr, 36, 0);
            cairo_scale(cr, -1, 1);
        }
        // Deck of planks between two steel rails; a raised leaf is nearer the eye, so lighter.
        const Color deck = raised ? kWood.Lighter(0.18 + 0.06 * (frame - 3)) : kWood;
        FillRect(cr, 0, 1, L, 20, deck);
        for (double x = 2; x < L - 0.5; x += 3)
            FillRect(cr, x, 1, 1, 20, deck.Darker(0.25));
        FillRect(cr, 0, 0, L, 2, kSteel);
        FillRect(cr, 0, 20, L, 2, kSteel);
        FillRect(cr, 0, 0, 1, 22, kSteel.Darker(0.3));
        if (raised)
            FillRect(cr, L - 1, 1, 1, 20, kWoodDark);
        // Warning lamp at each end.
        const bool lit = frame == 2 || frame == 4;
        FillCircle(cr, 2.5, 2.5, 1.6, lit ? Color::Hex(0xFF4030) : Color::Hex(0x7A1A14));
        cairo_restore(cr);
    }
    if (!raised)
        FillRect(cr, 17.5, 2, 1, 18, kWoodDark);  // the seam between the leaves
}

void PaintBridge(cairo_t* cr, const PaintJob& job)
{
    if (!IsHorizontal(job.params))
        TurnToColumn(cr, job);
    DrawBridgeEW(cr, job.frame);
}

// ------------------------------------------------------------------ road items

void PaintStopSign(cairo_t* cr, const PaintJob&)
{
    auto octagon = [&](double r) {
        for (int i = 0; i < 8; ++i) {
            const double a = (i + 0.5) * M_PI / 4;
            cairo_line_to(cr, 8 + r * std::cos(a), 8 + r * std::sin(a));
        }
        cairo_close_path(cr);
    };
    octagon(8);
    SetColor(cr, Color::Hex(0xFFFFFF));
    cairo_fill(cr);
    octagon(6.9);
    SetColor(cr, kStopRed);
    cairo_fill(cr);
    SetFont(cr, 5.6);
    DrawTextCentered(cr, "STOP", 8, 8, Color::Hex(0xFFFFFF));
}

// An irregular blob of n lobes, radius r, stretched by sx, sy.
void Blob(cairo_t* cr, double cx, double cy, double r, double sx, double sy, int seed)
{
    const int n = 10;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double k = 0.8 + 0.35 * Hash01(i % n, 0, seed);
        const double x = cx + std::cos(a) * r * sx * k, y = cy + std::sin(a) * r * sy * k;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else {
            const double am = a - M_PI / n, km = 0.95 + 0.3 * Hash01(i % n, 1, seed);
            cairo_curve_to(cr, cx + std::cos(am) * r * sx * km, cy + std::sin(am) * r * sy * km,
                           cx + std::cos(am) * r * sx * km, cy + std::sin(am) * r * sy * km, x, y);
        }
    }
    cairo_close_path(cr);
}

void Droplets(cairo_t* cr, double cx, double cy, double radius, double size, int count, int seed, const Color& c)
{
    for (int i = 0; i < count; ++i) {
        const double a = 2 * M_PI * (i + 0.5 * Hash01(i, 2, seed)) / count;
        Circle(cr, cx + std::cos(a) * radius, cy + std::sin(a) * radius * 0.8, size);
    }
    SetColor(cr, c);
    cairo_fill(cr);
}

// Oil: a glossy black pool stretched along the road, with a rainbow sheen.
void DrawOilPool(cairo_t* cr, double scale, int splash)
{
    Blob(cr, 12, 12, 6.5 * scale + splash * 0.8, 1.45, 0.95, 41);
    SetColor(cr, kOil);
    cairo_fill(cr);
    if (scale > 0.3) {
        cairo_set_line_width(cr, 1.1);
        const Color sheen[] = {Color::Hex(0x7A4FD0), Color::Hex(0x3FA3B8), Color::Hex(0x8DBA4A)};
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, 11.5, 12.5, (1.5 + 1.3 * i) * scale, M_PI * 1.05, M_PI * 1.6);
            SetColor(cr, sheen[i]);
            cairo_stroke(cr);
        }
    }
    if (splash > 0)
        Droplets(cr, 12, 12, 8 + splash * 1.5, 1.1, 7, 42 + splash, kOil);
}

void TurnIfVertical(cairo_t* cr, const PaintJob& job)
{
    if (!IsHorizontal(job.params))
        RotateHeading(cr, job.width / 2.0, job.height / 2.0, 2);
}

void PaintOilSpill(cairo_t* cr, const PaintJob& job)
{
    TurnIfVertical(cr, job);
    DrawOilPool(cr, 1.0, job.frame);
}

void PaintOilFade(cairo_t* cr, const PaintJob& job)
{
    TurnIfVertical(cr, job);
    DrawOilPool(cr, 1.0 - 0.19 * job.frame, 0);
}

void PaintMud(cairo_t* cr, const PaintJob& job)
{
    Blob(cr, 12, 12, 7.6 + job.frame * 0.6, 1.1, 1.0, 51);
    SetColor(cr, kMud);
    cairo_fill(cr);
    Blob(cr, 11, 11, 4.2, 1.1, 0.9, 52);
    SetColor(cr, kMudLight);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    cairo_arc(cr, 13.5, 13.5, 2.2, 0, M_PI * 0.8);
    SetColor(cr, kMud.Darker(0.3));
    cairo_stroke(cr);
    if (job.frame > 0)
        Droplets(cr, 12, 12, 9 + job.frame, 1.2, 8, 53 + job.frame, kMudLight);
}

// Construction pit across a road: a hole guarded by cones. The strip plays
// once when a vehicle first touches it: the cones are knocked flying.
void PaintPit(cairo_t* cr, const PaintJob& job)
{
    TurnIfVertical(cr, job);
    RoundedRect(cr, 3, 4, 12, 10, 2.5);
    SetColor(cr, Color::Hex(0x3A2A1C));
    cairo_fill(cr);
    RoundedRect(cr, 5, 6, 8, 6, 2);
    SetColor(cr, Color::Hex(0x120C08));
    cairo_fill(cr);
    // Cones at the four corners, pushed outwards frame by frame.
    const double push = job.frame * 1.0;
    for (int k = 0; k < 4; ++k) {
        const double cx = (k % 2 ? 15.5 : 2.5) + (k % 2 ? 1 : -1) * push * 0.4;
        const double cy = (k / 2 ? 15.5 : 2.5) + (k / 2 ? 1 : -1) * push * 0.3;
        if (job.frame >= 2 && k == (job.frame % 4))
            continue;  // one cone knocked away
        FillCircle(cr, cx, cy, 2.4, kConeOrange);
        FillCircle(cr, cx, cy, 1.0, Color::Hex(0xFFFFFF));
    }
    if (job.frame >= 1) {  // dust and rubble spilling into the hole
        for (int i = 0; i < 3 * job.frame; ++i)
            FillRect(cr, 5 + 8 * Hash01(i, job.frame, 61), 6 + 6 * Hash01(i, job.frame, 62), 1.2, 1.2,
                     Color::Hex(0x8A7357));
    }
}

// ------------------------------------------------------------------ rails

void DrawTrackRow(cairo_t* cr, double length)
{
    FillRect(cr, 0, 1, length, 10, Color::Hex(0x7D7468, 0.55));  // ballast
    for (double x = 1; x < length; x += 8) {
        FillRect(cr, x, 0, 4, 12, kSleeper);
        FillRect(cr, x, 0, 1, 12, kSleeper.Lighter(0.2));
    }
    for (double y : {2.5, 8.0}) {
        FillRect(cr, 0, y + 1.5, length, 1, Color::Hex(0x2A2A2A, 0.8));
        FillRect(cr, 0, y, length, 1.5, kRail);
    }
}

void PaintTrack(cairo_t* cr, const PaintJob& job)
{
    if (!IsHorizontal(job.params))
        TurnToColumn(cr, job);
    DrawTrackRow(cr, std::max(job.width, job.height));
}

void PaintTrackCrossing(cairo_t* cr, const PaintJob&)
{
    FillRect(cr, 0, 0, 16, 16, Color::Hex(0x7D7468));
    FillRect(cr, 3, 3, 10, 10, kSleeper);
    for (double v : {4.5, 10.0}) {
        FillRect(cr, 0, v, 16, 1.5, kRail);
        FillRect(cr, v, 0, 1.5, 16, kRail);
    }
}

// ------------------------------------------------------------------ flags

// A pennant on a pole. Horizontal flags fly in the upper half (the number
// label sits below), vertical flags in the left half (the label sits right).
// Frame 0 is the flag at rest; frames 1-3 wave and glow: it is lit.
void PaintFlag(cairo_t* cr, const PaintJob& job)
{
    const int type = job.params.Int("type");
    const Color cloth = Vehicle(type);
    const bool horizontal = IsHorizontal(job.params);
    const double poleX = horizontal ? 6.5 : 10.5, top = horizontal ? 2 : 3, base = horizontal ? 12 : 15;
    const double dir = horizontal ? 1 : -1;
    const bool lit = job.frame > 0;
    if (lit) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(poleX, base, 0, poleX, base, 8);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.75, 0.9);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 0.75, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    }
    // Base and pole.
    cairo_save(cr);
    cairo_scale(cr, 1, 0.6);
    Circle(cr, poleX, base / 0.6, 2.6);
    cairo_restore(cr);
    SetColor(cr, Color::Hex(0x2A2A2A));
    cairo_fill(cr);
    FillRect(cr, poleX - 0.7, top - 1, 1.4, base - top + 1, Color::Hex(0xE8E8E8));
    // Cloth with a waving edge.
    const double wave = lit ? std::sin(job.frame * 2.1) * 1.4 : 0;
    const double len = 10;
    cairo_move_to(cr, poleX, top);
    cairo_curve_to(cr, poleX + dir * len * 0.4, top - wave, poleX + dir * len * 0.7, top + 1 + wave, poleX + dir * len,
                   top + 3 + wave * 0.5);
    cairo_curve_to(cr, poleX + dir * len * 0.7, top + 5 + wave, poleX + dir * len * 0.4, top + 6.5 - wave, poleX,
                   top + 7);
    cairo_close_path(cr);
    SetColor(cr, lit ? cloth.Lighter(0.15) : cloth);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    SetColor(cr, cloth.Darker(0.45));
    cairo_stroke(cr);
    if (type == 2) {  // the all-terrain vehicle's flags are obstacles: crossed out
        cairo_set_line_width(cr, 1.3);
        const double x0 = poleX + dir * 2.2, x1 = poleX + dir * 7.6;
        cairo_move_to(cr, x0, top + 1.2);
        cairo_line_to(cr, x1, top + 5.4);
        cairo_move_to(cr, x0, top + 5.8);
        cairo_line_to(cr, x1, top + 1.6);
        SetColor(cr, Color::Hex(0x111111));
        cairo_stroke(cr);
    }
    FillCircle(cr, poleX, top - 1, 1.1, kGold);
}

// ------------------------------------------------------------------ fuel

// A station canopy straddling an east-west road (north-south turned).
void PaintStation(cairo_t* cr, const PaintJob& job)
{
    const double w = job.width, h = job.height;
    const bool ew = IsHorizontal(job.params);
    RoundedRect(cr, 1, 1, w - 2, h - 2, 3);
    SetColor(cr, Color::Hex(0x1A1A1A));
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, w - 4, h - 4, 2.5);
    FillVertical(cr, 2, h - 2, Color::Hex(0xFAFAFA), Color::Hex(0xD5D9DE));
    cairo_new_path(cr);
    // Red bands along the sides the road enters from.
    if (ew) {
        FillRect(cr, 4, 2, 3, h - 4, Color::Hex(0xD8283A));
        FillRect(cr, w - 7, 2, 3, h - 4, Color::Hex(0xD8283A));
    } else {
        FillRect(cr, 2, 4, w - 4, 3, Color::Hex(0xD8283A));
        FillRect(cr, 2, h - 7, w - 4, 3, Color::Hex(0xD8283A));
    }
    // Fuel drop emblem, upright either way.
    const double cx = w / 2, cy = h / 2 - 1;
    cairo_move_to(cr, cx, cy - 8);
    cairo_curve_to(cr, cx + 4, cy - 3, cx + 6, cy, cx + 6, cy + 2.5);
    cairo_arc(cr, cx, cy + 2.5, 6, 0, M_PI);
    cairo_curve_to(cr, cx - 6, cy, cx - 4, cy - 3, cx, cy - 8);
    SetColor(cr, Color::Hex(0x1F8A4C));
    cairo_fill(cr);
    FillCircle(cr, cx - 2, cy + 2, 1.6, Color::Hex(0xBFF0CF));
}

void PaintGauge(cairo_t* cr, const PaintJob& job)
{
    const std::string type = job.params.Text("type");
    if (type == "empty") {
        FillRect(cr, 0, 0, 120, 9, Color::Hex(0x20262E));
        FillRect(cr, 0, 0, 120, 1, Color::Hex(0x0A0D11));
        for (int x = 12; x < 120; x += 12)
            FillRect(cr, x, 2, 1, 5, Color::Hex(0x38414D));
        return;
    }
    const Color c = Vehicle(std::stoi(type));
    cairo_rectangle(cr, 0, 0, 120, 9);
    FillVertical(cr, 0, 9, c.Lighter(0.45), c.Darker(0.25));
    cairo_new_path(cr);
    FillRect(cr, 0, 1, 120, 1, c.Lighter(0.7));
    for (int x = 12; x < 120; x += 12)
        FillRect(cr, x, 0, 1, 9, c.Darker(0.35));
}

// The panel in front of the gauges: title and frame, with see-through
// windows exactly over the four gauge rows.
void PaintGaugePanel(cairo_t* cr, const PaintJob&)
{
    Panel(cr, 0, 0, 128, 80, 6, kPanelLight);
    SetFont(cr, 13);
    DrawTextShadowed(cr, "FUEL", 64, 17, Align::Center, kTitle, Color::Hex(0x000000), 1);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int k = 0; k < 4; ++k) {
        cairo_rectangle(cr, 2, 25 + 13 * k, 120, 9);
        cairo_fill(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

}  // namespace

const PainterEntry kBoardPainters[] = {
    {"game.background", PaintGameBackground},
    {"road.link", PaintLink},
    {"road.corner", PaintCorner},
    {"river.piece", PaintRiver},
    {"river.crossing", PaintRiverCrossing},
    {"bridge", PaintBridge},
    {"stop_sign", PaintStopSign},
    {"oil.spill", PaintOilSpill},
    {"oil.fade", PaintOilFade},
    {"mud", PaintMud},
    {"pit", PaintPit},
    {"track.piece", PaintTrack},
    {"track.crossing", PaintTrackCrossing},
    {"flag", PaintFlag},
    {"gas.station", PaintStation},
    {"gas.gauge", PaintGauge},
    {"gas.panel", PaintGaugePanel},
    {nullptr, nullptr},
};

}  // namespace vqassets
