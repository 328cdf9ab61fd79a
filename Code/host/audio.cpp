/*
 * Implements the sound device and buffer calls on top of the shared mixer. Device handles and
 * buffers each hold a counted reference to that mixer, and duplicated buffers also share one block
 * of samples. A buffer is built stopped, attached to the mixer's voices and from then on changed
 * under the mixer lock, because the render pass reads it. sound_lock returns with that lock still
 * held, so sound_unlock or sound_release must follow. Out parameters are written only on success.
 */
#include "host/audio.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "host/audio_mixer.h"

namespace host {

struct AudioDevice {
    std::shared_ptr<detail::Mixer> mixer;
    Hwnd window = 0;
    int level = 0;
};

namespace {

// 268435455 bytes. Even at one byte a frame the count fits the 32 integer bits of a voice's
// position.
constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;

// The block_align test also keeps zero out of the later divisions by it; 16-bit stereo must give 2
// * 16 / 8 = 4. avg_bytes and extra_size are not checked.
bool is_playable(const WaveFormat& f)
{
    return f.tag == WAVE_FORMAT_PCM && (f.channels == 1 || f.channels == 2) && (f.bits == 8 || f.bits == 16) &&
           f.rate >= 1000 && f.rate <= 192000 && f.block_align == f.channels * f.bits / 8;
}

// 8-bit PCM is unsigned with its middle at 128; 16-bit PCM is signed, so its silence is zero
// bytes.
uint8_t silence_of(const WaveFormat& f) { return f.bits == 8 ? 128 : 0; }

// Converts to 16.16 fixed point: 0 gives 65536, -600 gives 32846 and -10000 gives 0.
int32_t gain_of(long centi_db) { return int32_t(std::lround(65536.0 * detail::volume_gain(centi_db))); }

// Attaches a stopped voice, complete, to its mixer's render pass: the
// audio thread sees it only from here on.
SoundBuffer* attach_voice(SoundBuffer voice)
{
    auto* buffer = new (std::nothrow) SoundBuffer(std::move(voice));
    if (!buffer)
        return nullptr;
    // The voice list may reallocate while it grows, so the audio thread must not be walking it.
    detail::MixerLock lock(*buffer->mixer);
    buffer->mixer->attach(buffer);
    return buffer;
}

}  // namespace

namespace detail {
std::shared_ptr<Mixer> mixer_of(AudioDevice* device) { return device ? device->mixer : nullptr; }
}  // namespace detail

HResult audio_create(AudioDevice** out)
{
    if (!out)
        return E_INVALIDARG;
    auto* device = new (std::nothrow) AudioDevice;
    if (!device)
        return E_OUTOFMEMORY;
    // The first device creates the mixer and later ones share it; it lives as long as some device
    // or buffer refers to it.
    device->mixer = detail::shared_mixer();
    *out = device;
    return S_OK;
}

void audio_release(AudioDevice* device) { delete device; }

HResult audio_set_cooperative_level(AudioDevice* device, Hwnd window, int level)
{
    if (!device || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY)
        return DSERR_INVALIDPARAM;
    device->window = window;
    device->level = level;
    return S_OK;
}

HResult audio_set_primary_format(AudioDevice* device, const WaveFormat& format)
{
    if (!device)
        return DSERR_INVALIDPARAM;
    if (!is_playable(format))
        return DSERR_BADFORMAT;
    const detail::OutputFormat output{int(format.rate), int(format.channels)};
    // Reopening replaces the output for every user of the mixer, so an unchanged format leaves it
    // running.
    if (!(output == device->mixer->format()))
        device->mixer->reopen(output);
    return S_OK;
}

HResult sound_create(AudioDevice* device, uint32_t flags, uint32_t bytes, const WaveFormat& format,
                     SoundBuffer** out)
{
    if (!device || !out)
        return DSERR_INVALIDPARAM;
    if (!is_playable(format))
        return DSERR_BADFORMAT;
    if (bytes == 0 || bytes > kMaxBufferBytes)
        return DSERR_INVALIDPARAM;
    std::shared_ptr<detail::SampleData> samples;
    try {
        samples = std::make_shared<detail::SampleData>();
        samples->format = format;
        // Fresh samples are silence, so a buffer played before it is written makes no sound.
        samples->bytes.assign(bytes, silence_of(format));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    SoundBuffer voice;
    voice.mixer = device->mixer;
    voice.samples = std::move(samples);
    // Kept for later calls: sound_set_volume refuses a buffer without DSBCAPS_CTRLVOLUME.
    voice.flags = flags;
    SoundBuffer* buffer = attach_voice(std::move(voice));
    if (!buffer)
        return E_OUTOFMEMORY;
    *out = buffer;
    return S_OK;
}

HResult sound_duplicate(AudioDevice* device, SoundBuffer* source, SoundBuffer** out)
{
    if (!device || !source || !out)
        return DSERR_INVALIDPARAM;
    SoundBuffer voice;
    voice.mixer = source->mixer;
    // Only the pointer is copied: samples written through one buffer are heard in both, while
    // position, play state and loss stay separate.
    voice.samples = source->samples;
    voice.flags = source->flags;
    voice.volume = source->volume;
    voice.gain = source->gain;
    SoundBuffer* buffer = attach_voice(std::move(voice));
    if (!buffer)
        return E_OUTOFMEMORY;
    *out = buffer;
    return S_OK;
}

HResult sound_status(SoundBuffer* buffer, uint32_t* status)
{
    if (!buffer || !status)
        return DSERR_INVALIDPARAM;
    // looping keeps its value after a stop, so it is reported only together with playing.
    detail::MixerLock lock(*buffer->mixer);
    *status = (buffer->playing ? DSBSTATUS_PLAYING : 0) | (buffer->playing && buffer->looping ? DSBSTATUS_LOOPING : 0) |
              (buffer->lost ? DSBSTATUS_BUFFERLOST : 0);
    return S_OK;
}

HResult sound_restore(SoundBuffer* buffer)
{
    if (!buffer)
        return DSERR_INVALIDPARAM;
    detail::MixerLock lock(*buffer->mixer);
    // Focus matters only for a lost buffer; restoring one that is not lost succeeds anyway.
    if (buffer->lost && !detail::has_focus())
        return DSERR_BUFFERLOST;
    buffer->lost = false;
    return S_OK;
}

HResult sound_lock(SoundBuffer* buffer, uint32_t offset, uint32_t n, void** p1, uint32_t* n1, void** p2,
                   uint32_t* n2, uint32_t flags)
{
    if (!buffer || !p1 || !n1)
        return DSERR_INVALIDPARAM;
    detail::Mixer& mixer = *buffer->mixer;
    // Taken by hand instead of with MixerLock, because on success the hold must outlast this
    // function.
    mixer.lock();
    std::vector<uint8_t>& bytes = buffer->samples->bytes;
    const uint32_t size = uint32_t(bytes.size());
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        n = size;
    }
    HResult result = S_OK;
    if (buffer->lost)
        result = DSERR_BUFFERLOST;
    else if (buffer->locked || offset >= size || n == 0 || n > size)
        result = DSERR_INVALIDPARAM;
    if (Failed(result)) {
        mixer.unlock();
        return result;
    }
    // With 1000 bytes, offset 900 and n 300, the first block is 100 bytes and the second is 200
    // from the start.
    const uint32_t first = std::min(n, size - offset);
    *p1 = bytes.data() + offset;
    *n1 = first;
    if (p2)
        *p2 = n > first ? bytes.data() : nullptr;
    // Without p2 the caller cannot reach the wrapped part, so its length is reported as 0.
    if (n2)
        *n2 = p2 ? n - first : 0;
    // The lock stays held until sound_unlock, so the render pass never
    // reads samples while they are written.
    buffer->locked = true;
    return S_OK;
}

HResult sound_unlock(SoundBuffer* buffer, void*, uint32_t, void*, uint32_t)
{
    if (!buffer)
        return DSERR_INVALIDPARAM;
    // This is a second hold on top of the one from sound_lock, so a sink's lock must nest within
    // one thread.
    detail::MixerLock lock(*buffer->mixer);
    if (!buffer->locked)
        return DSERR_INVALIDPARAM;
    buffer->locked = false;
    buffer->mixer->unlock();  // the hold taken by sound_lock
    return S_OK;
}

HResult sound_play(SoundBuffer* buffer, bool loop)
{
    if (!buffer)
        return DSERR_INVALIDPARAM;
    detail::MixerLock lock(*buffer->mixer);
    if (buffer->lost)
        return DSERR_BUFFERLOST;
    // The position is left alone: playing a running voice again does not rewind it, only its loop
    // flag may change.
    buffer->playing = true;
    buffer->looping = loop;
    return S_OK;
}

HResult sound_stop(SoundBuffer* buffer)
{
    if (!buffer)
        return DSERR_INVALIDPARAM;
    detail::MixerLock lock(*buffer->mixer);
    buffer->playing = false;
    return S_OK;
}

HResult sound_set_position(SoundBuffer* buffer, uint32_t byte)
{
    if (!buffer)
        return DSERR_INVALIDPARAM;
    detail::MixerLock lock(*buffer->mixer);
    const detail::SampleData& samples = *buffer->samples;
    // The size itself is allowed: at the next render a looping voice wraps to the start and
    // another one stops.
    if (byte > samples.bytes.size())
        return DSERR_INVALIDPARAM;
    // Rounds down to a whole frame: byte 10 with 4-byte frames is frame 2, stored in the upper 32
    // bits.
    buffer->position = uint64_t(byte / samples.format.block_align) << 32;
    return S_OK;
}

HResult sound_get_volume(SoundBuffer* buffer, long* centi_db)
{
    if (!buffer || !centi_db)
        return DSERR_INVALIDPARAM;
    *centi_db = buffer->volume;
    return S_OK;
}

HResult sound_set_volume(SoundBuffer* buffer, long centi_db)
{
    if (!buffer || centi_db < DSBVOLUME_MIN || centi_db > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    if (!(buffer->flags & DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    detail::MixerLock lock(*buffer->mixer);
    // The render pass uses only gain; volume is kept for sound_get_volume, so both must change
    // together.
    buffer->volume = centi_db;
    buffer->gain = gain_of(centi_db);
    return S_OK;
}

void sound_release(SoundBuffer* buffer)
{
    if (!buffer)
        return;
    {
        // The scope ends before the delete, because the buffer may own the last reference to the
        // mixer this lock refers to.
        detail::MixerLock lock(*buffer->mixer);
        // A buffer released while locked gives back the hold of sound_lock, or the mixer would
        // stay locked.
        if (buffer->locked)
            buffer->mixer->unlock();
        buffer->mixer->detach(buffer);
    }
    delete buffer;
}

namespace test {
void lose_sound(SoundBuffer* buffer)
{
    detail::MixerLock lock(*buffer->mixer);
    buffer->lost = true;
    buffer->playing = false;
    // Duplicates share these samples and fall silent too, though only this buffer is marked lost.
    std::fill(buffer->samples->bytes.begin(), buffer->samples->bytes.end(), silence_of(buffer->samples->format));
}
}  // namespace test

}  // namespace host
