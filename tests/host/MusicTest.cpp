/*
 * Checks MIDI music from raw bytes to rendered samples. The MusicData tests build small files by
 * hand and ask only whether the loader takes or refuses them, with no host running. The Music
 * tests start a headless host, an audio device and the synthesizer, in that order, then load a
 * piece, play it and pull samples; playback moves on only as samples are rendered, so elapsed time
 * is counted in samples and not by a clock. The MusicInit tests set up the same chain themselves
 * to watch initialisation succeed or fail.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "host/host_test.h"
#include "host/music.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"

namespace {

using namespace host;
using vqtest::Be16;
using vqtest::Be32;
using vqtest::ChordTrack;
using vqtest::MidiBytes;
using vqtest::MidiFile;

// Turns seconds into the count given to Render: half a second is 11025.
constexpr int kRate = 22050;

// Each event starts with its delta time. This one is delta 0, then the end-of-track meta event FF
// 2F with length 0.
const std::string kEnd = MidiBytes({0x00, 0xFF, 0x2F, 0x00});
const std::string kNoteOn = MidiBytes({0x00, 0x90, 60, 100});
// 0x60 is 96 ticks, which is one quarter note only with the division of 96 that Midi sets.
const std::string kNoteOffLater = MidiBytes({0x60, 0x80, 60, 0});  // a quarter on
const std::string kNote = kNoteOn + kNoteOffLater;

// A format-0 file of one track.
std::string Midi(const std::string& track) { return MidiFile(0, 96, {track}); }

// Runs body on a thread of its own; a body still running after `limit`
// hangs, and the test program ends with a failure instead of hanging too.
void EndsWithin(std::chrono::seconds limit, const std::function<void()>& body)
{
    std::packaged_task<void()> task(body);
    // The future has to be taken before the task is moved into the thread.
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    if (done.wait_for(limit) == std::future_status::timeout) {
        std::fprintf(stderr, "FAILED: still running after %lld s\n", static_cast<long long>(limit.count()));
        // The stuck thread cannot be joined, and destroying a joinable std::thread would call
        // std::terminate, so the process leaves at once without running destructors.
        std::_Exit(1);
    }
    worker.join();
}

TEST(MusicData, RefusesDamagedMidiBeforeTheSynthesizerSeesIt)
{
    const std::string good = vqtest::MidiChord(2);
    std::string longHeader = good;
    // Bytes 4 to 7 are the big-endian header length, normally 6; this changes the lowest byte.
    longHeader[7] = 7;
    std::string trackPastTheEnd = good;
    // The first track's length is in bytes 18 to 21, after the 14-byte header and the four letters
    // MTrk. One more in the last byte claims a byte that the file does not have.
    trackPastTheEnd[21] = char(trackPastTheEnd[21] + 1);
    // The cuts sit just inside a structure: 13 bytes is one short of the header, and 20 leaves 6
    // of the 8 bytes of a track header. A length of 0xFFFFFFF8 plus those 8 bytes is exactly 2^32,
    // so a 32-bit sum would wrap to 0 and seem to fit. In 0xE728 the top bit is set, which marks
    // SMPTE timing instead of ticks per quarter.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header cut short", good.substr(0, 13)},
        {"no MThd", "MThx" + good.substr(4)},
        {"header length 7", longHeader},
        {"format 3", MidiFile(3, 96, {ChordTrack(1)})},
        {"format 0 with two tracks", MidiFile(0, 96, {ChordTrack(1), ChordTrack(1)})},
        {"no tracks", MidiFile(1, 96, {})},
        {"division 0", MidiFile(0, 0, {ChordTrack(1)})},
        {"SMPTE timing", MidiFile(0, 0xE728, {ChordTrack(1)})},
        {"track longer than the data", trackPastTheEnd},
        {"track header cut", good.substr(0, 20)},
        {"fewer tracks than announced", MidiFile(1, 96, {ChordTrack(1), ChordTrack(1)}).substr(0, good.size())},
        {"track length near 4 GiB", good.substr(0, 18) + Be32(0xFFFFFFF8u) + good.substr(22)},
        // The player takes the next chunk for a track, whatever it is.
        {"another chunk between the tracks", "MThd" + Be32(6) + Be16(1) + Be16(2) + Be16(96) + "XFIH" + Be32(3) +
                                                 "abc" + "MTrk" + Be32(uint32_t(ChordTrack(1).size())) +
                                                 ChordTrack(1) + "MTrk" + Be32(uint32_t(ChordTrack(2).size())) +
                                                 ChordTrack(2)},
        {"more tracks than the player reads", MidiFile(1, 96, std::vector<std::string>(128, ChordTrack(1)))},
    };
    for (const auto& c : cases) {
        // Starts at null and must still be null after a refusal, so there is nothing to free on
        // that path.
        MusicPiece* piece = nullptr;
        EXPECT_EQ(E_FAIL, music_make_piece(c.bytes.data(), c.bytes.size(), &piece)) << c.what;
        EXPECT_EQ(nullptr, piece) << c.what;
    }

    // Format 1, a chunk after the last track and trailing padding are fine.
    const std::string mixed = MidiFile(1, 96, {ChordTrack(1), ChordTrack(2)}) + "XFIH" + Be32(3) + "abc" +
                              std::string(5, '\0');
    // The five zero bytes at the end of mixed are too few for another 8-byte chunk header.
    for (const std::string& ok : {good, mixed}) {
        MusicPiece* piece = nullptr;
        ASSERT_EQ(S_OK, music_make_piece(ok.data(), ok.size(), &piece));
        music_free(piece);
    }
}

// The tracks below would not play as music: the player could not read
// them, or they hold nothing to play, or no time passes in them.
TEST(MusicData, RefusesEventsThatWouldNotPlayOrAdvance)
{
    // Nine steps of 268435455 ticks come to 2415919095, beyond the signed 32-bit maximum of
    // 2147483647. Eight would give 2147483640 and still fit.
    std::string pastWhatThePlayerCounts = kNoteOn;
    for (int i = 0; i < 9; ++i)
        pastWhatThePlayerCounts += MidiBytes({0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00});  // 2^28 - 1 ticks on
    // Each track breaks one rule, mostly of the MIDI file format: a delta time has at most four
    // bytes, data bytes stay below 0x80, a meta event cancels running status, and tempo and time
    // signature carry exactly three and four bytes. The remaining bytes are kept valid, so the
    // refusal comes from the named fault.
    const struct {
        const char* what;
        std::string track;
    } cases[] = {
        {"only an end marker", kEnd},
        {"an empty track", ""},
        {"every event on tick 0", kNoteOn + MidiBytes({0x00, 0x80, 60, 0}) + kEnd},
        {"no channel event", MidiBytes({0x00, 0xFF, 0x01, 0x02, 'h', 'i', 0x60, 0xFF, 0x2F, 0x00})},
        {"a data byte before any status", MidiBytes({0x00, 0x40, 0x00}) + kNote + kEnd},
        {"running status after a meta event",
         MidiBytes({0x00, 0xFF, 0x01, 0x00, 0x00, 60, 100}) + kNoteOffLater + kEnd},
        {"a system message the player does not read", kNoteOn + MidiBytes({0x00, 0xF7, 0x01, 0x00}) + kNoteOffLater},
        {"a data byte of 0x80", MidiBytes({0x00, 0x90, 0x80, 100}) + kNoteOffLater + kEnd},
        {"an event cut by the track's end", kNote + MidiBytes({0x00, 0x90, 60})},
        {"a delta time of five bytes", kNoteOn + MidiBytes({0x81, 0x80, 0x80, 0x80, 0x00, 0x80, 60, 0}) + kEnd},
        {"an end marker with data", kNoteOn + MidiBytes({0x60, 0xFF, 0x2F, 0x01, 0x00})},
        {"a tempo of two bytes", MidiBytes({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}) + kNote + kEnd},
        {"a tempo of zero", MidiBytes({0x00, 0xFF, 0x51, 0x03, 0, 0, 0}) + kNote + kEnd},
        {"a time signature of three bytes", MidiBytes({0x00, 0xFF, 0x58, 0x03, 4, 2, 24}) + kNote + kEnd},
        {"a meta event longer than the track", kNote + MidiBytes({0x00, 0xFF, 0x01, 0x7F, 'x'})},
        {"a system exclusive longer than the track", kNote + MidiBytes({0x00, 0xF0, 0x7F, 0x01})},
        {"more ticks than the player counts", pastWhatThePlayerCounts + kNote},
    };
    for (const auto& c : cases) {
        const std::string smf = Midi(c.track);
        MusicPiece* piece = nullptr;
        EXPECT_EQ(E_FAIL, music_make_piece(smf.data(), smf.size(), &piece)) << c.what;
        EXPECT_EQ(nullptr, piece) << c.what;
    }
}

// Unusual music that the player reads whole; the check must accept it (the
// Music tests below play it).
std::vector<std::string> UnusualButPlayableMidi()
{
    // After the first note-on, the events leave out the status byte and reuse 0x90. The last two
    // have velocity 0, which ends notes 60 and 64 a quarter later.
    const std::string runningStatusSysExAndText =
        MidiBytes({0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7, 0x00, 0xFF, 0x03, 0x02, 'v', 'q'}) +
        MidiBytes({0x00, 0x90, 60, 100, 0x00, 64, 100, 0x60, 60, 0, 0x00, 64, 0}) + kEnd;
    // A program change is enough of a channel event, and the 96 ticks before the end marker are
    // enough time, although no note sounds.
    const std::string silenceToTheEndMarker = MidiBytes({0x00, 0xC0, 0x00, 0x60, 0xFF, 0x2F, 0x00});
    const std::string chunkAfterTheTracks = MidiFile(1, 96, {ChordTrack(1), kNote}) + "XFIH" + Be32(3) + "abc";
    // Midi(kNote) has no end marker and must still pass. The 127 tracks are the most accepted
    // here; the refused list has 128.
    return {Midi(runningStatusSysExAndText), Midi(kNote), Midi(silenceToTheEndMarker), chunkAfterTheTracks,
            MidiFile(1, 96, std::vector<std::string>(127, ChordTrack(1)))};
}

TEST(MusicData, AcceptsEverythingThePlayerReads)
{
    for (const std::string& smf : UnusualButPlayableMidi()) {
        MusicPiece* piece = nullptr;
        EXPECT_EQ(S_OK, music_make_piece(smf.data(), smf.size(), &piece));
        music_free(piece);
    }
}

// Gives each test a running synthesizer and one piece slot. Where no soundfont is found the tests
// skip, but any other initialisation error fails them.
class Music : public vqtest::HeadlessHost {
protected:
    void SetUp() override
    {
        HeadlessHost::SetUp();
        ASSERT_EQ(S_OK, audio_create(&device));
        const HResult hr = music_init(device, 64, DMUS_APATH_DYNAMIC_STEREO);
        if (hr == DSERR_NODRIVER)
            GTEST_SKIP() << "no General MIDI soundfont installed (timgm6mb-soundfont)";
        ASSERT_EQ(S_OK, hr);
    }
    void TearDown() override
    {
        // The piece goes first, then the device, then the host under both. This also runs after a
        // skip or a failed SetUp, when piece is still null.
        music_free(piece);
        audio_release(device);
        HeadlessHost::TearDown();
    }

    // Overwrites piece without freeing it, so a test that loads again must first free the old one.
    void Load(const std::string& smf) { ASSERT_EQ(S_OK, music_make_piece(smf.data(), smf.size(), &piece)); }

    // Renders on the calling thread and returns the samples; calling it just to let music time
    // pass is fine.
    static std::vector<int16_t> Seconds(double s) { return Render(int(s * kRate)); }

    AudioDevice* device = nullptr;
    MusicPiece* piece = nullptr;
};

TEST_F(Music, PlaysAudiblyToItsEnd)
{
    Load(vqtest::MidiChord(2));  // one second
    EXPECT_FALSE(music_is_playing(piece));
    EXPECT_LE(vqtest::Peak(Seconds(0.1)), 1);  // dither at most
    ASSERT_EQ(S_OK, music_play(piece, DMUS_SEGF_BEAT));
    EXPECT_TRUE(music_is_playing(piece));
    EXPECT_GT(vqtest::Peak(Seconds(0.5)), 1000);
    // The notes fade after the last event, then the player ends.
    Seconds(5.0);
    EXPECT_FALSE(music_is_playing(piece));
    EXPECT_LE(vqtest::Peak(Seconds(0.1)), 1);
}

TEST_F(Music, RepeatsForEverWithMinusOne)
{
    Load(vqtest::MidiChord(1));  // half a second
    ASSERT_EQ(S_OK, music_set_repeats(piece, -1));
    ASSERT_EQ(S_OK, music_play(piece, DMUS_SEGF_BEAT));
    // Two seconds are four passes of the half-second piece, so one that did not loop would be past
    // its last event.
    Seconds(2.0);
    EXPECT_TRUE(music_is_playing(piece));
    EXPECT_GT(vqtest::Peak(Seconds(0.4)), 1000);
}

TEST_F(Music, FiniteRepeatsPlayThatManyPasses)
{
    Load(vqtest::MidiChord(1));  // half a second
    // The count is of extra passes: 1 means two passes, one second in all. The window measured
    // below runs from 0.6 to 0.9 seconds, inside the second.
    ASSERT_EQ(S_OK, music_set_repeats(piece, 1));
    ASSERT_EQ(S_OK, music_play(piece, DMUS_SEGF_BEAT));
    Seconds(0.6);
    EXPECT_GT(vqtest::Peak(Seconds(0.3)), 1000);  // the second pass
    Seconds(5.0);
    EXPECT_FALSE(music_is_playing(piece));
}

TEST_F(Music, PlaysEveryPieceTheCheckAccepts)
{
    for (const std::string& smf : UnusualButPlayableMidi()) {
        Load(smf);
        ASSERT_EQ(S_OK, music_set_repeats(piece, -1));
        ASSERT_EQ(S_OK, music_play(piece, DMUS_SEGF_BEAT));
        // For a piece one quarter long, which lasts half a second, this is three passes, so
        // looping is tested as well as reading. Only the playing state is checked, because one of
        // the pieces is silent.
        Seconds(1.5);
        EXPECT_TRUE(music_is_playing(piece)) << smf.size() << " bytes";
        music_free(piece);
        // Cleared so that TearDown does not free the same piece again if a later step fails.
        piece = nullptr;
    }
}

// Data the loader refuses, handed to the player as it is: in the one it
// reads no time passes, the other it cannot read at all. Looping for ever,
// both once spun inside the mixer.
TEST_F(Music, LoopingDataThatAdvancesNoTimeEnds)
{
    for (const std::string& smf : {vqtest::MidiOfNoTicks(), Midi(MidiBytes({0x00, 0x40, 0x00}) + kEnd)}) {
        // Skips the loader's check, so the player itself has to end the loop.
        ASSERT_EQ(S_OK, test::make_unchecked_piece(smf.data(), smf.size(), &piece));
        ASSERT_EQ(S_OK, music_set_repeats(piece, -1));
        ASSERT_EQ(S_OK, music_play(piece, DMUS_SEGF_BEAT));
        // Rendering happens on another thread with ten seconds of real time for one second of
        // sound; a loop that never advances ends the program there.
        EndsWithin(std::chrono::seconds(10), [] { Seconds(1.0); });
        EXPECT_FALSE(music_is_playing(piece));
        music_free(piece);
        piece = nullptr;
    }
}

TEST_F(Music, ASynthesizerComplaintIsShownOnce)
{
    const std::string unreadable = Midi(MidiBytes({0x00, 0x40, 0x00}) + kEnd);
    ASSERT_EQ(S_OK, test::make_unchecked_piece(unreadable.data(), unreadable.size(), &piece));
    testing::internal::CaptureStderr();
    // The same piece is played three times with some rendering after each, so a complaint made on
    // every play would give three lines.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(S_OK, music_play(piece, DMUS_SEGF_BEAT));
        Seconds(0.1);
    }
    const std::string shown = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at + 1))
        ++lines;
    EXPECT_EQ(1u, lines) << shown;
}

TEST_F(Music, StopSilencesAtOnceAndPlayStartsAgain)
{
    // Four seconds of music, so the stop at 0.3 seconds lands well before the end.
    Load(vqtest::MidiChord(8));
    ASSERT_EQ(S_OK, music_play(piece, DMUS_SEGF_BEAT));
    Seconds(0.3);
    ASSERT_EQ(S_OK, music_stop(piece, 0));
    EXPECT_FALSE(music_is_playing(piece));
    // Within one synthesizer block nothing rings on: no released note, and
    // on this path no reverb tail.
    Render(64);
    EXPECT_LE(vqtest::Peak(Seconds(0.5)), 1);
    // Nothing moves while the mixer does not render, and a new play starts
    // from the top.
    ASSERT_EQ(S_OK, music_play(piece, DMUS_SEGF_SECONDARY));
    EXPECT_GT(vqtest::Peak(Seconds(0.2)), 1000);
    EXPECT_TRUE(music_is_playing(piece));
}

TEST_F(Music, MasterVolumeScalesTheLevel)
{
    Load(vqtest::MidiChord(8));
    // Sets the volume and plays anew from the top, so each level is measured over the same half
    // second of music. It returns a value, which rules out ASSERT macros inside.
    auto levelAt = [&](long centiDb) {
        EXPECT_EQ(S_OK, music_set_master_volume(centiDb));
        EXPECT_EQ(S_OK, music_play(piece, DMUS_SEGF_BEAT));
        Render(64);  // the rest of the synthesizer's block before the play
        return vqtest::Rms(Seconds(0.5));
    };
    const double full = levelAt(0);
    const double half = levelAt(-1250);
    EXPECT_GT(full, 300.0);
    EXPECT_NEAR(half / full, 0.237, 0.03);  // 10^(-1250/2000)
    // The first half second is played and dropped, then the next 0.3 is measured. At -100 dB the
    // factor is 0.00001, which takes even a full-scale 32767 down to about 0.3, below one step.
    EXPECT_LE(vqtest::Peak([&] {
                  levelAt(-10000);
                  return Seconds(0.3);
              }()),
              1);
}

TEST_F(Music, ShutdownLeavesPiecesAsSafeHandles)
{
    Load(vqtest::MidiChord(2));
    ASSERT_EQ(S_OK, music_play(piece, DMUS_SEGF_BEAT));
    // The piece outlives the synthesizer: the calls below must answer without it, and TearDown
    // still frees the piece afterwards.
    music_shutdown();
    EXPECT_FALSE(music_is_initialised());
    EXPECT_FALSE(music_is_playing(piece));
    EXPECT_EQ(DSERR_UNINITIALIZED, music_play(piece, 0));
    EXPECT_EQ(0, vqtest::Peak(Seconds(0.1)));  // not even dither: the synthesizer is gone
}

// The synthesizer renders and loads its soundfont on the caller's thread:
// no pool of idle threads (one per core) stays behind.
TEST(MusicInit, LeavesNoThreadsBehind)
{
    // Linux lists one entry per thread of this process in this folder, so the distance is the
    // thread count.
    const auto threads = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                             std::filesystem::directory_iterator{});
    };
    host::Config config = host::default_config();
    config.headless = true;
    ASSERT_TRUE(host::init(config));
    AudioDevice* device = nullptr;
    ASSERT_EQ(S_OK, audio_create(&device));
    // Counted after the audio device exists, so threads of its own do not count against the
    // synthesizer.
    const auto before = threads();
    const HResult hr = music_init(device, 64, DMUS_APATH_DYNAMIC_STEREO);
    const auto after = threads();
    // Everything is closed before the result is looked at, because there is no fixture to clean up
    // and both the skip and the assert return early.
    music_shutdown();
    audio_release(device);
    host::shutdown();
    if (hr == DSERR_NODRIVER)
        GTEST_SKIP() << "no General MIDI soundfont installed (timgm6mb-soundfont)";
    ASSERT_EQ(S_OK, hr);
    EXPECT_EQ(after, before);
}

TEST(MusicInit, FailsWithoutASoundfont)
{
    host::Config config = host::default_config();
    config.headless = true;
    // Replaces the default list, leaving one file that exists but is plain text and one path that
    // does not exist.
    config.soundfonts = {vqtest::WriteTempFile("not-a-soundfont.sf2", "plain text"), "/nonexistent/gm.sf2"};
    ASSERT_TRUE(host::init(config));
    AudioDevice* device = nullptr;
    ASSERT_EQ(S_OK, audio_create(&device));
    EXPECT_EQ(DSERR_NODRIVER, music_init(device, 64, DMUS_APATH_DYNAMIC_STEREO));
    EXPECT_FALSE(music_is_initialised());
    // A failed initialisation leaves the music calls refusing work, while the audio device stays
    // valid and is released as usual.
    EXPECT_EQ(DSERR_UNINITIALIZED, music_set_master_volume(0));
    audio_release(device);
    host::shutdown();
}

}  // namespace
