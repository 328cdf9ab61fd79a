#pragma once
// RIFF WAVE writer for 16-bit PCM.
#include "vqtools/Bytes.h"

#include <cstdint>
#include <span>

namespace vqtools {

// A complete WAVE image: "RIFF" form "WAVE" with a 16-byte "fmt " chunk
// (PCM, 16 bits) and a "data" chunk of the interleaved samples. Throws
// std::invalid_argument for no samples, no channels, a rate of 0 or a
// sample count that is not a whole number of frames.
Bytes EncodeWave(std::span<const std::int16_t> samples, std::uint32_t sampleRate, std::uint16_t channels = 1);

}  // namespace vqtools
