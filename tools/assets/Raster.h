#pragma once
// A cairo drawing surface and its conversion to the container's pictures.
#include "vqtools/Image.h"

#include <cairo.h>
#include <string>

namespace vqassets {

enum class AlphaMode {
    Mask,    // alpha 0 or 255 only: pixel masks and clickable sprites
    Soft,    // straight alpha as drawn: decorative sprites
    Opaque,  // drawn over black, alpha 255: surfaces
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Context() const { return cr; }
    cairo_surface_t* Surface() const { return surface; }

    // The pixels as 0xRRGGBBAA, straight alpha; transparent pixels are 0.
    vqtools::Image ToImage(AlphaMode mode) const;

private:
    int nWidth, nHeight;
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Draws an image (straight alpha) into a context at (x, y), scaled by an
// integer factor with nearest-neighbour sampling.
void PaintImage(cairo_t* cr, const vqtools::Image& image, double x, double y, int scale);

// Writes a cairo surface as PNG; throws std::runtime_error on failure.
void WritePng(cairo_surface_t* surface, const std::string& path);

// Writes an image as PNG.
void WritePng(const vqtools::Image& image, const std::string& path);

}  // namespace vqassets
