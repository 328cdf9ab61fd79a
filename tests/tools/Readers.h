/*
 * Turns byte spans into plain structs that tests can compare field by field. The integer and tag
 * helpers check bounds before they index, and the Targa, WAVE and MIDI decoders build on them,
 * adding their own checks where they index directly. No state is shared, so the functions can be
 * called in any order. They differ in strictness about what follows: MIDI must fill its span
 * exactly, while Targa ignores bytes after the last pixel and WAVE ignores those after the RIFF
 * form.
 */
#pragma once
// Small readers of the container, Targa, WAVE and MIDI formats, written
// from the file layouts alone, so the tests check the writers against an
// independent reading. They throw std::runtime_error on malformed input.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace vqtest {

using Bytes = std::vector<std::uint8_t>;

// Little-endian: the bytes F0 FF give 0xFFF0. The result is unsigned, so callers cast it to
// int16_t where the field is signed.
inline std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at)
{
    if (at + 2 > b.size())
        throw std::runtime_error("read past the end");
    return b[at] | b[at + 1] << 8;
}

inline std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

inline std::uint32_t U32BE(std::span<const std::uint8_t> b, std::size_t at)
{
    if (at + 4 > b.size())
        throw std::runtime_error("read past the end");
    // The top byte is widened before the shift because it would otherwise be a signed int, and a
    // value of 0x80 or more would reach its sign bit.
    return static_cast<std::uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// The four bytes at a position as text, in disk order.
inline std::string Tag(std::span<const std::uint8_t> b, std::size_t at)
{
    if (at + 4 > b.size())
        throw std::runtime_error("read past the end");
    return std::string(b.begin() + at, b.begin() + at + 4);
}

// One chunk header as the engine's reader takes it: code, size, payload,
// and the end rounded up to even (pad included).
struct Chunk {
    std::uint32_t code = 0;
    std::uint32_t size = 0;
    // Both offsets count from the start of the span given to ReadChunk, so Payload needs that same
    // span. It returns a view, without the pad byte, that lives only as long as the bytes do.
    std::size_t data = 0;
    std::size_t end = 0;
    std::span<const std::uint8_t> Payload(std::span<const std::uint8_t> file) const { return file.subspan(data, size); }
};

// Here limit is the offset where the parent ends. A chunk at 0 with size 5 has its data at 8 and
// its end at 14, pad included, so an odd chunk whose pad byte is missing is refused.
inline Chunk ReadChunk(std::span<const std::uint8_t> b, std::size_t at, std::size_t limit)
{
    Chunk c;
    c.code = U32(b, at);
    c.size = U32(b, at + 4);
    c.data = at + 8;
    c.end = c.data + c.size + (c.size & 1);
    if (c.end > limit || c.end > b.size())
        throw std::runtime_error("chunk runs past its parent");
    return c;
}

struct Targa {
    int type = 0, bits = 0, descriptor = 0;
    int width = 0, height = 0, originX = 0, originY = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBBAA, row 0 on top
};

// Decodes types 2 and 10 at 24 or 32 bits from b, the bytes the decoder
// may read (a run-length image takes the rest of its chunk).
inline Targa DecodeTarga(std::span<const std::uint8_t> b)
{
    Targa t;
    if (b.size() < 18)
        throw std::runtime_error("Targa header cut short");
    t.type = b[2];
    // The cast restores the sign: 0xFFF0 becomes -16.
    t.originX = static_cast<std::int16_t>(U16(b, 8));
    t.originY = static_cast<std::int16_t>(U16(b, 10));
    t.width = static_cast<int>(U16(b, 12));
    t.height = static_cast<int>(U16(b, 14));
    t.bits = b[16];
    t.descriptor = b[17];
    if ((t.type != 2 && t.type != 10) || (t.bits != 24 && t.bits != 32))
        throw std::runtime_error("not a true-colour Targa");
    const std::size_t bpp = t.bits / 8;
    // Skips the image ID and the colour map; when both are empty the pixels start at 18.
    std::size_t at = 18 + b[0] + U16(b, 5) * 4u;
    // Reads one pixel at the current offset and moves past it. The file order is B, G, R, A, so 0A
    // 0A C8 FF becomes 0xC80A0AFF; 24-bit pixels count as opaque.
    auto pixel = [&]() {
        if (at + bpp > b.size())
            throw std::runtime_error("Targa pixels cut short");
        const std::uint32_t a = bpp == 4 ? b[at + 3] : 0xFF;
        const std::uint32_t p = static_cast<std::uint32_t>(b[at + 2]) << 24 | b[at + 1] << 16 | b[at] << 8 | a;
        at += bpp;
        return p;
    };
    const std::size_t count = static_cast<std::size_t>(t.width) * t.height;
    std::vector<std::uint32_t> stored;
    while (stored.size() < count) {
        if (t.type == 2) {
            stored.push_back(pixel());
            continue;
        }
        if (at >= b.size())
            throw std::runtime_error("Targa packets cut short");
        const int header = b[at++];
        // The low seven bits hold the length minus one: 0x83 repeats the next pixel 4 times, and
        // 0x03 is followed by 4 separate pixels.
        const std::size_t n = (header & 0x7F) + 1u;
        if (header & 0x80) {
            const std::uint32_t p = pixel();
            // Packets may cross row ends, because rows are split only afterwards. The second
            // condition cuts a last packet that is longer than the image instead of failing.
            for (std::size_t i = 0; i < n && stored.size() < count; ++i)
                stored.push_back(p);
        } else {
            for (std::size_t i = 0; i < n && stored.size() < count; ++i)
                stored.push_back(pixel());
        }
    }
    const bool topDown = t.descriptor & 0x20;
    t.pixels.resize(count);
    // Puts row 0 on top whatever the file order: in a bottom-up file of 100 rows, stored row 0
    // goes to row 99.
    for (int row = 0; row < t.height; ++row)
        for (int col = 0; col < t.width; ++col)
            t.pixels[static_cast<std::size_t>(topDown ? row : t.height - 1 - row) * t.width + col] =
                stored[static_cast<std::size_t>(row) * t.width + col];
    return t;
}

struct Wave {
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0, byteRate = 0;
    int blockAlign = 0;
    std::size_t dataSize = 0;
};

// Finds "fmt " and "data" below the RIFF form in any order.
inline Wave DecodeWave(std::span<const std::uint8_t> b)
{
    if (Tag(b, 0) != "RIFF" || Tag(b, 8) != "WAVE")
        throw std::runtime_error("not a RIFF WAVE form");
    // The RIFF size leaves out the tag and the size field itself, so a 54-byte file stores 46.
    const std::size_t end = 8 + U32(b, 4);
    if (end > b.size())
        throw std::runtime_error("RIFF form runs past its chunk");
    Wave w;
    bool haveFormat = false, haveData = false;
    for (std::size_t at = 12; at + 8 <= end;) {
        const std::string id = Tag(b, at);
        const std::uint32_t size = U32(b, at + 4);
        if (at + 8 + size > end)
            throw std::runtime_error("WAVE sub-chunk runs past the form");
        if (id == "fmt ") {
            if (size < 16)
                throw std::runtime_error("fmt chunk shorter than 16 bytes");
            w.format = static_cast<int>(U16(b, at + 8));
            w.channels = static_cast<int>(U16(b, at + 10));
            w.rate = U32(b, at + 12);
            w.byteRate = U32(b, at + 16);
            w.blockAlign = static_cast<int>(U16(b, at + 20));
            w.bits = static_cast<int>(U16(b, at + 22));
            haveFormat = true;
        } else if (id == "data") {
            w.dataSize = size;
            haveData = true;
        }
        // Sub-chunks start on even offsets, but the pad isn't part of the size. If the last one
        // lacks its pad, this steps one past the end and the loop simply stops.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat || !haveData)
        throw std::runtime_error("WAVE without fmt or data");
    return w;
}

struct MidiEvent {
    // Absolute, summed from the deltas since the start of the track.
    std::uint32_t tick;
    // The status is present even where the file left it out through running status. Length bytes
    // of meta and system exclusive events are not kept.
    std::vector<std::uint8_t> bytes;  // status first; meta events start with 0xFF
};

struct Midi {
    int format = 0, division = 0;
    std::vector<std::vector<MidiEvent>> tracks;
};

// Reads seven bits per byte, highest first, until a byte has its top bit clear, and leaves the
// offset just after the number. For example 8C 96 60 gives 12 * 16384 + 22 * 128 + 96 = 199520.
inline std::uint32_t VarLen(std::span<const std::uint8_t> b, std::size_t& at, std::size_t end)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= end)
            throw std::runtime_error("variable length number cut short");
        const std::uint8_t byte = b[at++];
        v = v << 7 | (byte & 0x7F);
        if (!(byte & 0x80))
            return v;
    }
    throw std::runtime_error("variable length number longer than 4 bytes");
}

// Parses every track with running status; each track must end with an
// end-of-track meta event exactly at its chunk's end.
inline Midi DecodeMidi(std::span<const std::uint8_t> b)
{
    if (b.size() < 14 || Tag(b, 0) != "MThd" || U32BE(b, 4) != 6)
        throw std::runtime_error("no MIDI header");
    Midi m;
    m.format = static_cast<int>(b[8] << 8 | b[9]);
    const int count = b[10] << 8 | b[11];
    m.division = b[12] << 8 | b[13];
    std::size_t at = 14;
    for (int t = 0; t < count; ++t) {
        if (Tag(b, at) != "MTrk")
            throw std::runtime_error("track chunk missing");
        const std::size_t end = at + 8 + U32BE(b, at + 4);
        if (end > b.size())
            throw std::runtime_error("track runs past the file");
        at += 8;
        std::vector<MidiEvent> events;
        std::uint32_t tick = 0;
        // Reset for each track, so running status can't carry over from the track before.
        std::uint8_t status = 0;
        bool ended = false;
        while (at < end) {
            if (ended)
                throw std::runtime_error("events after the end of track");
            tick += VarLen(b, at, end);
            MidiEvent e{tick, {}};
            if (at >= end)
                throw std::runtime_error("event cut short");
            // A byte without the top bit is already data: it stays unread and the previous status
            // applies again.
            if (b[at] & 0x80)
                status = b[at++];
            if (!(status & 0x80))
                throw std::runtime_error("data byte without a status");
            e.bytes.push_back(status);
            std::size_t length = 0;
            if (status == 0xFF) {
                if (at >= end)
                    throw std::runtime_error("meta event cut short");
                e.bytes.push_back(b[at++]);
                length = VarLen(b, at, end);
                // Any byte left in the track after this makes the next pass of the loop throw.
                ended = e.bytes[1] == 0x2F;
            } else if (status == 0xF0 || status == 0xF7) {
                length = VarLen(b, at, end);
            } else {
                // Program change and channel pressure carry one data byte, other channel messages
                // two.
                length = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            }
            if (at + length > end)
                throw std::runtime_error("event data cut short");
            e.bytes.insert(e.bytes.end(), b.begin() + at, b.begin() + at + length);
            at += length;
            events.push_back(e);
        }
        if (!ended)
            throw std::runtime_error("track without an end");
        m.tracks.push_back(std::move(events));
    }
    // Tracks have to fill the file exactly, so a pad byte after the last one is an error.
    if (at != b.size())
        throw std::runtime_error("bytes after the last track");
    return m;
}

}  // namespace vqtest
