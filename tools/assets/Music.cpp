/*
 * Compiles a text note file into MIDI bytes. ReadPiece parses the whole file first, keeping each
 * track's notes as tokens with their line numbers; ComposeMidi then works out the bar length and
 * has RenderTrack turn each track into events, expanding repeats with Expand and reading notes
 * with Pitch and Length. Time is counted in ticks from the start of the track. The line variable
 * in ComposeMidi is passed down by reference and updated as work proceeds, so that its single
 * catch can report a line with the message.
 */
#include "Music.h"

#include "Params.h"
#include "vqtools/Midi.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vqassets {

namespace {

// Divides evenly by every accepted length, even dotted: a 32nd is 480 * 4 / 32 = 60 ticks and a
// dotted one 90.
constexpr int kTicksPerQuarter = 480;

// Tokens keep their source line because notes are rendered after the file has been read, when the
// reader's line count no longer points at them.
struct Token {
    std::string text;
    int line;
};

struct TrackNotes {
    std::string name;
    int program = 0, channel = 0, volume = 100, pan = 64, reverb = 40, chorus = 0;
    double legato = 0.92;
    std::vector<Token> tokens;
};

struct Piece {
    int tempo = 120, beats = 4, beatUnit = 4;
    std::vector<TrackNotes> tracks;
};

struct Fault : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Returns the MIDI note number. For "bb4", b gives 11, the flat makes it 10, and octave 4 adds 60,
// so the result is 70. Drum names work whatever the channel, since the channel is not known here.
int Pitch(const std::string& name)
{
    static const std::map<std::string, int> drums = {
        {"kick", 36}, {"rim", 37},  {"snare", 38}, {"clap", 39},  {"hat", 42},  {"pedal", 44}, {"ohat", 46},
        {"tom1", 50}, {"tom2", 47}, {"tom3", 43},  {"crash", 49}, {"ride", 51}, {"shaker", 70}};
    // Drum names are looked up first, because several, such as clap and crash, begin with a note
    // letter.
    if (auto it = drums.find(name); it != drums.end())
        return it->second;
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (name.size() < 2 || name[0] < 'a' || name[0] > 'g')
        throw Fault("bad pitch '" + name + "'");
    int note = steps[name[0] - 'a'];
    std::size_t i = 1;
    if (name[i] == '#')
        ++note, ++i;
    else if (name[i] == 'b' && i + 1 < name.size())
        --note, ++i;
    const int octave = WholeNumber(name.substr(i));
    if (octave < -1 || octave > 9)
        throw Fault("pitch out of range '" + name + "'");
    note += (octave + 1) * 12;
    // A valid octave is not enough: g#9 comes to 8 + 120 = 128, and cb-1 to -1.
    if (note < 0 || note > 127)
        throw Fault("pitch out of range '" + name + "'");
    return note;
}

// Gives the length in ticks: "8" is 240 and "4." is 480 + 240 = 720.
int Length(const std::string& text)
{
    const bool dotted = !text.empty() && text.back() == '.';
    const int d = WholeNumber(dotted ? text.substr(0, text.size() - 1) : text);
    if (d != 1 && d != 2 && d != 4 && d != 8 && d != 16 && d != 32)
        throw Fault("bad length '" + text + "'");
    const int ticks = kTicksPerQuarter * 4 / d;
    return dotted ? ticks + ticks / 2 : ticks;
}

// Expands [ ... ]xN into a flat token list.
std::vector<Token> Expand(const std::vector<Token>& in, std::size_t& i, bool nested)
{
    // i is shared by all levels of the recursion. A nested call returns just after taking its
    // "]xN", so the caller finds the repeat count in in[i - 1]. Nested counts multiply: an inner
    // x2 inside an outer x3 yields six copies.
    std::vector<Token> out;
    while (i < in.size()) {
        const Token t = in[i++];
        if (t.text == "[") {
            std::vector<Token> body = Expand(in, i, true);
            if (i == 0 || in[i - 1].text.rfind("]x", 0) != 0)
                throw Fault("'[' without ']xN'");
            const int n = WholeNumber(in[i - 1].text.substr(2));
            if (n < 1 || n > 64)
                throw Fault("repeat count outside 1..64");
            for (int k = 0; k < n; ++k)
                out.insert(out.end(), body.begin(), body.end());
        } else if (t.text.rfind("]x", 0) == 0) {
            if (!nested)
                throw Fault("']xN' without '['");
            return out;
        } else {
            out.push_back(t);
        }
    }
    if (nested)
        throw Fault("'[' without ']xN'");
    return out;
}

std::uint32_t RenderTrack(const TrackNotes& notes, int barTicks, vqtools::MidiTrack& track, int& line)
{
    // Text type 3 is the track name; controllers 7, 10, 91 and 93 are volume, pan, reverb and
    // chorus. They are set at tick 0, ahead of the notes.
    track.Text(0, 3, notes.name);
    track.ControlChange(0, notes.channel, 7, notes.volume);
    track.ControlChange(0, notes.channel, 10, notes.pan);
    track.ControlChange(0, notes.channel, 91, notes.reverb);
    track.ControlChange(0, notes.channel, 93, notes.chorus);
    // Channel 9, counted from 0, is the General MIDI percussion channel, where the note number
    // picks the drum, so no instrument is selected.
    if (notes.channel != 9)
        track.ProgramChange(0, notes.channel, notes.program);

    std::size_t at = 0;
    const std::vector<Token> tokens = Expand(notes.tokens, at, false);
    std::uint32_t now = 0;
    int velocity = 90;
    for (const Token& t : tokens) {
        line = t.line;
        if (t.text == "|") {
            if (now % barTicks != 0)
                throw Fault("bar line off the bar (" + std::to_string(now % barTicks) + " ticks)");
            continue;
        }
        if (t.text.rfind("v=", 0) == 0) {
            velocity = WholeNumber(t.text.substr(2));
            continue;
        }
        const std::size_t slash = t.text.find('/');
        if (slash == std::string::npos)
            throw Fault("expected PITCH/LEN, got '" + t.text + "'");
        const int ticks = Length(t.text.substr(slash + 1));
        const std::string pitches = t.text.substr(0, slash);
        if (pitches != "r") {
            const bool drum = notes.channel == 9;
            // Drums are held for at most 120 ticks; other notes sound for their legato share, 441
            // of 480 ticks at 0.92. The minimum of 1 keeps the release after the start.
            const auto held = static_cast<std::uint32_t>(drum ? std::min(ticks, kTicksPerQuarter / 4)
                                                              : std::max(1, static_cast<int>(ticks * notes.legato)));
            std::stringstream parts(pitches);
            for (std::string p; std::getline(parts, p, '+');) {
                const int note = Pitch(p);
                track.NoteOn(now, notes.channel, note, velocity);
                track.NoteOff(now + held, notes.channel, note);
            }
        }
        // Advances once per token, so the notes of a chord start and end together, and a rest is
        // only this step.
        now += static_cast<std::uint32_t>(ticks);
    }
    if (now % barTicks != 0)
        throw Fault("track '" + notes.name + "' does not end on a bar line");
    // The end is the written length, not the last release, so closing rests count.
    track.SetEnd(now);
    return now;
}

// "#" starts a comment where it begins a word; inside a word it is a sharp.
std::string StripComment(const std::string& line)
{
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

// The tempo and meter hold for the whole piece wherever they stand, and a repeated one replaces
// the earlier. Note lines join the latest track. An unreadable file throws std::runtime_error,
// which passes by the catch in ComposeMidi, as no line is involved.
Piece ReadPiece(const std::string& path, int& line)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read music " + path);
    Piece piece;
    std::string text;
    line = 0;
    while (std::getline(in, text)) {
        ++line;
        std::istringstream words(StripComment(text));
        std::string first;
        if (!(words >> first))
            continue;
        if (first == "tempo") {
            std::string v;
            words >> v;
            piece.tempo = WholeNumber(v);
            if (piece.tempo < 20 || piece.tempo > 300)
                throw Fault("tempo outside 20..300");
        } else if (first == "meter") {
            std::string v;
            words >> v;
            const std::size_t slash = v.find('/');
            if (slash == std::string::npos)
                throw Fault("meter is N/D");
            piece.beats = WholeNumber(v.substr(0, slash));
            piece.beatUnit = WholeNumber(v.substr(slash + 1));
            if (piece.beats < 1 || piece.beats > 16 ||
                (piece.beatUnit != 2 && piece.beatUnit != 4 && piece.beatUnit != 8))
                throw Fault("unsupported meter");
        } else if (first == "track") {
            TrackNotes t;
            if (!(words >> t.name))
                throw Fault("track without a name");
            for (std::string w; words >> w;) {
                const std::size_t eq = w.find('=');
                if (eq == std::string::npos)
                    throw Fault("expected key=value, got '" + w + "'");
                const std::string key = w.substr(0, eq), value = w.substr(eq + 1);
                if (key == "legato")
                    t.legato = Decimal(value);
                else if (key == "program")
                    t.program = WholeNumber(value);
                else if (key == "channel")
                    t.channel = WholeNumber(value);
                else if (key == "volume")
                    t.volume = WholeNumber(value);
                else if (key == "pan")
                    t.pan = WholeNumber(value);
                else if (key == "reverb")
                    t.reverb = WholeNumber(value);
                else if (key == "chorus")
                    t.chorus = WholeNumber(value);
                else
                    throw Fault("unknown track key '" + key + "'");
            }
            if (t.channel < 0 || t.channel > 15)
                throw Fault("channel outside 0..15");
            if (t.legato <= 0 || t.legato > 1)
                throw Fault("legato outside 0..1");
            piece.tracks.push_back(t);
        } else {
            if (piece.tracks.empty())
                throw Fault("notes before the first track");
            piece.tracks.back().tokens.push_back({first, line});
            for (std::string w; words >> w;)
                piece.tracks.back().tokens.push_back({w, line});
        }
    }
    if (piece.tracks.empty())
        throw Fault("no track");
    return piece;
}

}  // namespace

vqtools::Bytes ComposeMidi(const std::string& path)
{
    int line = 0;
    try {
        const Piece piece = ReadPiece(path, line);
        // 3/4 and 6/8 both give 1440 ticks. The division is exact, since 1920 is a multiple of the
        // permitted units 2, 4 and 8.
        const int barTicks = kTicksPerQuarter * 4 * piece.beats / piece.beatUnit;

        std::vector<vqtools::MidiTrack> tracks(1);  // the conductor track: tempo and meter
        // MIDI tempo is microseconds per quarter note, so 120 becomes 500000. The meter's unit is
        // stored as a power of two, so 8 becomes 3.
        tracks[0].Tempo(0, static_cast<std::uint32_t>(60000000 / piece.tempo));
        tracks[0].TimeSignature(0, piece.beats, static_cast<int>(std::log2(piece.beatUnit)));
        std::uint32_t length = 0;
        for (const TrackNotes& notes : piece.tracks) {
            tracks.emplace_back();
            const std::uint32_t n = RenderTrack(notes, barTicks, tracks.back(), line);
            if (length != 0 && n != length)
                throw Fault("track '" + notes.name + "' differs in length from the first");
            length = n;
        }
        // The conductor track has no notes to give it a length, so it takes that of the others.
        tracks[0].SetEnd(length);
        return vqtools::EncodeMidi(std::move(tracks), kTicksPerQuarter, true);
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(path + ":" + std::to_string(line) + ": " + e.what());
    }
}

}  // namespace vqassets
