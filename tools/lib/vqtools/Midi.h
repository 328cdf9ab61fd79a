#pragma once
// Standard MIDI File writer.
#include "vqtools/Bytes.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vqtools {

// One track of timed events; ticks are absolute and may be added in any
// order. At one tick, note-offs come first and note-ons last, so a note
// struck again right where it ends sounds again.
class MidiTrack {
public:
    void NoteOn(std::uint32_t tick, int channel, int note, int velocity);
    void NoteOff(std::uint32_t tick, int channel, int note);
    void ProgramChange(std::uint32_t tick, int channel, int program);
    void ControlChange(std::uint32_t tick, int channel, int controller, int value);
    void Tempo(std::uint32_t tick, std::uint32_t microsecondsPerQuarter);
    void TimeSignature(std::uint32_t tick, int numerator, int denominatorPowerOfTwo);
    void Text(std::uint32_t tick, int metaType, std::string_view text);  // 1 text, 3 track name
    // The end-of-track event falls at this tick, or at the last event if later.
    void SetEnd(std::uint32_t tick) { nEndTick = tick; }

    // The track chunk: "MTrk", size, delta-timed events, end of track.
    Bytes Encode() const;

private:
    struct Event {
        std::uint32_t tick;
        int order;  // 0 note-off, 1 other, 2 note-on
        Bytes data;
    };
    void Add(std::uint32_t tick, int order, Bytes data);

    std::vector<Event> events;
    std::uint32_t nEndTick = 0;
};

// A whole file: format 0 for one track, else format 1, with the given ticks
// per quarter note. With evenLength an odd total gains a one-character text
// event in the first track, so the file never needs a pad byte in its chunk.
// Throws std::invalid_argument without tracks or with more than 65535.
Bytes EncodeMidi(std::vector<MidiTrack> tracks, std::uint16_t ticksPerQuarter, bool evenLength = true);

}  // namespace vqtools
