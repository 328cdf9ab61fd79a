#pragma once
// One picture from the asset container: a texture drawn at a depth with
// optional mirroring, or a surface copied straight to the back buffer, with
// its drawing offset (the Targa origin) and size.
#include <cstdint>

#include "host/winapi.h"

class CFileIFF;
class MSurface;
class MTexture;

class CSprite {
public:
    CSprite() { Init(); }
    ~CSprite() { Release(); }
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // No texture or surface, texture mode, offsets and size 0.
    void Init();
    // Reads the next chunk ('rgba', else CFileException) as this frame: a
    // texture (useTexture 1) or a surface in the back buffer's format.
    CSprite* Load(CFileIFF* container, int useTexture);
    // Deletes the texture and the surface.
    void Release();
    // Draws the source part (frame pixels) at the destination's top-left
    // corner: a texture at depth 0..1 with mirror bits 0x1 / 0x10, a surface
    // copied without depth or mirroring. 1 when drawn, 0 with neither.
    int Draw(const host::Rect& destination, const host::Rect& source, float depth, uint32_t mirror);
    // 1 when the pixel (x, y) from the frame's drawn top-left corner is
    // transparent, 0 when opaque. Surface frames are opaque everywhere,
    // pixels outside the frame transparent; a failed lock answers 0.
    int IsTransparentAt(int x, int y, int mirrorY, int mirrorX);

    MTexture* pTexture;
    MSurface* pSurface;
    int bUseTexture;
    int32_t nOffsetX;
    int32_t nOffsetY;
    int32_t nWidth;
    int32_t nHeight;
};

// A new sprite read from the container's next chunk (CMemException when the
// sprite cannot be allocated).
CSprite* LoadSprite(CFileIFF* container, int useTexture);
