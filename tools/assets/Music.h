#pragma once
// Music written as a Standard MIDI File from compact note data.
//
// Note file:
//   tempo BPM                 quarter notes per minute
//   meter N/D                 bar length, checked at every "|"
//   track NAME [program=P] [channel=C] [volume=V] [pan=P] [reverb=R] [chorus=C] [legato=L]
//                             (L, 0 < L <= 1: the share of its length a note sounds)
//   then the track's notes, over as many lines as needed:
//     PITCH/LEN     c4/4, f#3/8, bb4/2. (C4 is MIDI note 60; LEN 1 2 4 8 16 32, "." adds half)
//     P+P+P/LEN     a chord
//     r/LEN         a rest
//     DRUM/LEN      on channel 9: kick snare rim hat ohat pedal crash ride clap tom1 tom2 tom3 shaker
//     v=N           velocity of the following notes
//     |             bar line: the track must be on a bar boundary
//     [ ... ]xN     repeat
// Every track must have the same length, a whole number of bars, so the
// piece loops without a gap.
#include "vqtools/Bytes.h"

#include <string>

namespace vqassets {

// Reads a note file and returns the MIDI file (even length); throws
// std::runtime_error naming the file and line on a fault.
vqtools::Bytes ComposeMidi(const std::string& path);

}  // namespace vqassets
