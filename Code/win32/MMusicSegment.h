#pragma once
// One piece of music made from standard MIDI data. There is no pause of
// its own: stopping and playing again starts from the beginning.
#include <cstdint>

#include "host/music.h"
#include "win32/MResult.h"

class MMusicSegment {
public:
    // Takes the piece.
    explicit MMusicSegment(host::MusicPiece* pSegment);
    virtual ~MMusicSegment();
    MMusicSegment(const MMusicSegment&) = delete;
    MMusicSegment& operator=(const MMusicSegment&) = delete;

    // Plays from the beginning (the segment flags have no effect here).
    // DSERR_UNINITIALIZED without a piece or music, E_FAIL when not
    // downloaded, or the system result.
    host::HResult Play(uint32_t dwFlags);
    // The soundfont is loaded once for all music, so this only marks the
    // piece ready to play. S_OK.
    host::HResult Download();
    // 1 while the piece plays, else 0.
    int IsPlaying();
    // Stops at once. The system result.
    host::HResult Stop(uint32_t dwFlags);
    // Passes after the first for the next Play; -1 is for ever.
    host::HResult SetRepeats(int32_t dwRepeats);
    // Master volume of all music, 0.0 to 1.0: below 0.01 silence, else
    // 2500 v - 2500 hundredths of a decibel. 0.
    MResult SetVolume(float fVolume);

private:
    host::MusicPiece* pSegment;
    int bDownloaded = 0;
};
