#pragma once
// Effects sound: one audio output and our own mixer. Buffers hold 8- or
// 16-bit PCM, mono or stereo, at any rate from 1000 to 192000 Hz, and are
// resampled linearly to the output, summed in 32 bits and saturated.
// Volumes are hundredths of a decibel in [-10000, 0] (gain 10^(v/2000),
// -10000 silent). Buffers and devices are counted references to the one
// mixer: a buffer keeps working after its device was released.
#include <cstdint>

#include "host/winapi.h"

namespace host {

struct AudioDevice;
struct SoundBuffer;

struct WaveFormat {
    uint16_t tag = 0, channels = 0;
    uint32_t rate = 0, avg_bytes = 0;
    uint16_t block_align = 0, bits = 0, extra_size = 0;
};

// A handle on the mixer, opening the output at 22050 Hz stereo on first
// use. Without a usable audio device the mixer runs on a silent sink (a
// warning on stderr) and this still succeeds. S_OK or E_INVALIDARG.
HResult audio_create(AudioDevice** out);
// Releases the handle; buffers made from it stay valid.
void audio_release(AudioDevice* device);
// Records the window and the level (1 to 4). S_OK or DSERR_INVALIDPARAM.
HResult audio_set_cooperative_level(AudioDevice* device, Hwnd window, int level);
// Reopens the output at the format's rate and channels (output samples
// are always 16-bit). S_OK or DSERR_BADFORMAT.
HResult audio_set_primary_format(AudioDevice* device, const WaveFormat& format);
// While the main window is inactive, effect voices advance but mix silent
// and lost buffers cannot be restored. True at start.
void audio_set_focus(bool focused);

// A stopped buffer of `bytes` (1 to 0x0FFFFFFF) holding silence. Only PCM
// with align = channels x bits / 8 is accepted: DSERR_BADFORMAT otherwise.
HResult sound_create(AudioDevice* device, uint32_t flags, uint32_t bytes, const WaveFormat& format,
                     SoundBuffer** out);
// A stopped buffer at position 0 sharing the source's samples, format,
// flags and volume.
HResult sound_duplicate(AudioDevice* device, SoundBuffer* source, SoundBuffer** out);
// DSBSTATUS_PLAYING, DSBSTATUS_LOOPING (while playing), DSBSTATUS_BUFFERLOST.
HResult sound_status(SoundBuffer* buffer, uint32_t* status);
// Takes a lost buffer back (its samples must be written again). S_OK, or
// DSERR_BUFFERLOST while the window has no focus.
HResult sound_restore(SoundBuffer* buffer);
// Gives write access to `n` bytes from `offset`, wrapping at the end into
// the second block (DSBLOCK_ENTIREBUFFER: the whole buffer). The mixer is
// held until sound_unlock, so keep the access short. DSERR_BUFFERLOST,
// DSERR_INVALIDPARAM (out of range, or already locked) or S_OK.
HResult sound_lock(SoundBuffer* buffer, uint32_t offset, uint32_t n, void** p1, uint32_t* n1, void** p2,
                   uint32_t* n2, uint32_t flags);
// Ends the access of sound_lock; DSERR_INVALIDPARAM when not locked.
HResult sound_unlock(SoundBuffer* buffer, void* p1, uint32_t n1, void* p2, uint32_t n2);
// Plays from the current position. A voice that is not looping stops at its
// end and goes back to position 0. DSERR_BUFFERLOST or S_OK.
HResult sound_play(SoundBuffer* buffer, bool loop);
// Stops and keeps the position.
HResult sound_stop(SoundBuffer* buffer);
// Play position in bytes (at most the size). DSERR_INVALIDPARAM or S_OK.
HResult sound_set_position(SoundBuffer* buffer, uint32_t byte);
HResult sound_get_volume(SoundBuffer* buffer, long* centi_db);
// DSERR_CONTROLUNAVAIL without DSBCAPS_CTRLVOLUME; DSERR_INVALIDPARAM
// outside [-10000, 0].
HResult sound_set_volume(SoundBuffer* buffer, long centi_db);
void sound_release(SoundBuffer* buffer);

}  // namespace host
