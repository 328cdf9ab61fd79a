#pragma once
// The check standard MIDI data passes before the synthesizer sees it; not
// for the platform classes.
#include <cstddef>
#include <cstdint>

namespace host::detail {

// The most tracks the synthesizer's player reads a file of.
constexpr unsigned kMaxMidiTracks = 127;

// True when the synthesizer's player reads all of the data, an event of it
// plays and time passes in it.
bool is_playable_midi(const uint8_t* data, size_t n);

}  // namespace host::detail
