#pragma once
// One input for the WAVE reader, as the screen hands it over: the file
// positioned at a 'wave' chunk's payload and read no further than its end,
// followed by the next chunk. Shared by the fuzz target and the tests that
// replay its corpus. Needs a headless host with the sound manager initialised.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "host/audio.h"
#include "host/file.h"
#include "host/host_test.h"
#include "win32/MSound.h"
#include "win32/MSoundManager.h"

namespace vqfuzz {

// Makes the sound (two buffers), plays it a little and frees it; returns
// the result of making it.
inline host::HResult RunWaveInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("wave-input", 0);
    const uint32_t n = uint32_t(size);
    const char length[4] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    const std::string framed = "evaw" + std::string(length, 4) + std::string(reinterpret_cast<const char*>(data), size) +
                               std::string(size & 1, '\0') + std::string("NEXT\4\0\0\0next", 12);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, framed.data(), framed.size(), 0) != ssize_t(framed.size()))
        return host::E_FAIL;
    host::File* file = host::file_open(("/proc/self/fd/" + std::to_string(fd)).c_str(), host::FileMode::Read);
    if (!file || host::file_seek(file, 8, 0) != 8) {
        host::file_close(file);
        return host::E_FAIL;
    }
    host::file_set_read_end(file, 8 + long(size));
    MSound* sound = nullptr;
    const host::HResult hr =
        MSoundManager::GetInstance()->CreateSound(&sound, file, host::DSBCAPS_CTRLVOLUME, host::GUID_NULL, 2);
    if (host::Succeeded(hr)) {
        int16_t out[2 * 256];
        sound->Play(0);
        sound->Play(1);
        sound->SetVolume(0.5f);
        host::test::render_audio(out, 256);
        delete sound;
    }
    host::file_close(file);
    return hr;
}

}  // namespace vqfuzz
