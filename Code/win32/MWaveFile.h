#pragma once
// Reads a RIFF WAVE form from an open file handle: its "fmt " record and
// the samples of its "data" chunk. The handle stays the caller's and must
// stay open while the reader is used. The form must end by the handle's
// read end (host::file_set_read_end), so the data does too.
#include <cstdint>
#include <memory>
#include <vector>

#include "host/audio.h"
#include "host/file.h"

enum : uint32_t { WAVEFILE_READ = 1, WAVEFILE_WRITE = 2 };

class MWaveFile {
public:
    MWaveFile() = default;
    ~MWaveFile();
    MWaveFile(const MWaveFile&) = delete;
    MWaveFile& operator=(const MWaveFile&) = delete;

    // Reads the header of the form at the handle's position and finds the
    // data (the format is for writing, which this reader does not do).
    // S_OK; E_FAIL for a missing, misplaced or cut part, a data chunk above
    // 64 MiB or another mode than WAVEFILE_READ; DSERR_BADFORMAT for a
    // channel count, rate, bit depth or block alignment of 0.
    host::HResult Open(host::File* hmmio, const host::WaveFormat* pwfxWrite, uint32_t dwFlags);
    // Bytes of sample data.
    uint32_t GetSize() const { return dwSize; }
    // Back to the first data byte. S_OK or E_FAIL.
    host::HResult Reset();
    // Reads up to dwSizeToRead bytes, never past the data chunk; the count
    // goes to *pdwSizeRead. S_OK, E_INVALIDARG, E_FAIL on a short read.
    host::HResult Read(uint8_t* pBuffer, uint32_t dwSizeToRead, uint32_t* pdwSizeRead);
    // Forgets the handle (which is never the reader's to close). S_OK.
    host::HResult Close();

    // The format read by Open; nullptr before.
    const host::WaveFormat* GetFormat() const { return pwfx.get(); }
    // The extra format bytes of a format other than PCM.
    const std::vector<uint8_t>& GetExtraBytes() const { return rgbExtra; }

private:
    host::HResult ReadHeader();
    host::HResult ReadExtraBytes(const host::Chunk& fmt, host::WaveFormat& format);

    std::unique_ptr<host::WaveFormat> pwfx;
    std::vector<uint8_t> rgbExtra;
    host::File* hmmio = nullptr;
    host::Chunk ck;      // "data"; its size counts the bytes not read yet
    host::Chunk ckRiff;  // the "RIFF" "WAVE" form
    uint32_t dwSize = 0;
    uint32_t dwFlags = 0;
};
