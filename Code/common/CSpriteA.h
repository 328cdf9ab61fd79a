#pragma once
// An animation strip: a growable table of sprite frames read from one strip
// chunk ('anim': a 32-bit frame count, used as a signed 16-bit value, then
// one 'rgba' chunk per frame). The strip owns its frames.
#include <cstdint>

class CFileIFF;
class CSprite;

class CSpriteArray {
public:
    // A table of capacity empty slots (0 when it cannot be allocated).
    explicit CSpriteArray(int32_t capacity);
    // Releases and deletes every frame and frees the table.
    virtual ~CSpriteArray();
    CSpriteArray(const CSpriteArray&) = delete;
    CSpriteArray& operator=(const CSpriteArray&) = delete;

    // Reads count (as signed 16-bit) frames from the container's next
    // chunks. 0, or 3 when a frame could not be stored; CMemException when a
    // frame cannot be allocated.
    virtual int Load(CFileIFF* container, int32_t count, int useTexture);

    // The frame at i, or none outside the table or in an empty slot.
    CSprite* GetFrame(int i) const;
    // Stores a frame (owned from now on) at i, growing the table and
    // releasing the frame held there. 0, or 3 when the table cannot grow.
    int SetFrame(CSprite* frame, int i);
    // Releases and deletes the frame at i, if any.
    void ReleaseFrame(int i);
    // Grows the table by multiples of 4 slots until i fits. 0, or 3.
    int Grow(int i);

    CSprite** pFrames = nullptr;
    int32_t nCapacity = 0;
    int32_t nCount = 0;
};

// A new strip read from the container's next chunk, or none when a frame
// could not be stored (the chunk is left either way). CFileException when
// the chunk is no strip or its count is cut short, negative or larger than
// the chunk.
CSpriteArray* LoadSpriteArray(CFileIFF* container, int useTexture);
