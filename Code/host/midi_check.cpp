#include "host/midi_check.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace host::detail {
namespace {

constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kEndOfTrack = 0x2F;
constexpr uint8_t kTempo = 0x51;

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// What the tracks read so far hold.
struct Summary {
    bool playable = false;  // a channel event
    uint64_t duration = 0;  // ticks to the last channel event or end of track
};

// A cursor over one track's bytes.
class Reader {
public:
    Reader(const uint8_t* at, const uint8_t* end) : at_(at), end_(end) {}
    bool done() const { return at_ == end_; }
    bool peek(uint8_t& out) const
    {
        if (done())
            return false;
        out = *at_;
        return true;
    }
    bool byte(uint8_t& out)
    {
        if (!peek(out))
            return false;
        ++at_;
        return true;
    }
    // A variable-length quantity of at most four bytes, as the player reads it.
    bool number(uint32_t& out)
    {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!byte(b))
                return false;
            out = out << 7 | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    const uint8_t* take(uint32_t n)
    {
        if (size_t(end_ - at_) < n)
            return nullptr;
        const uint8_t* start = at_;
        at_ += n;
        return start;
    }

private:
    const uint8_t* at_;
    const uint8_t* end_;
};

// The length the player demands of a meta event's data; -1 for any.
long meta_length(uint8_t type)
{
    switch (type) {
    case kEndOfTrack: return 0;
    case kTempo: return 3;
    case 0x54: return 5;  // SMPTE offset
    case 0x58: return 4;  // time signature
    case 0x59: return 2;  // key signature
    default: return -1;
    }
}

// A meta event after its status byte; sets type. A tempo of zero would
// stop time.
bool read_meta(Reader& r, uint8_t& type)
{
    uint32_t length;
    const uint8_t* data;
    if (!r.byte(type) || !r.number(length) || !(data = r.take(length)))
        return false;
    const long wanted = meta_length(type);
    if (wanted >= 0 && long(length) != wanted)
        return false;
    return type != kTempo || (data[0] | data[1] | data[2]) != 0;
}

// The data bytes of a channel event: one for program change and channel
// pressure, two for the others, each below 0x80.
bool read_channel_data(Reader& r, uint8_t status)
{
    const int kind = status & 0xF0;
    const int count = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
    for (int i = 0; i < count; ++i) {
        uint8_t b;
        if (!r.byte(b) || (b & 0x80))
            return false;
    }
    return true;
}

// One track's events up to its end marker or its last byte; an event may
// not run past the track. Running status continues channel events only.
bool read_track(Reader r, Summary& summary)
{
    uint64_t tick = 0;
    uint8_t running = 0;
    while (!r.done()) {
        uint32_t delta;
        uint8_t status;
        if (!r.number(delta) || (tick += delta) > uint64_t(INT_MAX) || !r.peek(status))
            return false;
        if (status & 0x80)
            r.take(1);
        else if (running)
            status = running;
        else
            return false;
        if (status == kMeta) {
            uint8_t type;
            running = 0;
            if (!read_meta(r, type))
                return false;
            if (type == kEndOfTrack) {
                summary.duration = std::max(summary.duration, tick);
                return true;
            }
        } else if (status == kSysEx) {
            uint32_t length;
            running = 0;
            if (!r.number(length) || !r.take(length))
                return false;
        } else if (status > kSysEx) {
            return false;  // the player reads no other system message
        } else {
            running = status;
            if (!read_channel_data(r, status))
                return false;
            summary.playable = true;
            summary.duration = std::max(summary.duration, tick);
        }
    }
    return true;
}

// The six-byte "MThd" of format 0 (one track), 1 or 2 with metrical timing
// (the synthesizer plays no SMPTE timing); sets the track count.
bool read_header(const uint8_t* d, size_t n, unsigned& tracks)
{
    if (n < 14 || n > size_t(INT_MAX) || std::memcmp(d, "MThd", 4) != 0 || be32(d + 4) != 6)
        return false;
    const uint16_t format = be16(d + 8), division = be16(d + 12);
    tracks = be16(d + 10);
    if (format > 2 || tracks == 0 || tracks > kMaxMidiTracks || (format == 0 && tracks != 1))
        return false;
    return division != 0 && !(division & 0x8000);
}

}  // namespace

// A format 0, 1 or 2 file with metrical timing and at most kMaxMidiTracks
// tracks, each whole in the data, whose events all read as the player reads
// them; a channel event plays, and one of them or an end of track falls
// after tick 0: a piece of no duration would loop without advancing.
bool is_playable_midi(const uint8_t* d, size_t n)
{
    unsigned tracks;
    if (!read_header(d, n, tracks))
        return false;
    // The tracks follow the header one after the other: the player reads
    // no other chunk between them (what follows the last is not read).
    Summary summary;
    size_t at = 14;
    for (unsigned i = 0; i < tracks; ++i) {
        if (n - at < 8 || std::memcmp(d + at, "MTrk", 4) != 0)
            return false;
        const uint32_t length = be32(d + at + 4);
        if (length > n - at - 8 || !read_track(Reader(d + at + 8, d + at + 8 + length), summary))
            return false;
        at += 8 + size_t(length);
    }
    return summary.playable && summary.duration > 0;
}

}  // namespace host::detail
