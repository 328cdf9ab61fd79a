/*
 * Reads a picture chunk into either a texture or a surface and draws whichever of the two the
 * sprite holds. LoadSprite allocates the sprite and calls Load, which fills one of the two
 * pointers and takes the size and origin from the new canvas. bUseTexture then steers Draw, while
 * IsTransparentAt asks only the texture. Load begins with Init, which nulls the pointers without
 * deleting anything, so a sprite that already holds a picture needs Release first.
 */
#include "common/CSprite.h"

#include <memory>
#include <new>
#include <utility>

#include "common/CException.h"
#include "common/CFileIFF.h"
#include "win32/MImage.h"
#include "win32/MSurface.h"
#include "win32/MTexture.h"

namespace {
constexpr const char* kFile = "Code/common/CSprite";
// Report codes: the fixed number each failure is reported by.
constexpr int kNotASpriteImage = 72;  // the next chunk is not a sprite image
constexpr int kNoSpriteMemory = 118;  // allocating a sprite frame failed

template <class T, class... Args>
T* NewOrRaise(Args&&... args)
{
    // nothrow makes a failed allocation of the object come back as null, so it can be reported as
    // a CMemException.
    T* made = new (std::nothrow) T(std::forward<Args>(args)...);
    if (!made)
        throw CMemException(kFile, kNoSpriteMemory);
    return made;
}
}  // namespace

void CSprite::Init()
{
    pTexture = nullptr;
    pSurface = nullptr;
    bUseTexture = 1;
    nOffsetX = nOffsetY = nWidth = nHeight = 0;
}

CSprite* CSprite::Load(CFileIFF* container, int useTexture)
{
    Init();
    ChunkHeader chunk;
    container->Descend(&chunk);
    if (chunk.nCode != CODE_RGBA)
        throw CFileException(kFile, kNotASpriteImage);
    bUseTexture = useTexture;
    // A rejected image leaves no pixels; the canvas then builds nothing and
    // the frame draws nothing.
    std::unique_ptr<MImage> image(NewOrRaise<MImage>());
    image->ReadTarga(container);
    MCanvas* canvas;
    if (useTexture)
        canvas = pTexture = NewOrRaise<MTexture>(image.get());
    else
        canvas = pSurface = NewOrRaise<MSurface>(image.get(), 0u, 0, 0);
    image.release();  // the canvas took it
    nWidth = canvas->GetWidth();
    nHeight = canvas->GetHeight();
    nOffsetX = canvas->GetOriginX();
    nOffsetY = canvas->GetOriginY();
    container->Ascend();
    return this;
}

CSprite* LoadSprite(CFileIFF* container, int useTexture)
{
    CSprite* sprite = new (std::nothrow) CSprite;
    if (!sprite)
        throw CMemException(kFile, kNoSpriteMemory);
    try {
        // Load returns the sprite itself; if it throws, the caller never gets the pointer, so the
        // sprite is deleted here.
        return sprite->Load(container, useTexture);
    } catch (...) {
        delete sprite;
        throw;
    }
}

void CSprite::Release()
{
    delete pTexture;
    delete pSurface;
    pTexture = nullptr;
    pSurface = nullptr;
}

int CSprite::Draw(const host::Rect& destination, const host::Rect& source, float depth, uint32_t mirror)
{
    if (bUseTexture && pTexture) {
        pTexture->Draw(&destination, &source, depth, mirror, 0xFFFFFFFFu, 0, 0);
        return 1;
    }
    if (!bUseTexture && pSurface) {
        pSurface->CopyToBackBuffer(host::Point{destination.left, destination.top}, &source);
        return 1;
    }
    return 0;
}

int CSprite::IsTransparentAt(int x, int y, int mirrorY, int mirrorX)
{
    if (!pTexture)
        return 0;
    // Mirroring counts from the opposite edge: with nHeight 10, drawn row 2 reads picture row 7.
    const int row = mirrorY ? nHeight - 1 - y : y;
    const int column = mirrorX ? nWidth - 1 - x : x;
    return pTexture->IsTransparentAt(column, row);
}
