#pragma once
// Little-endian byte building for the file writers.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vqtools {

using Bytes = std::vector<std::uint8_t>;

inline void PutU8(Bytes& out, std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v)); }

inline void PutU16(Bytes& out, std::uint32_t v)
{
    PutU8(out, v);
    PutU8(out, v >> 8);
}

inline void PutU32(Bytes& out, std::uint32_t v)
{
    PutU16(out, v);
    PutU16(out, v >> 16);
}

// Big-endian forms, for the MIDI file and the icons' RGBA bytes.
inline void PutU16BE(Bytes& out, std::uint32_t v)
{
    PutU8(out, v >> 8);
    PutU8(out, v);
}

inline void PutU32BE(Bytes& out, std::uint32_t v)
{
    PutU16BE(out, v >> 16);
    PutU16BE(out, v);
}

inline void PutText(Bytes& out, std::string_view text)
{
    for (char c : text)
        out.push_back(static_cast<std::uint8_t>(c));
}

inline void PutBytes(Bytes& out, std::span<const std::uint8_t> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace vqtools
