#pragma once
// Small WAVE and MIDI images built in code, a headless host per test, and
// level measures of mixed samples. Header only: the suites that use it
// link the host already.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/audio.h"
#include "host/host.h"
#include "host/host_test.h"
#include "support/ContainerBuilder.h"  // Le32
#include "support/TestEnv.h"

namespace vqtest {

inline std::string Le16(uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
inline std::string Be16(uint16_t v) { return {char(v >> 8), char(v & 0xFF)}; }
inline std::string Be32(uint32_t v) { return Be16(uint16_t(v >> 16)) + Be16(uint16_t(v)); }

// A RIFF chunk: identifier, little-endian size, payload, pad byte.
inline std::string RiffChunk(const std::string& id, const std::string& payload)
{
    std::string out = id + Le32(uint32_t(payload.size())) + payload;
    if (payload.size() & 1)
        out += '\0';
    return out;
}

// The 16 bytes of a "fmt " payload; align 0 means channels x bits / 8.
inline std::string FmtPayload(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t align = 0)
{
    if (align == 0)
        align = uint16_t(channels * bits / 8);
    return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

// "RIFF" "WAVE" with a 16-byte PCM "fmt " and the given "data".
inline std::string PcmWave(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data)
{
    return RiffChunk("RIFF", "WAVE" + RiffChunk("fmt ", FmtPayload(1, channels, rate, bits)) +
                                 RiffChunk("data", data));
}

// n 16-bit frames of one constant value per channel.
inline std::string Pcm16(int frames, int16_t left, int16_t right, int channels)
{
    std::string out;
    for (int i = 0; i < frames; ++i) {
        out += Le16(uint16_t(left));
        if (channels == 2)
            out += Le16(uint16_t(right));
    }
    return out;
}

// MIDI data with the given header fields; each track gets its "MTrk".
inline std::string MidiFile(uint16_t format, uint16_t division, const std::vector<std::string>& tracks)
{
    std::string out = "MThd" + Be32(6) + Be16(format) + Be16(uint16_t(tracks.size())) + Be16(division);
    for (const std::string& t : tracks)
        out += "MTrk" + Be32(uint32_t(t.size())) + t;
    return out;
}

// The events of a track holding a piano chord for `beats` quarters.
inline std::string ChordTrack(int beats)
{
    std::string track("\x00\xC0\x00", 3);  // piano
    for (char note : {60, 64, 67})
        track += std::string{'\x00', '\x90', note, '\x64'};
    // Delta times below 128 ticks take one byte; repeat the channel volume
    // once a quarter to hold the notes.
    for (int i = 0; i < beats; ++i)
        track += std::string("\x60\xB0\x07\x64", 4);
    for (char note : {60, 64, 67})
        track += std::string{'\x00', '\x80', note, '\x00'};
    return track + std::string("\x00\xFF\x2F\x00", 4);
}

// A format-0 file (96 ticks per quarter, 120 beats per minute).
inline std::string MidiChord(int beats) { return MidiFile(0, 96, {ChordTrack(beats)}); }

// Event bytes written as numbers.
inline std::string MidiBytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += char(v);
    return out;
}

// A file whose one track holds only its end marker: no time passes in it.
inline std::string MidiOfNoTicks() { return MidiFile(0, 96, {MidiBytes({0x00, 0xFF, 0x2F, 0x00})}); }

// A headless host for one test; sound and music start lazily in it.
class HeadlessHost : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host::init(HeadlessConfig()));
    }
    void TearDown() override { host::shutdown(); }

    // Mixes frames of stereo output.
    static std::vector<int16_t> Render(int frames)
    {
        std::vector<int16_t> out(size_t(frames) * 2);
        host::test::render_audio(out.data(), frames);
        return out;
    }

    // The left channel of rendered stereo frames.
    static std::vector<int> Left(int frames)
    {
        std::vector<int16_t> out = Render(frames);
        std::vector<int> left;
        for (int i = 0; i < frames; ++i)
            left.push_back(out[2 * i]);
        return left;
    }

    // The values 10, 20, 30, ... of a ramp's samples from index from on.
    static std::vector<int> RampValues(int from, int count)
    {
        std::vector<int> v;
        for (int i = from; i < from + count; ++i)
            v.push_back(10 * (i + 1));
        return v;
    }
};

inline int Peak(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

inline double Rms(const std::vector<int16_t>& samples)
{
    double sum = 0;
    for (int16_t s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

}  // namespace vqtest
