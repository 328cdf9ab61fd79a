/*
 * Owns the audio device and builds sounds on it. CreateSound opens a reader on the handle, makes a
 * buffer of the size of the wave data, duplicates it, and hands buffers and reader to an MSound
 * that fills them. Init has to create the device first. Until the MSound exists, each failure must
 * release the buffers itself; from then on deleting the sound does it.
 */
#include "win32/MSoundManager.h"

#include <memory>
#include <new>
#include <vector>

#include "win32/MSound.h"
#include "win32/MWaveFile.h"

using host::HResult;

MSoundManager* MSoundManager::pInstance = nullptr;

namespace {
void ReleaseAll(const std::vector<host::SoundBuffer*>& buffers)
{
    for (host::SoundBuffer* buffer : buffers)
        host::sound_release(buffer);
}
}  // namespace

MSoundManager* MSoundManager::GetInstance()
{
    if (!pInstance)
        pInstance = new MSoundManager;
    return pInstance;
}

void MSoundManager::DestroyInstance() { delete pInstance; }

MSoundManager::~MSoundManager()
{
    host::audio_release(pDS);
    pInstance = nullptr;
}

HResult MSoundManager::Init(host::Hwnd window, int level, uint16_t channels, uint32_t rate, uint16_t bits)
{
    host::audio_release(pDS);
    // Cleared at once, so that no released device is left behind if the creation fails.
    pDS = nullptr;
    HResult hr = host::audio_create(&pDS);
    if (host::Failed(hr))
        return hr;
    hr = host::audio_set_cooperative_level(pDS, window, level);
    // The new device stays in pDS even then, until the next Init or the destructor releases it.
    if (host::Failed(hr))
        return hr;
    if (level != host::DSSCL_NORMAL)
        return SetPrimaryFormat(channels, rate, bits);
    return host::S_OK;
}

HResult MSoundManager::SetPrimaryFormat(uint16_t channels, uint32_t rate, uint16_t bits)
{
    if (!pDS)
        return host::DSERR_UNINITIALIZED;
    host::WaveFormat format;
    format.tag = host::WAVE_FORMAT_PCM;
    format.channels = channels;
    format.rate = rate;
    format.bits = bits;
    // 16-bit stereo at 22050 Hz gives 16 / 8 * 2 = 4 bytes per block and 88200 bytes per second.
    format.block_align = uint16_t(bits / 8 * channels);
    format.avg_bytes = rate * format.block_align;
    return host::audio_set_primary_format(pDS, format);
}

HResult MSoundManager::CreateSound(MSound** out, host::File* handle, uint32_t flags, const host::Guid&,
                                   uint32_t count)
{
    if (!pDS)
        return host::DSERR_UNINITIALIZED;
    if (!handle || !out || count == 0)
        return host::E_INVALIDARG;
    std::unique_ptr<MWaveFile> reader(new (std::nothrow) MWaveFile);
    std::vector<host::SoundBuffer*> buffers;
    try {
        // With the room reserved here, no later push_back can throw and lose a buffer that was
        // just made.
        buffers.reserve(count);
    } catch (const std::bad_alloc&) {
        return host::E_OUTOFMEMORY;
    }
    if (!reader)
        return host::E_OUTOFMEMORY;
    HResult hr = reader->Open(handle, nullptr, WAVEFILE_READ);
    if (host::Failed(hr))
        return hr;
    if (reader->GetSize() == 0)
        return host::E_FAIL;

    host::SoundBuffer* first = nullptr;
    // Kept apart from hr because a success may be a nonzero code such as DS_NO_VIRTUALIZATION,
    // which the caller gets at the end.
    const HResult result = host::sound_create(pDS, flags, reader->GetSize(), *reader->GetFormat(), &first);
    if (host::Failed(result))
        return result;
    buffers.push_back(first);
    // A failed duplicate releases the buffers made so far as well.
    for (uint32_t i = 1; i < count; ++i) {
        host::SoundBuffer* copy = nullptr;
        hr = host::sound_duplicate(pDS, first, &copy);
        if (host::Failed(hr)) {
            ReleaseAll(buffers);
            return hr;
        }
        buffers.push_back(copy);
    }

    // The buffers move only once the allocation succeeded.
    auto* sound = new (std::nothrow) MSound(std::move(buffers), reader->GetSize(), reader.get());
    if (!sound) {
        ReleaseAll(buffers);
        return host::E_OUTOFMEMORY;
    }
    // The sound owns the reader now; without this it would be deleted twice.
    reader.release();
    // Duplicates share the sample memory of the first buffer, so one fill serves them all.
    hr = sound->FillBuffer(first, 0);
    if (host::Failed(hr)) {
        // Releases the buffers and closes the reader too; *out is written only on success.
        delete sound;
        return hr;
    }
    sound->Rewind();
    *out = sound;
    return result;
}
