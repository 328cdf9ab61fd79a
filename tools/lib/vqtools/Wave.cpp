/*
 * Builds a mono or interleaved multi-channel WAVE file in memory: the input is checked first, then
 * a 44-byte header is appended, then the samples.
 */
#include "vqtools/Wave.h"

#include <stdexcept>

namespace vqtools {

Bytes EncodeWave(std::span<const std::int16_t> samples, std::uint32_t sampleRate, std::uint16_t channels)
{
    if (samples.empty() || channels == 0 || sampleRate == 0 || samples.size() % channels != 0)
        throw std::invalid_argument("WAVE needs whole frames of samples, channels and a rate");
    const std::uint64_t dataSize = samples.size() * 2ull;  // 16-bit samples: always even
    // The RIFF size field holds 36 + dataSize, the header less its first 8 bytes, and must fit in
    // 32 bits.
    if (dataSize > 0xFFFFFFFFull - 36)
        throw std::length_error("WAVE data too large");
    // Bytes per frame: stereo gives 4, so 44100 Hz means 176400 bytes per second.
    const std::uint32_t blockAlign = channels * 2u;

    Bytes out;
    out.reserve(44 + dataSize);
    PutText(out, "RIFF");
    PutU32(out, static_cast<std::uint32_t>(36 + dataSize));
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, channels);
    PutU32(out, sampleRate);
    PutU32(out, sampleRate * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, 16);
    PutText(out, "data");
    PutU32(out, static_cast<std::uint32_t>(dataSize));
    for (std::int16_t s : samples)
        PutU16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace vqtools
