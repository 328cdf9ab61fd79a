/*
 * Renders a face's characters once into a texture and draws text as batches of textured quads.
 * CreateGlyphTexture picks the texture size, lays the glyphs out in a grey buffer and packs that
 * into texels; the rectangles recorded on the way drive both measuring and drawing. CreateBuffers
 * has to follow it, because it needs the stored device and copies the texture pointer into the
 * state blocks. DrawText fills the vertex buffer, hands full batches to Flush and puts the
 * device's earlier render state back when it is done.
 */
#include "win32/MFont.h"

#include <algorithm>
#include <vector>

#include "win32/MStrings.h"

namespace {
constexpr int kFirstGlyph = 32;   // space
constexpr int kLastGlyph = 126;   // '~'; 127 keeps an empty rectangle
constexpr int kGlyphCount = 96;   // 32..127
constexpr uint32_t kVertexBufferBytes = 9600;
constexpr int kVerticesPerBatch = 294;  // a batch closes once its vertices exceed this (50 glyphs)
constexpr uint8_t kAlphaRef = 8;

// a * b / c rounded to the nearest integer, for a text height.
int MulDiv(int a, int b, int c)
{
    // The product is 64-bit so it cannot overflow, and half the divisor is added before dividing:
    // 11 points at 96 dpi give (1056 + 36) / 72 = 15 pixels.
    const int64_t product = int64_t(a) * b;
    return int((product + (product >= 0 ? c / 2 : -c / 2)) / c);
}

bool IsRowBreak(unsigned char c) { return c == '\r' || c == '\n'; }
// 127 passes as well, but its rectangle stays all zero, so it adds no width and only an empty
// quad.
bool HasGlyph(unsigned char c) { return c >= kFirstGlyph && c < kFirstGlyph + kGlyphCount; }

host::RenderState TextState(host::Texture* texture)
{
    host::RenderState s;
    s.tex = texture;
    // Text is tested against depth and writes it; the alpha test drops pixels with alpha below 8,
    // so the empty parts of a quad leave no depth behind to hide what is drawn later.
    s.z_enable = true;
    s.z_write = true;
    s.z_func = host::CMP_LESSEQUAL;
    s.blend = true;
    s.alpha_test = true;
    s.alpha_func = host::CMP_GREATEREQUAL;
    s.alpha_ref = kAlphaRef;
    s.linear_min = false;
    s.linear_mag = false;
    return s;
}

// Two triangles covering (x, y)-(x + w, y + h), shifted by half a pixel so
// that texel centres land on pixel centres.
host::Vertex* AddQuad(host::Vertex* v, float x, float y, float w, float h, float z, uint32_t colour,
                      const float* rect)
{
    const float l = x - 0.5f, t = y - 0.5f, r = x + w - 0.5f, b = y + h - 0.5f;
    const host::Vertex lt{l, t, z, 1.0f, colour, rect[0], rect[1]};
    const host::Vertex rt{r, t, z, 1.0f, colour, rect[2], rect[1]};
    const host::Vertex lb{l, b, z, 1.0f, colour, rect[0], rect[3]};
    const host::Vertex rb{r, b, z, 1.0f, colour, rect[2], rect[3]};
    // Both triangles wind the same way, so culling treats them alike.
    for (const host::Vertex& corner : {lt, rt, lb, lb, rt, rb})
        *v++ = corner;
    return v;
}
}  // namespace

MFont::MFont(const char* faceName, int pointHeight, uint32_t flags) : nPointHeight(pointHeight), nFlags(flags)
{
    MStrings().Copy(szFaceName, faceName ? faceName : "");
}

MFont::~MFont()
{
    ReleaseBuffers();
    ReleaseTexture();
}

MResult MFont::CreateGlyphTexture(host::Device* device)
{
    // Must come before the device is stored, because ReleaseTexture clears pDevice.
    ReleaseTexture();
    pDevice = device;
    if (!device)
        return host::D3DERR_INVALIDCALL;
    // The limits are exclusive: 20 points still use 256 texels, 21 use 512 and 41 use 1024.
    int side = nPointHeight > 40 ? 1024 : nPointHeight > 20 ? 512 : 256;
    fScale = 1.0f;
    const int maxSide = device->caps().max_texture_w;
    if (maxSide > 0 && maxSide < side) {
        // Glyphs shrink with the texture and DrawText divides by the scale again. At 48 points and
        // 96 dpi, a 512 limit against the wanted 1024 gives 0.5, so the em is 32 pixels instead of
        // 64 but is still drawn at 64.
        fScale = float(maxSide) / float(side);
        side = maxSide;
    }
    nTextureWidth = nTextureHeight = side;
    const host::HResult created = device->create_texture(side, side, 1, host::A4R4G4B4, &pTexture);
    if (host::Failed(created)) {
        pTexture = nullptr;
        return created;
    }
    const int emPixels = MulDiv(nPointHeight, int(float(host::logical_dpi_y()) * fScale), 72);
    host::GlyphFace* face =
        host::glyph_face_open(szFaceName, emPixels, (nFlags & MFONT_BOLD) != 0, (nFlags & MFONT_ITALIC) != 0);
    if (!face)
        return host::E_FAIL;
    // Starts at zero so that texels no glyph covers become transparent.
    std::vector<uint8_t> grey(size_t(side) * size_t(side), 0);
    LayOutGlyphs(face, grey.data());
    host::glyph_face_close(face);
    return StoreTexels(grey.data());
}

void MFont::LayOutGlyphs(host::GlyphFace* face, uint8_t* grey)
{
    const int side = nTextureWidth;
    const float texel = 1.0f / float(side);
    int x = 0, y = 0;
    for (int c = kFirstGlyph; c <= kLastGlyph; ++c) {
        const host::GlyphExtent e = host::glyph_extent(face, static_cast<unsigned char>(c));
        // Wraps when the glyph and its one-texel gap do not fit: on a 256 side, x = 250 with a
        // width of 8 gives 259, so the glyph moves to the start of the next row. The gap keeps
        // linear sampling from picking up the neighbouring glyph.
        if (x + e.w + 1 > side) {
            x = 0;
            y += e.h + 1;
        }
        host::glyph_draw_opaque(face, static_cast<unsigned char>(c), grey, side, x, y);
        // Glyphs that run past the texture keep only the part inside it.
        float* rect = rgfGlyphRect[c - kFirstGlyph];
        rect[0] = float(std::min(x, side)) * texel;
        rect[1] = float(std::min(y, side)) * texel;
        rect[2] = float(std::min(x + e.w, side)) * texel;
        rect[3] = float(std::min(y + e.h, side)) * texel;
        x += e.w + 1;
    }
}

MResult MFont::StoreTexels(const uint8_t* grey)
{
    void* bits = nullptr;
    int pitch = 0;
    const host::HResult locked = pTexture->lock(0, nullptr, &bits, &pitch);
    if (host::Failed(locked))
        return locked;
    // White with the coverage's top four bits as alpha; no ink is transparent.
    for (int y = 0; y < nTextureHeight; ++y) {
        // The pitch counts bytes and may exceed the row's own size, so the row address is worked
        // out before the cast to 16-bit texels.
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(bits) + size_t(y) * size_t(pitch));
        const uint8_t* src = grey + size_t(y) * size_t(nTextureWidth);
        for (int x = 0; x < nTextureWidth; ++x) {
            // Coverage 0x9C becomes alpha 9 and texel 0x9FFF; anything below 0x10 becomes 0.
            const unsigned alpha = src[x] >> 4;
            row[x] = uint16_t(alpha ? (alpha << 12) | 0x0FFF : 0);
        }
    }
    pTexture->unlock(0);
    return MRES_OK;
}

MResult MFont::CreateBuffers()
{
    ReleaseBuffers();
    if (!pDevice)
        return host::D3DERR_INVALIDCALL;
    const host::HResult created = pDevice->create_vertex_buffer(kVertexBufferBytes, &pVertexBuffer);
    if (host::Failed(created)) {
        pVertexBuffer = nullptr;
        return created;
    }
    // Both blocks hold the texture pointer of this moment, so a new glyph texture needs
    // CreateBuffers again before text is drawn.
    pSavedState = new host::RenderState(TextState(pTexture));
    pDrawState = new host::RenderState(TextState(pTexture));
    return MRES_OK;
}

MResult MFont::ReleaseBuffers()
{
    if (pVertexBuffer)
        pVertexBuffer->release();
    // Clearing the pointers lets CreateBuffers, a device loss and the destructor each call this
    // without releasing twice.
    pVertexBuffer = nullptr;
    delete pSavedState;
    delete pDrawState;
    pSavedState = pDrawState = nullptr;
    return MRES_OK;
}

MResult MFont::ReleaseTexture()
{
    if (pTexture)
        pTexture->release();
    pTexture = nullptr;
    pDevice = nullptr;
    return MRES_OK;
}

float MFont::RowHeight() const
{
    // The space stands for every glyph's height; the result is 0 until the glyphs have been laid
    // out.
    const float* space = rgfGlyphRect[0];
    return (space[3] - space[1]) * float(nTextureHeight);
}

MResult MFont::GetTextExtent(const char* text, MTextSize* size)
{
    if (!text || !size)
        return host::D3DERR_INVALIDCALL;
    const float rowHeight = RowHeight();
    // Height starts at one row, so empty text measures 0 by one row, and "A\r\nB" measures three
    // rows because CR and LF each add one.
    float width = 0.0f, height = rowHeight, widest = 0.0f;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (IsRowBreak(*p)) {
            width = 0.0f;
            height += rowHeight;
        } else if (HasGlyph(*p)) {
            const float* rect = rgfGlyphRect[*p - kFirstGlyph];
            width += (rect[2] - rect[0]) * float(nTextureWidth);
            widest = std::max(widest, width);
        }
    }
    size->cx = int32_t(widest);
    size->cy = int32_t(height);
    return MRES_OK;
}

void MFont::Flush(int triangles)
{
    // The buffer is locked on each call, even with nothing to draw, and has to be unlocked before
    // the device reads it.
    pVertexBuffer->unlock();
    if (triangles > 0)
        pDevice->draw_triangle_list(pVertexBuffer, 0, triangles);
}

MResult MFont::DrawText(float x, float y, float z, uint32_t colour, const char* text, uint32_t flags)
{
    // Without a glyph texture the quads would come out as solid boxes.
    if (!pDevice || !pTexture || !pVertexBuffer || !pSavedState || !pDrawState || !text)
        return host::D3DERR_INVALIDCALL;
    *pSavedState = pDevice->state();
    // Works on a copy so that the filter flag affects this call alone.
    host::RenderState state = *pDrawState;
    if (flags & MFONT_FILTERED)
        state.linear_min = state.linear_mag = true;
    pDevice->set_state(state);

    void* locked = nullptr;
    host::HResult hr = pVertexBuffer->lock(true, &locked);
    if (host::Failed(hr)) {
        pDevice->set_state(*pSavedState);
        return hr;
    }
    auto* next = static_cast<host::Vertex*>(locked);
    int triangles = 0;
    const float startX = x;
    // The row height is in texture pixels, like the glyphs it spaces, so it
    // is scaled with them.
    const float rowHeight = RowHeight() / fScale;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (IsRowBreak(*p)) {
            x = startX;
            y += rowHeight;
            continue;
        }
        if (!HasGlyph(*p))
            continue;
        const float* rect = rgfGlyphRect[*p - kFirstGlyph];
        const float w = (rect[2] - rect[0]) * float(nTextureWidth) / fScale;
        const float h = (rect[3] - rect[1]) * float(nTextureHeight) / fScale;
        // A space only moves the pen.
        if (*p != ' ') {
            next = AddQuad(next, x, y, w, h, z, colour, rect);
            triangles += 2;
            // 49 glyphs make 294 vertices and stay in the batch; the 50th makes 300 and sends it.
            // The buffer must therefore hold 300 vertices, which its 9600 bytes do at up to 32
            // bytes each.
            if (triangles * 3 > kVerticesPerBatch) {
                Flush(triangles);
                triangles = 0;
                hr = pVertexBuffer->lock(true, &locked);
                if (host::Failed(hr)) {
                    pDevice->set_state(*pSavedState);
                    return hr;
                }
                next = static_cast<host::Vertex*>(locked);
            }
        }
        x += w;
    }
    // Sends the remainder; if the last glyph just closed a batch, this only unlocks the buffer.
    Flush(triangles);
    pDevice->set_state(*pSavedState);
    return MRES_OK;
}
