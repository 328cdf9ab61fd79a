/*
 * Wraps a cairo drawing surface and converts between its pixels and vqtools::Image. Cairo holds
 * 32-bit ARGB with the colour premultiplied by alpha; Image holds RGBA with red in the top byte
 * and plain colour. ToImage goes from cairo to Image and PaintImage the other way. The Image form
 * of WritePng paints into a temporary Canvas, then hands its surface to the other form.
 */
#include "Raster.h"

#include <stdexcept>

namespace vqassets {

namespace {

// Text renders the same on every run: grey anti-aliasing, no hinting.
void SetFontOptions(cairo_t* cr)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Divides the alpha back out, rounding to nearest: channel 64 at alpha 128 gives (64 * 255 + 64) /
// 128 = 128. alphaOut is only what gets stored, so Mask can pass 255 while the division still uses
// the real alpha. Alpha 0 returns 0, which also avoids dividing by zero.
std::uint32_t Unpremultiply(std::uint32_t argb, std::uint32_t alphaOut)
{
    const std::uint32_t a = argb >> 24;
    if (a == 0)
        return 0;
    auto channel = [&](int shift) {
        const std::uint32_t c = (argb >> shift) & 0xFF;
        const std::uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    return channel(16) << 24 | channel(8) << 16 | channel(0) << 8 | alphaOut;
}

}  // namespace

Canvas::Canvas(int width, int height) : nWidth(width), nHeight(height)
{
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr = cairo_create(surface);
    // A failed surface puts the context made from it into an error state, so this one check covers
    // both.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);  // the destructor does not run for a throwing constructor
        cairo_surface_destroy(surface);
        throw std::runtime_error("cannot create a drawing surface");
    }
    SetFontOptions(cr);
}

Canvas::~Canvas()
{
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

vqtools::Image Canvas::ToImage(AlphaMode mode) const
{
    // Finishes pending drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    vqtools::Image image(nWidth, nHeight);
    for (int y = 0; y < nHeight; ++y) {
        // The stride is in bytes and may exceed width * 4, so the row is located in bytes before
        // the cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < nWidth; ++x) {
            const std::uint32_t argb = row[x];
            const std::uint32_t a = argb >> 24;
            std::uint32_t out = 0;
            switch (mode) {
            case AlphaMode::Soft: out = Unpremultiply(argb, a); break;
            case AlphaMode::Mask: out = a >= 128 ? Unpremultiply(argb, 255) : 0; break;
            case AlphaMode::Opaque:  // premultiplied colour is the colour over black
                out = ((argb >> 16) & 0xFF) << 24 | ((argb >> 8) & 0xFF) << 16 | (argb & 0xFF) << 8 | 0xFF;
                break;
            }
            image.At(x, y) = out;
        }
    }
    return image;
}

void PaintImage(cairo_t* cr, const vqtools::Image& image, double x, double y, int scale)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int py = 0; py < image.height; ++py) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(py) * stride);
        for (int px = 0; px < image.width; ++px) {
            const std::uint32_t p = image.At(px, py);
            const std::uint32_t a = p & 0xFF;
            // Multiplies the alpha in with rounding: 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100.
            auto pre = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255; };
            row[px] = a << 24 | pre(24) << 16 | pre(16) << 8 | pre(8);
        }
    }
    // Cairo must be told that the pixels were written directly, or it may draw from stale data.
    cairo_surface_mark_dirty(s);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    // The filter belongs to the source pattern, so it is set after the source. Nearest keeps
    // enlarged pixels sharp.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, image.width, image.height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

void WritePng(cairo_surface_t* surface, const std::string& path)
{
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

void WritePng(const vqtools::Image& image, const std::string& path)
{
    Canvas canvas(image.width, image.height);
    // SOURCE replaces the canvas pixels instead of blending with them, so partial alpha is carried
    // over as it is.
    cairo_set_operator(canvas.Context(), CAIRO_OPERATOR_SOURCE);
    PaintImage(canvas.Context(), image, 0, 0, 1);
    WritePng(canvas.Surface(), path);
}

}  // namespace vqassets
