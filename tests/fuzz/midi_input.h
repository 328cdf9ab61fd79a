#pragma once
// One input for the MIDI loader, as the screen hands it over: a file
// positioned at a 'midi' chunk's payload, which runs to the file's end.
// Shared by the fuzz target and the replay of its corpus in the normal test
// run. Needs a headless host; the music manager plays what it loads only
// when music was started (a soundfont is installed).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/audio.h"
#include "host/host_test.h"
#include "host/music.h"
#include "win32/MFileMMIO.h"
#include "win32/MMusicManager.h"
#include "win32/MMusicSegment.h"

namespace vqfuzz {

// Music the check accepts keeps playing while it loops: the synthesizer
// reads all of it and time passes in it.
inline void PlayLooping(MMusicSegment& segment)
{
    int16_t out[2 * 256];
    if (host::Failed(segment.SetRepeats(-1)) || host::Failed(segment.Play(host::DMUS_SEGF_BEAT)))
        std::abort();
    host::test::render_audio(out, 256);
    if (!segment.IsPlaying())
        std::abort();
    segment.Stop(0);
}

// Checks the bytes as music, loads them through the music manager and plays
// what it makes; returns the result of the check.
inline host::HResult RunMidiInput(const uint8_t* data, size_t size)
{
    host::MusicPiece* piece = nullptr;
    const host::HResult checked = host::music_make_piece(data, size, &piece);
    host::music_free(piece);

    static const int fd = memfd_create("midi-input", 0);
    const std::string framed = "head" + std::string(reinterpret_cast<const char*>(data), size);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, framed.data(), framed.size(), 0) != ssize_t(framed.size()))
        std::abort();
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    MFileMMIO file;
    if (file.Open(path.data(), BFILE_READ, BFILE_LITTLE_ENDIAN) != MRES_OK || file.Seek(4, 0) != 4)
        std::abort();
    // The manager pads the data with zeros to a multiple of 8 bytes, so it
    // may accept a cut piece that the check refused.
    MMusicSegment* segment = nullptr;
    MMusicManager::GetInstance()->LoadSegment(&segment, &file, 1, 1);
    if (segment)
        PlayLooping(*segment);
    delete segment;
    return checked;
}

}  // namespace vqfuzz
