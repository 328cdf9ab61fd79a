#pragma once
// An image the renderer can use: the decoded image until the device resource
// is built from it, the image's size and its anchor (the Targa origin).
// MTexture and MSurface build the resource.
#include <cstdint>

#include "win32/MResult.h"

class MImage;

class MCanvas {
public:
    MCanvas();
    // Takes the decoded image (or none); MCanvas::Build consumes it.
    explicit MCanvas(MImage* image);
    virtual ~MCanvas();
    MCanvas(const MCanvas&) = delete;
    MCanvas& operator=(const MCanvas&) = delete;

    // Copies the image into the canvas's own, then MCanvas::Create.
    virtual MResult SetImage(const MImage* image, int width, int height);
    // Builds the device resource from the held image; the base has none: 0.
    virtual MResult Create(int width, int height);
    virtual int GetWidth();
    virtual int GetHeight();
    virtual int16_t GetOriginX();
    virtual int16_t GetOriginY();
    virtual void UpdateSize();
    virtual void UpdateOrigin();

    // Builds the resource from the held image, then frees the image.
    MResult Build(int width, int height);
    // The smallest power of two not below n, at least 1.
    static int NextPowerOfTwo(int n);

    // An image pixel 0xRRGGBBAA as a texel of a texture of this format: the
    // 32-bit formats A8R8G8B8 order, the 16-bit ones with each channel scaled
    // c x n / 255 (A1R5G5B5 takes alpha >= 128).
    static uint32_t TextureTexel(uint32_t format, uint32_t rgba);
    // The same for a surface: A1R5G5B5 sets its bit for any alpha but 0; a
    // 16-bit format other than R5G6B5, X1R5G5B5 or A1R5G5B5 is not written
    // (false).
    static bool SurfaceTexel(uint32_t format, uint32_t rgba, uint32_t* texel);

protected:
    // Writes the image into locked texels of bytes each, rows of pitch,
    // at most cols x rows of them, converted by convert.
    void WriteImage(uint8_t* bits, int pitch, int bytes, int cols, int rows, uint32_t format,
                    bool (*convert)(uint32_t format, uint32_t rgba, uint32_t* texel)) const;

    MImage* pImage;
    int bCreated;
    int nHeight, nWidth;
    int16_t nOriginX, nOriginY;
};
