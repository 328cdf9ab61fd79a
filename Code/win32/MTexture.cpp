/*
 * Holds one texture, made blank or from an image, and draws, fills, locks and probes it. Create
 * asks CreateTexture for a suitable size and format, then writes the converted image through a
 * lock on level 0. The format that was accepted is kept in nFormat, which later decides how texels
 * are written and how IsTransparentAt reads their alpha. Texel access goes through a lock that
 * must be paired with an unlock of the same level.
 */
#include "win32/MTexture.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "win32/MDevice.h"
#include "win32/MImage.h"

namespace {

// Adapts MCanvas::TextureTexel to the callback form WriteImage takes; the result is true for every
// texel, transparent ones included, since their alpha is stored in the texture.
bool ToTextureTexel(uint32_t format, uint32_t rgba, uint32_t* texel)
{
    *texel = MCanvas::TextureTexel(format, rgba);
    return true;
}

}  // namespace

MTexture::MTexture(int width, int height) : pTexture(nullptr), nFormat(0) { CreateTexture(width, height, 1); }

MTexture::MTexture(MImage* image) : MCanvas(image), pTexture(nullptr), nFormat(0) { Build(0, 0); }

MTexture::~MTexture() { ReleaseTexture(); }

void MTexture::ReleaseTexture()
{
    if (pTexture)
        pTexture->release();
    pTexture = nullptr;
}

MResult MTexture::CreateTexture(int width, int height, int levels)
{
    MDevice* device = MDevice::GetInstance();
    host::Device* d = device->GetDevice();
    // A 100 x 60 request becomes 128 x 64, or 128 x 128 on a device that accepts only square
    // textures.
    int w = NextPowerOfTwo(width), h = NextPowerOfTwo(height);
    if (d && d->caps().square_only)
        w = h = std::max(w, h);
    // Released before the attempts, so a failure leaves no texture rather than the previous one.
    ReleaseTexture();
    bCreated = 1;

    // Formats to try in order, and the created flag each one leaves.
    struct Attempt {
        uint32_t format;
        int created;
    };
    const uint32_t back = device->GetBackBufferFormat();
    const Attempt at32[] = {{host::A8R8G8B8, 1}, {back, 1}};
    // At 16 bits the back buffer's format is the last resort: it still returns MRES_OK but leaves
    // bCreated at 0, unlike the two formats with alpha before it.
    const Attempt at16[] = {{host::A4R4G4B4, 1}, {host::A1R5G5B5, 1}, {back, 0}};
    const int bits = device->GetBitsPerPixel();
    std::span<const Attempt> attempts;  // none without a device or at another depth
    if (d && bits == 32)
        attempts = at32;
    else if (d && bits == 16)
        attempts = at16;
    for (const Attempt& attempt : attempts) {
        bCreated = attempt.created;
        const auto format = static_cast<host::Format>(attempt.format);
        if (host::Succeeded(d->create_texture(w, h, levels, format, &pTexture))) {
            // These are the rounded sizes, which Fill relies on for a texture without an image;
            // Create calls UpdateSize after writing the pixels.
            nWidth = w;
            nHeight = h;
            nFormat = attempt.format;
            return MRES_OK;
        }
    }
    bCreated = 0;
    pTexture = nullptr;
    return MERR_CREATE_TEXTURE;
}

MResult MTexture::Create(int, int)
{
    if (!pImage || !pImage->pPixels)
        return MERR_NO_IMAGE;
    if (CreateTexture(pImage->nWidth, pImage->nHeight, 1) != MRES_OK)
        return MERR_CREATE_TEXTURE;
    void* bits = nullptr;
    int pitch = 0;
    if (host::Failed(pTexture->lock(0, nullptr, &bits, &pitch)))
        return MERR_TEXTURE_LOCK;
    // The size passed is the whole texture's, not the image's, and the format is the one
    // CreateTexture settled on.
    WriteImage(static_cast<uint8_t*>(bits), pitch, host::format_bytes(pTexture->format()), pTexture->width(),
               pTexture->height(), nFormat, ToTextureTexel);
    pTexture->unlock(0);
    UpdateSize();
    UpdateOrigin();
    return MRES_OK;
}

MResult MTexture::Draw(const host::Rect* dst, const host::Rect* src, float depth, uint32_t flip, uint32_t colour, int,
                       int)
{
    host::Point3f pos{0.0f, 0.0f, depth};
    if (dst) {
        pos.x = static_cast<float>(dst->left);
        pos.y = static_cast<float>(dst->top);
        // A mirrored sprite is anchored at the opposite edge: with dst from 10 to 50, MIRROR_X
        // moves pos.x from 10 to 50. Without dst the position stays at 0, 0 whatever the flip.
        if (flip & host::MIRROR_X)
            pos.x += static_cast<float>(dst->right - dst->left);
        if (flip & host::MIRROR_Y)
            pos.y += static_cast<float>(dst->bottom - dst->top);
    }
    host::Sprite* sprite = MDevice::GetInstance()->GetSprite();
    if (!pTexture || !sprite || host::Failed(sprite->draw(pTexture, src, pos, colour, flip)))
        return MERR_DRAW_SPRITE;
    return MRES_OK;
}

template <class T>
MResult MTexture::Fill(T texel)
{
    if (!pTexture)
        return host::D3DERR_INVALIDCALL;
    void* bits = nullptr;
    int pitch = 0;
    const host::HResult hr = pTexture->lock(0, nullptr, &bits, &pitch);
    if (host::Failed(hr))
        return hr;
    // Rows are contiguous; never past the locked texels.
    const size_t room = static_cast<size_t>(pitch) * pTexture->height() / sizeof(T);
    // Negative sizes count as 0. For 128 x 64 texels of 4 bytes at a pitch of 512, both the
    // product and room are 8192.
    const size_t count = std::min(static_cast<size_t>(std::max(nWidth, 0)) * std::max(nHeight, 0), room);
    auto* p = static_cast<uint8_t*>(bits);
    for (size_t i = 0; i < count; ++i)
        std::memcpy(p + i * sizeof(T), &texel, sizeof(T));
    pTexture->unlock(0);
    return MRES_OK;
}

MResult MTexture::Fill32(uint32_t texel) { return Fill(texel); }
MResult MTexture::Fill16(uint16_t texel) { return Fill(texel); }

void* MTexture::Lock(const host::Rect* rect, int* pitch, int level)
{
    void* bits = nullptr;
    if (!pTexture || host::Failed(pTexture->lock(level, rect, &bits, pitch)))
        return nullptr;
    return bits;
}

const void* MTexture::LockForReading(const host::Rect* rect, int* pitch, int level)
{
    const void* bits = nullptr;
    if (!pTexture || host::Failed(pTexture->lock_read(level, rect, &bits, pitch)))
        return nullptr;
    return bits;
}

MResult MTexture::UnLock(int level) { return pTexture ? pTexture->unlock(level) : host::D3DERR_INVALIDCALL; }

int MTexture::IsTransparentAt(int x, int y)
{
    // The bounds are the canvas size, so the padding added by rounding up to powers of two counts
    // as outside.
    if (x < 0 || y < 0 || x >= nWidth || y >= nHeight)
        return 1;
    int pitch = 0;
    const auto* bits = static_cast<const uint8_t*>(LockForReading(nullptr, &pitch, 0));
    if (!bits)
        return 0;
    int opaque = 0;
    // Checked again against the texture's real size before the address is formed; a pixel beyond
    // it is not read and is reported as transparent.
    if (x < pTexture->width() && y < pTexture->height())
        opaque = IsOpaqueTexel(nFormat, bits + static_cast<size_t>(y) * pitch +
                                            static_cast<size_t>(x) * TexelBytes(pTexture->format()));
    UnLock(0);
    return opaque ? 0 : 1;
}

// A8R8G8B8 texel 0x80FFFFFF is stored FF FF FF 80, so texel[3] is 128 and opaque, while 0x7F would
// be transparent. Formats outside the three cases give 0, which makes IsTransparentAt report 1 for
// each pixel of a readable texture in such a format.
int MTexture::IsOpaqueTexel(uint32_t format, const uint8_t* texel)
{
    // Texels are stored little-endian: the alpha bits sit in the last byte.
    switch (format) {
    case host::A8R8G8B8: return texel[3] >= 128;
    case host::A4R4G4B4: return (texel[1] >> 4) != 0;
    case host::A1R5G5B5: return (texel[1] & 0x80) != 0;
    default: return 0;
    }
}

int MTexture::TexelBytes(uint32_t format) { return host::format_bytes(static_cast<host::Format>(format)); }
