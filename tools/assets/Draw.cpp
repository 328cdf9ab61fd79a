/*
 * Wraps cairo in the shapes, text and noise that the painters build on. RoundedRect and Circle
 * only add to the current path, the Fill helpers with a colour argument paint and clear it, and
 * FillVertical paints but keeps it. Colour, font and rotation stay in the context after a call, so
 * a font must be set before text is measured or drawn, and callers save and restore around a turn.
 * The noise depends on its arguments alone, so pictures come out the same on every run.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace vqassets {

Color Color::Mix(const Color& o, double t) const
{
    // Blends all four channels, alpha included: t 0 gives this colour and t 1 the other. Values of
    // t outside that range are not clamped.
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

// White is given this colour's own alpha, so lightening leaves the transparency as it was; Darker
// does the same with black.
Color Color::Lighter(double t) const { return Mix({1, 1, 1, a}, t); }

Color Color::Darker(double t) const { return Mix({0, 0, 0, a}, t); }

void SetColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void FillRect(cairo_t* cr, double x, double y, double w, double h, const Color& c)
{
    // cairo_fill paints the whole current path, so anything left pending there would be filled in
    // this colour too.
    cairo_rectangle(cr, x, y, w, h);
    SetColor(cr, c);
    cairo_fill(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // The radius is capped at half the shorter side, or the corner arcs would overlap: a 12 x 3
    // box with radius 2 gets 1.5.
    const double r = std::min(radius, std::min(w, h) / 2);
    // A new sub-path stops cairo from joining the previous point to the first arc with a straight
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(p, 0, top);
    AddStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void Circle(cairo_t* cr, double cx, double cy, double radius)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
}

void FillCircle(cairo_t* cr, double cx, double cy, double radius, const Color& c)
{
    Circle(cr, cx, cy, radius);
    SetColor(cr, c);
    cairo_fill(cr);
}

void AddStop(cairo_pattern_t* pattern, double offset, const Color& c)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
}

void SetFont(cairo_t* cr, double size, bool bold)
{
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double TextWidth(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The advance, unlike the ink width, counts the space around glyphs and trailing blanks.
    return e.x_advance;
}

void DrawText(cairo_t* cr, const std::string& text, double x, double y, Align align, const Color& c)
{
    const double w = TextWidth(cr, text);
    const double left = align == Align::Left ? x : align == Align::Center ? x - w / 2 : x - w;
    cairo_move_to(cr, left, y);
    SetColor(cr, c);
    cairo_show_text(cr, text.c_str());
    // cairo_show_text leaves a current point after the last glyph; dropping it keeps later path
    // calls from starting there.
    cairo_new_path(cr);
}

void DrawTextCentered(cairo_t* cr, const std::string& text, double cx, double cy, const Color& c)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The bearings lead from the text origin to the ink box. With width 10, x_bearing 1 and cx 16
    // the origin is 10, so the ink spans 11 to 21.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    SetColor(cr, c);
    cairo_show_text(cr, text.c_str());
    cairo_new_path(cr);
}

void DrawTextShadowed(cairo_t* cr, const std::string& text, double x, double y, Align align, const Color& c,
                      const Color& shadow, double d)
{
    DrawText(cr, text, x + d, y + d, align, shadow);
    DrawText(cr, text, x, y, align, c);
}

void DrawTextCenteredShadowed(cairo_t* cr, const std::string& text, double cx, double cy, const Color& c,
                              const Color& shadow, double d)
{
    DrawTextCentered(cr, text, cx + d, cy + d, shadow);
    DrawTextCentered(cr, text, cx, cy, c);
}

double DrawWrapped(cairo_t* cr, const std::string& text, double x, double y, double width, double lineHeight,
                   const Color& c)
{
    std::istringstream in(text);
    std::string word, line;
    auto flush = [&]() {
        if (line.empty())
            return;
        DrawText(cr, line, x, y, Align::Left, c);
        y += lineHeight;
        line.clear();
    };
    // Words split at any white space, so line breaks and repeated blanks in the text collapse. A
    // word wider than the limit still gets a line of its own and runs over; empty text returns y
    // unchanged.
    while (in >> word) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && TextWidth(cr, candidate) > width) {
            flush();
            line = word;
        } else {
            line = candidate;
        }
    }
    flush();
    return y;
}

double Hash01(int x, int y, int seed)
{
    // Unsigned arithmetic makes overflow wrap in a defined way, and negative coordinates work too.
    // The low 24 bits over 2^24 give a result from 0 up to just below 1.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777216.0;
}

double SmoothNoise(double x, double y, int seed)
{
    // floor, not a plain cast, keeps cells even below zero: -0.5 belongs to cell -1 with fraction
    // 0.5.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    // The easing flattens the slope at the cell borders, so no grid creases show; a fraction of
    // 0.25 becomes about 0.156.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = Hash01(x0, y0, seed), b = Hash01(x0 + 1, y0, seed);
    const double c = Hash01(x0, y0 + 1, seed), d = Hash01(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

void RotateHeading(cairo_t* cr, double cx, double cy, int eighths)
{
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, eighths * M_PI / 4);
    cairo_translate(cr, -cx, -cy);
}

}  // namespace vqassets
