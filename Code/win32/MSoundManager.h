#pragma once
// The effects sound service: owns the audio device, sets the cooperative
// level and the output format, and makes sounds from RIFF WAVE data.
#include <cstdint>

#include "host/audio.h"
#include "host/file.h"
#include "host/winapi.h"

class MSound;

class MSoundManager {
public:
    // The manager, created without a device on first use.
    static MSoundManager* GetInstance();
    // Releases the device and deletes the manager (if any).
    static void DestroyInstance();

    // Makes a fresh device for the window and level; unless the level is
    // DSSCL_NORMAL, sets the output format. 0 or the negative system result.
    host::HResult Init(host::Hwnd hWnd, int dwCoopLevel, uint16_t dwPrimaryChannels, uint32_t dwPrimaryFreq,
                       uint16_t dwPrimaryBitRate);
    // PCM output format. 0, DSERR_UNINITIALIZED without a device, or the
    // system result.
    host::HResult SetPrimaryFormat(uint16_t dwPrimaryChannels, uint32_t dwPrimaryFreq, uint16_t dwPrimaryBitRate);
    // Reads the RIFF WAVE form at the handle's position into one buffer and
    // dwNumBuffers - 1 duplicates, filled and at position 0; *ppSound owns
    // them. No 3-D processing exists, so the algorithm is accepted only.
    // 0, DS_NO_VIRTUALIZATION, DSERR_UNINITIALIZED, E_INVALIDARG,
    // E_OUTOFMEMORY, or the failure of the reader or the device.
    host::HResult CreateSound(MSound** ppSound, host::File* hmmio, uint32_t dwCreationFlags,
                              const host::Guid& guid3DAlgorithm, uint32_t dwNumBuffers);

    // The device, for the music; nullptr before Init.
    host::AudioDevice* GetDirectSound() const { return pDS; }

private:
    MSoundManager() = default;
    ~MSoundManager();
    MSoundManager(const MSoundManager&) = delete;
    MSoundManager& operator=(const MSoundManager&) = delete;

    static MSoundManager* pInstance;
    host::AudioDevice* pDS = nullptr;
};
