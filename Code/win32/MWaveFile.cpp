/*
 * Walks the chunks of a WAVE form and hands out its samples piece by piece. Open runs ReadHeader,
 * which fills ckRiff and the format, and then Reset, which uses ckRiff to find the data chunk and
 * leaves the handle at its first sample. Read counts ck.size down as it goes, so Reset is also
 * what allows a second pass. All reads share the position of the caller's handle, so moving it
 * elsewhere between calls disturbs them.
 */
#include "win32/MWaveFile.h"

#include <new>

namespace {

using host::HResult;

// Samples of one effect; anything larger is damage, not a sound.
constexpr uint32_t kMaxDataBytes = 64u << 20;
constexpr uint32_t kFmtBytes = 16;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Built byte by byte, so the host's byte order does not matter: 44 AC 00 00 gives 0xAC44, or
// 44100.
uint32_t Le32(const uint8_t* p) { return uint32_t(Le16(p)) | uint32_t(Le16(p + 2)) << 16; }

host::WaveFormat ParseFormat(const uint8_t (&raw)[kFmtBytes])
{
    host::WaveFormat f;
    f.tag = Le16(raw);
    f.channels = Le16(raw + 2);
    f.rate = Le32(raw + 4);
    f.avg_bytes = Le32(raw + 8);
    f.block_align = Le16(raw + 12);
    f.bits = Le16(raw + 14);
    return f;
}

bool ReadExactly(host::File* file, void* buffer, uint32_t n) { return host::file_read(file, buffer, long(n)) == long(n); }

}  // namespace

MWaveFile::~MWaveFile() { Close(); }

HResult MWaveFile::Open(host::File* handle, const host::WaveFormat*, uint32_t flags)
{
    hmmio = handle;
    dwFlags = flags;
    if (!hmmio || dwFlags != WAVEFILE_READ)
        return host::E_FAIL;
    // A reader can be opened again, so nothing of an earlier format may survive into this one.
    pwfx.reset();
    rgbExtra.clear();
    HResult hr = ReadHeader();
    if (host::Succeeded(hr))
        hr = Reset();
    if (host::Failed(hr)) {
        pwfx.reset();
        rgbExtra.clear();
        return hr;
    }
    // The total is kept apart because Read reduces ck.size.
    dwSize = ck.size;
    return host::S_OK;
}

HResult MWaveFile::ReadHeader()
{
    ckRiff = {};
    if (host::riff_descend(hmmio, &ckRiff, nullptr, 0) != 0 || ckRiff.id != host::fourcc('R', 'I', 'F', 'F') ||
        ckRiff.form != host::fourcc('W', 'A', 'V', 'E'))
        return host::E_FAIL;
    host::Chunk fmt;
    fmt.id = host::fourcc('f', 'm', 't', ' ');
    uint8_t raw[kFmtBytes];
    if (host::riff_descend(hmmio, &fmt, &ckRiff, host::RIFF_FINDCHUNK) != 0 || fmt.size < kFmtBytes ||
        !ReadExactly(hmmio, raw, kFmtBytes))
        return host::E_FAIL;
    host::WaveFormat format = ParseFormat(raw);
    // PCM has no use for an extra size, so any bytes after the first 16 are left unread and
    // riff_ascend passes over them.
    if (format.tag != host::WAVE_FORMAT_PCM && host::Failed(ReadExtraBytes(fmt, format)))
        return host::E_FAIL;
    if (host::riff_ascend(hmmio, &fmt) != 0)
        return host::E_FAIL;
    // Zeros would leave nothing to play and divide the mixer's positions.
    if (!format.channels || !format.rate || !format.bits || !format.block_align)
        return host::DSERR_BADFORMAT;
    pwfx.reset(new (std::nothrow) host::WaveFormat(format));
    return pwfx ? host::S_OK : host::E_OUTOFMEMORY;
}

// The extra size and its bytes must lie inside "fmt ".
HResult MWaveFile::ReadExtraBytes(const host::Chunk& fmt, host::WaveFormat& format)
{
    uint8_t word[2];
    if (fmt.size < kFmtBytes + 2 || !ReadExactly(hmmio, word, 2))
        return host::E_FAIL;
    format.extra_size = Le16(word);
    // The check above keeps this subtraction from wrapping. A chunk of 40 bytes allows up to 22
    // extra bytes, one of 18 allows none.
    if (format.extra_size > fmt.size - (kFmtBytes + 2))
        return host::E_FAIL;
    rgbExtra.resize(format.extra_size);
    return ReadExactly(hmmio, rgbExtra.data(), format.extra_size) ? host::S_OK : host::E_FAIL;
}

HResult MWaveFile::Reset()
{
    if (!hmmio)
        return host::E_FAIL;
    // The form type takes the first 4 bytes of the RIFF data, so with data_offset 8 the search
    // starts at 12, the first inner chunk. Starting there finds the data chunk even when it
    // precedes the format.
    const long first = long(ckRiff.data_offset) + 4;
    if (host::file_seek(hmmio, first, 0) != first)
        return host::E_FAIL;
    ck = {};
    ck.id = host::fourcc('d', 'a', 't', 'a');
    if (host::riff_descend(hmmio, &ck, &ckRiff, host::RIFF_FINDCHUNK) != 0 || ck.size > kMaxDataBytes)
        return host::E_FAIL;
    return host::S_OK;
}

HResult MWaveFile::Read(uint8_t* buffer, uint32_t size, uint32_t* read)
{
    if (!buffer || !read)
        return host::E_INVALIDARG;
    *read = 0;
    // With 100 bytes left, a request for 4096 reads 100; the next one asks for 0, and a caller
    // sees the end as a *read of 0.
    if (size > ck.size)
        size = ck.size;
    ck.size -= size;
    const long got = host::file_read(hmmio, buffer, long(size));
    if (got != long(size))
        return host::E_FAIL;
    *read = size;
    return host::S_OK;
}

HResult MWaveFile::Close()
{
    hmmio = nullptr;
    return host::S_OK;
}
