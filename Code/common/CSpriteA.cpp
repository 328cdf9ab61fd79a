#include "common/CSpriteA.h"

#include <cstddef>
#include <memory>
#include <new>

#include "common/CException.h"
#include "common/CFileIFF.h"
#include "common/CSprite.h"

namespace {
constexpr const char* kFile = "Code/common/CSpriteA";
// Report codes: the fixed number each failure is reported by.
constexpr int kNotAStrip = 100;        // the next chunk is not a readable animation strip
constexpr int kNoStripMemory = 108;    // allocating a strip failed
constexpr int kNoFrameMemory = 137;    // allocating a frame of a strip failed
constexpr int kOutOfMemory = 3;

CSprite** NewTable(int64_t slots)
{
    if (slots <= 0 || slots > INT32_MAX)
        return nullptr;
    return new (std::nothrow) CSprite* [std::size_t(slots)]();
}
}  // namespace

CSpriteArray::CSpriteArray(int32_t capacity)
{
    pFrames = NewTable(capacity);
    nCapacity = pFrames ? capacity : 0;
}

CSpriteArray::~CSpriteArray()
{
    for (int i = 0; i < nCapacity; ++i)
        ReleaseFrame(i);
    delete[] pFrames;
    pFrames = nullptr;
    nCapacity = 0;
}

int CSpriteArray::Load(CFileIFF* container, int32_t count, int useTexture)
{
    nCount = int16_t(count);
    for (int i = 0; i < nCount; ++i) {
        // The strip keeps its table when a frame cannot be had: its owner
        // deletes it once, with every frame stored so far.
        std::unique_ptr<CSprite> frame(new (std::nothrow) CSprite);
        if (!frame)
            throw CMemException(kFile, kNoFrameMemory);
        frame->Load(container, useTexture);
        const int stored = SetFrame(frame.get(), i);
        if (stored != 0)
            return stored;
        frame.release();
    }
    return 0;
}

CSprite* CSpriteArray::GetFrame(int i) const
{
    return i >= 0 && i < nCapacity ? pFrames[i] : nullptr;
}

int CSpriteArray::SetFrame(CSprite* frame, int i)
{
    if (i < 0)
        return kOutOfMemory;
    if (i >= nCapacity && Grow(i) != 0)
        return kOutOfMemory;
    ReleaseFrame(i);
    pFrames[i] = frame;
    return 0;
}

void CSpriteArray::ReleaseFrame(int i)
{
    if (i < 0 || i >= nCapacity || !pFrames[i])
        return;
    pFrames[i]->Release();
    delete pFrames[i];
    pFrames[i] = nullptr;
}

int CSpriteArray::Grow(int i)
{
    if (i < nCapacity)
        return 0;
    // The smallest nCapacity + 4k above i.
    const int64_t slots = int64_t(nCapacity) + (int64_t(i) - nCapacity) / 4 * 4 + 4;
    CSprite** table = NewTable(slots);
    if (!table)
        return kOutOfMemory;
    for (int k = 0; k < nCapacity; ++k)
        table[k] = pFrames[k];
    delete[] pFrames;
    pFrames = table;
    nCapacity = int32_t(slots);
    return 0;
}

CSpriteArray* LoadSpriteArray(CFileIFF* container, int useTexture)
{
    ChunkHeader chunk;
    container->Descend(&chunk);
    if (chunk.nCode != CODE_ANIM)
        throw CFileException(kFile, kNotAStrip);
    int32_t count = 0;
    if (container->ReadLong(&count) != 4)
        throw CFileException(kFile, kNotAStrip);
    // No strip has more frame slots than its chunk has bytes: a damaged
    // count never asks for a giant table.
    if (count < 0 || count > container->GetRemaining())
        throw CFileException(kFile, kNotAStrip);
    CSpriteArray* strip = new (std::nothrow) CSpriteArray(count);
    if (!strip)
        throw CMemException(kFile, kNoStripMemory);
    int loaded;
    try {
        loaded = strip->Load(container, count, useTexture);
    } catch (...) {
        delete strip;
        throw;
    }
    // Leave the chunk whether or not the frames could be stored, so the
    // next load reads the next chunk.
    container->Ascend();
    if (loaded != 0) {
        delete strip;
        return nullptr;
    }
    return strip;
}
