#pragma once
// Small drawing vocabulary over cairo shared by every painter.
#include <cairo.h>
#include <cstdint>
#include <string>

namespace vqassets {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    // From 0xRRGGBB.
    static constexpr Color Hex(std::uint32_t rgb, double alpha = 1)
    {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
    }
    Color Mix(const Color& other, double t) const;
    Color Lighter(double t) const;  // towards white
    Color Darker(double t) const;   // towards black
    Color WithAlpha(double alpha) const { return {r, g, b, alpha}; }
};

void SetColor(cairo_t* cr, const Color& c);
void FillRect(cairo_t* cr, double x, double y, double w, double h, const Color& c);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A vertical gradient fill of the current path (keeps the path).
void FillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom);
void Circle(cairo_t* cr, double cx, double cy, double radius);
void FillCircle(cairo_t* cr, double cx, double cy, double radius, const Color& c);
// A colour stop of a gradient, alpha included.
void AddStop(cairo_pattern_t* pattern, double offset, const Color& c);

// Text in Liberation Sans (bold unless told), positioned by its ink box or baseline.
enum class Align { Left, Center, Right };
void SetFont(cairo_t* cr, double size, bool bold = true);
double TextWidth(cairo_t* cr, const std::string& text);
// Draws one line whose baseline is at y; x is the left, centre or right edge.
void DrawText(cairo_t* cr, const std::string& text, double x, double y, Align align, const Color& c);
// Centres the text's ink box on (cx, cy).
void DrawTextCentered(cairo_t* cr, const std::string& text, double cx, double cy, const Color& c);
// The same two with a darker copy offset by (d, d) underneath.
void DrawTextShadowed(cairo_t* cr, const std::string& text, double x, double y, Align align, const Color& c,
                      const Color& shadow, double d = 1.5);
void DrawTextCenteredShadowed(cairo_t* cr, const std::string& text, double cx, double cy, const Color& c,
                              const Color& shadow, double d = 1.5);
// Word-wraps text into width from baseline y; returns the baseline after the last line.
double DrawWrapped(cairo_t* cr, const std::string& text, double x, double y, double width, double lineHeight,
                   const Color& c);

// Deterministic value noise in 0..1 for textures.
double Hash01(int x, int y, int seed);
double SmoothNoise(double x, double y, int seed);

// Rotates the user space by a heading in eighth turns (0 north, 2 east, ...)
// about (cx, cy); drawings are then made facing north.
void RotateHeading(cairo_t* cr, double cx, double cy, int eighths);

}  // namespace vqassets
