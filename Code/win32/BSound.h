#pragma once
// The sound interface: one effect made of one or more buffers that share
// their samples. Results are MResult codes (0 success).
#include "win32/MResult.h"

class BSound {
public:
    BSound() = default;
    BSound(const BSound&) = delete;
    BSound& operator=(const BSound&) = delete;

    // Does nothing; 0.
    virtual int EmptyHookA(int unused) = 0;
    // Nonzero while any buffer plays; 0 without buffers.
    virtual int IsPlaying() = 0;
    // Plays on a free buffer (else a random one) from its position: 0, 61, 63.
    virtual MResult Play(int bLoop) = 0;
    // Stops every buffer, keeping positions: 0, 61 without buffers, 66.
    virtual MResult Stop() = 0;
    // Stop; 0.
    virtual MResult Pause() = 0;
    // Play with the last loop flag; 0.
    virtual MResult Resume() = 0;
    // Stop when playing, else Resume; 0.
    virtual MResult Toggle() = 0;
    // The first buffer's attenuation in hundredths of a decibel; 0 without buffers.
    virtual long GetVolume() = 0;
    // Volume 0.0 to 1.0 on the first buffer: (1 - v) x -3333 hundredths of a dB; 0.
    virtual MResult SetVolume(float fVolume) = 0;
    virtual ~BSound() = default;
};
