#pragma once
// Music: standard MIDI files rendered by a General MIDI synthesizer into the
// effects mixer, so the music moves only as the mixer renders. One
// synthesizer serves every piece; it runs at the mixer's output rate at the
// time of music_init.
#include <cstddef>
#include <cstdint>

#include "host/audio.h"

namespace host {

struct MusicPiece;

// Starts the synthesizer on the device's mixer (none: the shared mixer) and
// loads the first soundfont of Config::soundfonts, or of the usual system
// paths, that loads. Reverb and chorus only on the stereo-plus-reverb path
// type; the channel count is accepted (a standard MIDI file uses 16).
// S_OK (also when already started), DSERR_NODRIVER without a soundfont,
// E_FAIL.
HResult music_init(AudioDevice* device, int channels, int path_type);
// True between a successful music_init and music_shutdown.
bool music_is_initialised();
// Copies standard MIDI data after checking its header, tracks and events
// (detail::is_playable_midi): a piece with no playable event or of no
// duration is refused too. Needs no synthesizer. S_OK, E_FAIL, E_INVALIDARG.
HResult music_make_piece(const void* smf, size_t n, MusicPiece** out);
// Plays from the beginning (a playing piece restarts). The segment flags
// are accepted and have no effect. S_OK, DSERR_UNINITIALIZED, E_FAIL.
HResult music_play(MusicPiece* piece, uint32_t seg_flags);
// Stops at once and silences every note (an effect tail may fade out).
HResult music_stop(MusicPiece* piece, uint32_t seg_flags);
// Repeats after the first pass for the next music_play; -1 is for ever.
// The player begins at most one pass per synthesizer block, and data it
// reads as lasting no ticks ends at once, so a piece never loops without
// advancing.
HResult music_set_repeats(MusicPiece* piece, int32_t repeats);
// True from music_play until the player is done: past the last event the
// synthesizer lets the voices fade and waits a short grace time.
bool music_is_playing(MusicPiece* piece);
// Master volume of all music in hundredths of a decibel (synth gain
// 0.2 x 10^(v/2000); -10000 or less is silence). S_OK or DSERR_UNINITIALIZED.
HResult music_set_master_volume(long centi_db);
// Stops and frees the piece; safe after music_shutdown.
void music_free(MusicPiece* piece);
// Stops every piece and releases the synthesizer; pieces stay valid handles.
// Each distinct error of the synthesizer is shown on stderr once after
// music_init.
void music_shutdown();

}  // namespace host
