/*
 * Holds a decoded image until a device resource is made from it, and converts its pixels to the
 * texel formats of textures and surfaces. Build sends the held image through the virtual SetImage
 * and Create, then frees it. Size and origin are cached apart from the image, so UpdateSize and
 * UpdateOrigin must run while it is still held; after that they leave the cached values as they
 * are.
 */
#include "win32/MCanvas.h"

#include <algorithm>
#include <cstring>

#include "host/render.h"
#include "win32/MImage.h"

namespace {

// Multiplies first and truncates: with n = 31, 255 gives 31 and 128 gives 3968 / 255 = 15.
uint32_t Scale(uint32_t c, uint32_t n) { return c * n / 255; }

// X1R5G5B5 packing, the base of the 5-bit formats.
uint32_t Pack555(uint32_t r, uint32_t g, uint32_t b) { return Scale(r, 31) << 10 | Scale(g, 31) << 5 | Scale(b, 31); }

}  // namespace

MCanvas::MCanvas() : pImage(nullptr), bCreated(0), nHeight(0), nWidth(0), nOriginX(0), nOriginY(0) {}

MCanvas::MCanvas(MImage* image) : MCanvas() { pImage = image; }

MCanvas::~MCanvas() { delete pImage; }

MResult MCanvas::SetImage(const MImage* image, int width, int height)
{
    // Passing the held image itself, as Build does, skips the copy and goes straight to Create.
    // Any other pointer is copied before the old image is deleted; null then leaves an empty
    // MImage in its place.
    if (image != pImage) {
        MImage* copy = new MImage;
        if (image) {
            copy->SetWidth(image->nWidth);
            copy->SetHeight(image->nHeight);
            copy->nOriginX = image->nOriginX;
            copy->nOriginY = image->nOriginY;
            copy->SetPixels(image->pPixels);
        }
        delete pImage;
        pImage = copy;
    }
    return Create(width, height);
}

MResult MCanvas::Create(int, int) { return MRES_OK; }
int MCanvas::GetWidth() { return nWidth; }
int MCanvas::GetHeight() { return nHeight; }
int16_t MCanvas::GetOriginX() { return nOriginX; }
int16_t MCanvas::GetOriginY() { return nOriginY; }

void MCanvas::UpdateSize()
{
    if (!pImage)
        return;
    nWidth = pImage->nWidth;
    nHeight = pImage->nHeight;
}

void MCanvas::UpdateOrigin()
{
    if (!pImage)
        return;
    nOriginX = static_cast<int16_t>(pImage->nOriginX);
    nOriginY = static_cast<int16_t>(pImage->nOriginY);
}

MResult MCanvas::Build(int width, int height)
{
    if (!pImage)
        return MRES_OK;
    const MResult result = SetImage(pImage, width, height);
    delete pImage;
    pImage = nullptr;
    return result;
}

int MCanvas::NextPowerOfTwo(int n)
{
    int p = 1;
    // The cap keeps the shift from overflowing int: 5 gives 8, 0 gives 1, and anything above 2^30
    // gives 2^30.
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

uint32_t MCanvas::TextureTexel(uint32_t format, uint32_t rgba)
{
    const uint32_t r = rgba >> 24, g = rgba >> 16 & 255, b = rgba >> 8 & 255, a = rgba & 255;
    switch (format) {
    case host::A8R8G8B8:
    case host::X8R8G8B8: return a << 24 | r << 16 | g << 8 | b;
    case host::A4R4G4B4: return Scale(a, 15) << 12 | Scale(r, 15) << 8 | Scale(g, 15) << 4 | Scale(b, 15);
    case host::A1R5G5B5: return (a >> 7) << 15 | Pack555(r, g, b);
    case host::R5G6B5: return Scale(r, 31) << 11 | Scale(g, 63) << 5 | Scale(b, 31);
    default: return Pack555(r, g, b);
    }
}

bool MCanvas::SurfaceTexel(uint32_t format, uint32_t rgba, uint32_t* texel)
{
    switch (format) {
    case host::A8R8G8B8:
    case host::X8R8G8B8:
    case host::R5G6B5:
    case host::X1R5G5B5: *texel = TextureTexel(format, rgba); return true;
    // Packed as X1R5G5B5 first, so the top bit starts clear and alpha alone decides it: alpha 1
    // sets it here but not in TextureTexel.
    case host::A1R5G5B5: *texel = TextureTexel(host::X1R5G5B5, rgba) | ((rgba & 255) ? 0x8000u : 0); return true;
    default: return false;
    }
}

void MCanvas::WriteImage(uint8_t* bits, int pitch, int bytes, int cols, int rows, uint32_t format,
                         bool (*convert)(uint32_t, uint32_t, uint32_t*)) const
{
    const int w = std::min(cols, pImage->nWidth), h = std::min(rows, pImage->nHeight);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = bits + static_cast<size_t>(y) * pitch;
        const uint32_t* pixels = pImage->pPixels + static_cast<size_t>(y) * pImage->nWidth;
        for (int x = 0; x < w; ++x) {
            uint32_t texel = 0;
            // SurfaceTexel refuses by format alone, so a refusal comes at the first pixel, before
            // anything is written.
            if (!convert(format, pixels[x], &texel))
                return;
            if (bytes == 4) {
                std::memcpy(row + static_cast<size_t>(x) * 4, &texel, 4);
            } else {
                const uint16_t t16 = static_cast<uint16_t>(texel);
                std::memcpy(row + static_cast<size_t>(x) * 2, &t16, 2);
            }
        }
    }
}
