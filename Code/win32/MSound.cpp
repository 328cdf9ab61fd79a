/*
 * Plays one effect through several buffers, so that it can overlap itself. Play picks a buffer,
 * restores and refills it if it was lost, and starts it; FillBuffer takes the samples from
 * rgbSamples, which KeepSamples loads from the reader on first need. Stop and Rewind go through
 * ForEveryBuffer, while the volume calls use the first buffer alone. bLoop carries the loop
 * setting of the last successful Play over to Resume.
 */
#include "win32/MSound.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

using host::HResult;

namespace {
// A restore that fails for another reason than the missing focus is tried
// this often before the buffer counts as still lost.
constexpr int kRestoreAttempts = 3;
}  // namespace

MSound::MSound(std::vector<host::SoundBuffer*> buffers, uint32_t size, MWaveFile* reader)
    : rgpBuffer(std::move(buffers)), dwDSBufferSize(size), pWaveFile(reader)
{
}

MSound::~MSound()
{
    for (host::SoundBuffer* buffer : rgpBuffer)
        host::sound_release(buffer);
    if (pWaveFile)
        pWaveFile->Close();
}

int MSound::EmptyHookA(int) { return 0; }

int MSound::IsPlaying()
{
    for (host::SoundBuffer* buffer : rgpBuffer) {
        uint32_t status = 0;
        // A buffer whose status cannot be read counts as not playing.
        if (host::Succeeded(host::sound_status(buffer, &status)) && (status & host::DSBSTATUS_PLAYING))
            return 1;
    }
    return 0;
}

MResult MSound::Play(int loop)
{
    if (rgpBuffer.empty())
        return MERR_SOUND_PLAY;
    host::SoundBuffer* buffer = PickBuffer();
    int restored = 0;
    // A buffer that is still lost yields 1, which is no failure, so it goes on to sound_play and
    // that result decides.
    if (host::Failed(RecoverLostBuffer(buffer, &restored)))
        return MERR_SOUND_BUFFER;
    // A restored buffer has lost its contents and must be refilled before it plays. Rewind then
    // moves every buffer to the start, including copies that are playing.
    if (restored) {
        if (host::Failed(FillBuffer(buffer, 0)))
            return MERR_SOUND_BUFFER;
        Rewind();
    }
    if (host::Failed(host::sound_play(buffer, loop != 0)))
        return MERR_SOUND_PLAY;
    bLoop = loop;
    return MRES_OK;
}

MResult MSound::Stop() { return ForEveryBuffer(host::sound_stop); }

MResult MSound::Pause()
{
    Stop();
    return MRES_OK;
}

// Starts one buffer, the first free one, however many were playing before the pause; a failed Play
// is not reported.
MResult MSound::Resume()
{
    Play(bLoop);
    return MRES_OK;
}

MResult MSound::Toggle()
{
    if (IsPlaying())
        Stop();
    else
        Resume();
    return MRES_OK;
}

long MSound::GetVolume()
{
    long volume = 0;
    if (rgpBuffer.empty() || host::Failed(host::sound_get_volume(rgpBuffer[0], &volume)))
        return 0;
    return volume;
}

// Sets the first buffer only. A volume of 0.5 gives 0.5 * -3333, cut to -1666, or -16.66 dB.
MResult MSound::SetVolume(float volume)
{
    // Full volume is 0 dB and silence is never reached: 0.0 is -33.33 dB.
    if (!rgpBuffer.empty())
        host::sound_set_volume(rgpBuffer[0], long((1.0f - volume) * -3333.0f));
    return MRES_OK;
}

HResult MSound::FillBuffer(host::SoundBuffer* buffer, int repeat)
{
    int restored = 0;
    HResult hr = RecoverLostBuffer(buffer, &restored);
    if (host::Failed(hr))
        return hr;
    // Done before the lock, so a failed read cannot leave the buffer locked.
    hr = KeepSamples();
    if (host::Failed(hr))
        return hr;
    void* locked = nullptr;
    uint32_t size = 0;
    hr = host::sound_lock(buffer, 0, dwDSBufferSize, &locked, &size, nullptr, nullptr, 0);
    if (host::Failed(hr))
        return hr;
    auto* bytes = static_cast<uint8_t*>(locked);
    const uint32_t have = uint32_t(rgbSamples.size());
    uint32_t filled = std::min(have, size);
    std::memcpy(bytes, rgbSamples.data(), filled);
    // With 3000 bytes of samples and 8000 locked, repeating copies 3000, 3000 and 2000; without it
    // the last 5000 bytes become silence. The test of have keeps an empty block from looping for
    // ever.
    while (repeat && have > 0 && filled < size) {
        const uint32_t more = std::min(have, size - filled);
        std::memcpy(bytes + filled, rgbSamples.data(), more);
        filled += more;
    }
    std::memset(bytes + filled, Silence(), size - filled);
    return host::sound_unlock(buffer, locked, size, nullptr, 0);
}

HResult MSound::KeepSamples()
{
    if (bSamplesKept)
        return host::S_OK;
    if (!pWaveFile)
        return host::E_FAIL;
    try {
        rgbSamples.resize(dwDSBufferSize);
    } catch (const std::bad_alloc&) {
        return host::E_OUTOFMEMORY;
    }
    uint32_t read = 0;
    HResult hr = pWaveFile->Reset();
    if (host::Succeeded(hr))
        hr = pWaveFile->Read(rgbSamples.data(), dwDSBufferSize, &read);
    if (host::Failed(hr)) {
        // bSamplesKept stays false, so the next fill tries the reader again.
        rgbSamples.clear();
        return hr;
    }
    // Shrunk to what was really read, so that FillBuffer does not take the unread tail for
    // samples.
    rgbSamples.resize(read);
    bSamplesKept = true;
    return host::S_OK;
}

HResult MSound::RecoverLostBuffer(host::SoundBuffer* buffer, int* restored)
{
    *restored = 0;
    uint32_t status = 0;
    HResult hr = host::sound_status(buffer, &status);
    if (host::Failed(hr))
        return hr;
    // Positive, so that callers testing with Failed carry on; *restored tells them whether a
    // refill is due.
    if (!(status & host::DSBSTATUS_BUFFERLOST))
        return 1;
    for (int attempt = 0; attempt < kRestoreAttempts; ++attempt) {
        hr = host::sound_restore(buffer);
        if (host::Succeeded(hr)) {
            *restored = 1;
            return 0;
        }
        if (hr == host::DSERR_BUFFERLOST)
            break;  // no focus: try again on the next play
    }
    return 1;
}

host::SoundBuffer* MSound::PickBuffer()
{
    for (host::SoundBuffer* buffer : rgpBuffer) {
        uint32_t status = 0;
        host::sound_status(buffer, &status);
        if (!(status & host::DSBSTATUS_PLAYING))
            return buffer;
    }
    // All buffers are busy, so one of them is reused. There must be at least one buffer, or the
    // remainder divides by zero; Play checks this first.
    return rgpBuffer[size_t(std::rand()) % rgpBuffer.size()];
}

MResult MSound::Rewind()
{
    return ForEveryBuffer([](host::SoundBuffer* buffer) { return host::sound_set_position(buffer, 0); });
}

host::SoundBuffer* MSound::GetBuffer(uint32_t index) const
{
    return index < rgpBuffer.size() ? rgpBuffer[index] : nullptr;
}

MResult MSound::ForEveryBuffer(HResult (*op)(host::SoundBuffer*))
{
    if (rgpBuffer.empty())
        return MERR_SOUND_BUFFER;
    // A failure is noted but does not end the loop, so the remaining buffers are still handled.
    bool failed = false;
    for (host::SoundBuffer* buffer : rgpBuffer)
        failed |= host::Failed(op(buffer));
    return failed ? MERR_SOUND_STOP : MRES_OK;
}

uint8_t MSound::Silence() const
{
    const host::WaveFormat* format = pWaveFile ? pWaveFile->GetFormat() : nullptr;
    // 8-bit PCM samples are unsigned with their midpoint at 128; wider ones are signed and rest at
    // 0.
    return format && format->bits == 8 ? 128 : 0;
}
