#pragma once
// Helpers shared by the art files.
#include "Art.h"
#include "Draw.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace vqassets {

// The heading of a "dir" parameter in eighth turns clockwise from north:
// n 0, e 2, s 4, w 6.
int HeadingOf(const Params& params);

// True for the east-west forms of a "dir" parameter (h, ew, row, e, w).
bool IsHorizontal(const Params& params);

// Draws another painter's frame at (x, y), scaled by an integer factor, as
// the container would store it: reuses the board's own pieces in pictures.
void PaintPiece(cairo_t* cr, const std::string& painter,
                std::initializer_list<std::pair<const char*, const char*>> params, int width, int height, int frame,
                double x, double y, int scale, const std::string& artDir);

// Road links and corners of a small map, as the board draws them: one
// string per node row, one character per node ('B' link east, 'C' link
// south, 'D' both, '0' none). Node (r, c) lands at
// (x + s (10 + 58 c), y + s (10 + 58 r)) for scale s.
void MiniBoard(cairo_t* cr, const std::vector<std::string>& rows, double x, double y, int scale,
               const std::string& artDir);

// Grass as the board's ground, over a rectangle.
void GrassRect(cairo_t* cr, double x, double y, double w, double h, int seed);

// A soft drop shadow: the current path filled dark, offset, several times wider.
void SoftShadow(cairo_t* cr, double dx, double dy, double alpha);

// A raised rounded panel with a light top edge and a dark frame.
void Panel(cairo_t* cr, double x, double y, double w, double h, double radius, const Color& fill);

// A sunken well for numbers and text.
void Well(cairo_t* cr, double x, double y, double w, double h, double radius);

}  // namespace vqassets
