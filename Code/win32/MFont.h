#pragma once
// One font: the printable characters of a face at one point size, rendered
// once into a 16-bit glyph texture and drawn as textured quads at a depth,
// so text sorts with the sprites.
#include <cstdint>

#include "host/glyphs.h"
#include "host/render.h"
#include "win32/MResult.h"

constexpr uint32_t MFONT_BOLD = 0x1;
constexpr uint32_t MFONT_ITALIC = 0x2;
constexpr uint32_t MFONT_FILTERED = 0x4;  // DrawText: linear sampling

// A text's size in pixels.
struct MTextSize {
    int32_t cx;
    int32_t cy;
};

class MFont {
public:
    // Keeps at most 79 characters of the face name.
    MFont(const char* faceName, int pointHeight, uint32_t flags);
    ~MFont();  // ReleaseBuffers, then ReleaseTexture
    MFont(const MFont&) = delete;
    MFont& operator=(const MFont&) = delete;

    // Renders characters 32..126 into an A4R4G4B4 texture of 256, 512 or
    // 1024 texels a side (or the device's limit, with the scale below 1) and
    // keeps each glyph's rectangle. 0 or a negative system result; the
    // texture stays when only the font or the lock fails.
    MResult CreateGlyphTexture(host::Device* device);
    // The vertex buffer and both state blocks; 0 or a negative system result.
    MResult CreateBuffers();
    // Releases the vertex buffer and the state blocks (before a reset); 0.
    MResult ReleaseBuffers();
    // Releases the glyph texture and forgets the device; 0.
    MResult ReleaseTexture();
    // Width of the widest row and height of all rows, in texture pixels (the
    // scale is not applied); CR and LF each start a row. 0, or
    // D3DERR_INVALIDCALL when a pointer is missing.
    MResult GetTextExtent(const char* text, MTextSize* size);
    // Draws text with its top left at (x, y), colour 0xAARRGGBB modulating
    // the glyphs; CR and LF each start a row at x; characters outside
    // 32..127 draw nothing. 0, or a negative result (nothing drawn) without
    // a device, texture or buffers, or when the buffer cannot be locked.
    MResult DrawText(float x, float y, float z, uint32_t colour, const char* text, uint32_t flags);

    char szFaceName[80];
    int nPointHeight;
    uint32_t nFlags;
    host::Device* pDevice = nullptr;
    host::Texture* pTexture = nullptr;
    host::VertexBuffer* pVertexBuffer = nullptr;
    int nTextureWidth = 0;
    int nTextureHeight = 0;
    float fScale = 1.0f;
    float rgfGlyphRect[96][4] = {};  // character c at c - 32: left, top, right, bottom (0..1)
    host::RenderState* pSavedState = nullptr;  // captured before each text, applied after
    host::RenderState* pDrawState = nullptr;   // the states text is drawn with

private:
    void LayOutGlyphs(host::GlyphFace* face, uint8_t* grey);
    MResult StoreTexels(const uint8_t* grey);
    float RowHeight() const;
    // Unlocks the vertex buffer and draws its triangles, if any.
    void Flush(int triangles);
};
