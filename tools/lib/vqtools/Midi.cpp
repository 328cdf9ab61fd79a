/*
 * Turns timed events into the bytes of a MIDI file. The event methods encode their message at once
 * and store it with an absolute tick and a rank. Encode later sorts the events and writes the gaps
 * between them as delta times. EncodeMidi puts a file header before the encoded tracks and may add
 * one event to make the length even.
 */
#include "vqtools/Midi.h"

#include <algorithm>
#include <stdexcept>

namespace vqtools {

namespace {

// A data byte must keep its top bit clear, because a set top bit marks a status byte.
std::uint8_t Clamp7(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 127)); }

std::uint8_t Status(int kind, int channel)
{
    if (channel < 0 || channel > 15)
        throw std::invalid_argument("MIDI channel outside 0..15");
    return static_cast<std::uint8_t>(kind | channel);
}

// Seven bits go into each byte, highest group first, and every byte but the last has its top bit
// set. 200 splits into 0x48 and 0x01 and is written as 0x81 0x48.
void PutVarLen(Bytes& out, std::uint32_t v)
{
    // Four groups of seven bits hold 28 bits, so a larger value would overrun the array.
    if (v > 0x0FFFFFFF)
        throw std::invalid_argument("MIDI delta time too large");
    std::uint8_t groups[4];
    int n = 0;
    do {
        groups[n++] = static_cast<std::uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (n-- > 0)
        PutU8(out, groups[n] | (n > 0 ? 0x80 : 0));
}

Bytes Meta(int type, std::span<const std::uint8_t> data)
{
    Bytes out{0xFF, static_cast<std::uint8_t>(type)};
    PutVarLen(out, static_cast<std::uint32_t>(data.size()));
    PutBytes(out, data);
    return out;
}

}  // namespace

void MidiTrack::Add(std::uint32_t tick, int order, Bytes data) { events.push_back({tick, order, std::move(data)}); }

void MidiTrack::NoteOn(std::uint32_t tick, int channel, int note, int velocity)
{
    // Velocity starts at 1 because a note-on with velocity 0 counts as a note-off.
    Add(tick, 2, {Status(0x90, channel), Clamp7(note), static_cast<std::uint8_t>(std::clamp(velocity, 1, 127))});
}

void MidiTrack::NoteOff(std::uint32_t tick, int channel, int note)
{
    Add(tick, 0, {Status(0x80, channel), Clamp7(note), 64});
}

void MidiTrack::ProgramChange(std::uint32_t tick, int channel, int program)
{
    Add(tick, 1, {Status(0xC0, channel), Clamp7(program)});
}

void MidiTrack::ControlChange(std::uint32_t tick, int channel, int controller, int value)
{
    Add(tick, 1, {Status(0xB0, channel), Clamp7(controller), Clamp7(value)});
}

void MidiTrack::Tempo(std::uint32_t tick, std::uint32_t microsecondsPerQuarter)
{
    if (microsecondsPerQuarter == 0 || microsecondsPerQuarter > 0xFFFFFF)
        throw std::invalid_argument("MIDI tempo outside 24 bits");
    // The tempo goes out high byte first: 500000 microseconds, 120 quarters a minute, becomes 07
    // A1 20.
    const std::uint8_t data[3] = {static_cast<std::uint8_t>(microsecondsPerQuarter >> 16),
                                  static_cast<std::uint8_t>(microsecondsPerQuarter >> 8),
                                  static_cast<std::uint8_t>(microsecondsPerQuarter)};
    Add(tick, 1, Meta(0x51, data));
}

void MidiTrack::TimeSignature(std::uint32_t tick, int numerator, int denominatorPowerOfTwo)
{
    // The denominator is given as an exponent, so 6/8 is passed as 6 and 3.
    const std::uint8_t data[4] = {Clamp7(numerator), Clamp7(denominatorPowerOfTwo), 24, 8};
    Add(tick, 1, Meta(0x58, data));
}

void MidiTrack::Text(std::uint32_t tick, int metaType, std::string_view text)
{
    if (metaType < 1 || metaType > 15)
        throw std::invalid_argument("MIDI text meta type outside 1..15");
    Add(tick, 1, Meta(metaType, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

Bytes MidiTrack::Encode() const
{
    std::vector<const Event*> sorted;
    sorted.reserve(events.size());
    for (const Event& e : events)
        sorted.push_back(&e);
    // The stable sort keeps events of equal tick and rank in the order they were added, so a
    // controller change added before a program change stays before it.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event* a, const Event* b) {
        return a->tick != b->tick ? a->tick < b->tick : a->order < b->order;
    });

    Bytes body;
    std::uint32_t now = 0;
    for (const Event* e : sorted) {
        // Sorted ticks never fall, so this unsigned difference cannot wrap.
        PutVarLen(body, e->tick - now);
        PutBytes(body, e->data);
        now = e->tick;
    }
    // An end tick before the last event gives a delta of 0, so no event is cut off.
    PutVarLen(body, std::max(now, nEndTick) - now);
    PutBytes(body, Meta(0x2F, {}));

    Bytes out;
    PutText(out, "MTrk");
    PutU32BE(out, static_cast<std::uint32_t>(body.size()));
    PutBytes(out, body);
    return out;
}

Bytes EncodeMidi(std::vector<MidiTrack> tracks, std::uint16_t ticksPerQuarter, bool evenLength)
{
    if (tracks.empty() || tracks.size() > 65535)
        throw std::invalid_argument("MIDI file needs 1..65535 tracks");
    if (ticksPerQuarter == 0 || ticksPerQuarter > 0x7FFF)
        throw std::invalid_argument("MIDI division outside 1..32767");

    // The tracks are captured by reference, so a second call encodes the event added below.
    auto encodeAll = [&]() {
        Bytes out;
        PutText(out, "MThd");
        PutU32BE(out, 6);
        PutU16BE(out, tracks.size() == 1 ? 0 : 1);
        PutU16BE(out, static_cast<std::uint32_t>(tracks.size()));
        PutU16BE(out, ticksPerQuarter);
        for (const MidiTrack& t : tracks)
            PutBytes(out, t.Encode());
        return out;
    };
    Bytes out = encodeAll();
    if (evenLength && out.size() % 2 != 0) {
        // Those bytes are a zero delta, 0xFF, the type, the length and the space. At tick 0 the
        // event shifts no other, and the caller's tracks stay unchanged because the vector is
        // passed by value.
        tracks.front().Text(0, 1, " ");  // five more bytes: the total becomes even
        out = encodeAll();
    }
    return out;
}

}  // namespace vqtools
