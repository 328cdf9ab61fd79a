#pragma once
// A canvas drawn through the sprite drawer at a depth, with a modulating
// colour, a source rectangle and mirroring. Its texture is power-of-two
// sized in a format chosen by the display depth; the canvas still reports
// the image's size.
#include <cstdint>

#include "host/render.h"
#include "win32/MCanvas.h"

class MTexture : public MCanvas {
public:
    // A fill texture of at least width x height texels (no image).
    MTexture(int width, int height);
    // Builds the texture from the decoded image (taken, freed once built).
    explicit MTexture(MImage* image);
    ~MTexture() override;

    // Builds the texture from the held image; 0, 29, 31 or 25.
    MResult Create(int width, int height) override;
    // A texture of the next powers of two (square when the device requires
    // it); 0 or 31.
    MResult CreateTexture(int width, int height, int levels);
    // Draws src (none: all) with its top-left at dst's (none: 0, 0) at the
    // depth; flip 0x1 / 0x10 mirror it onto dst's far edge, so it still
    // covers dst. The last two values are ignored. 0 or 36.
    MResult Draw(const host::Rect* dst, const host::Rect* src, float depth, uint32_t flip, uint32_t colour, int,
                 int);
    // Writes width x height consecutive texels; 0 or the lock's result.
    MResult Fill32(uint32_t texel);
    MResult Fill16(uint16_t texel);
    // The texels of a level (rect none: all), or none when the lock fails.
    void* Lock(const host::Rect* rect, int* pitch, int level);
    // As Lock, for reading: drawing keeps its copy of the texels.
    const void* LockForReading(const host::Rect* rect, int* pitch, int level);
    MResult UnLock(int level);
    // 1 when the image pixel at (x, y) is transparent by the opaque-pixel
    // rule of the format, or lies outside the image; 0 when opaque or when
    // the texture cannot be read.
    int IsTransparentAt(int x, int y);
    // The opaque-pixel rule: alpha byte 128 or more (A8R8G8B8), alpha nibble
    // not 0 (A4R4G4B4), alpha bit set (A1R5G5B5); never for other formats.
    static int IsOpaqueTexel(uint32_t format, const uint8_t* texel);
    // Bytes of one texel of a format.
    static int TexelBytes(uint32_t format);

    host::Texture* GetTexture() { return pTexture; }
    uint32_t GetFormat() { return nFormat; }

protected:
    host::Texture* pTexture;
    uint32_t nFormat;

private:
    void ReleaseTexture();
    template <class T>
    MResult Fill(T texel);
};
