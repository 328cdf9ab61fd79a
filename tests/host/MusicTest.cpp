#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/music.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"

namespace {

using namespace host;
using vqtest::Be16;
using vqtest::Be32;
using vqtest::ChordTrack;
using vqtest::MidiFile;

constexpr int kRate = 22050;

TEST(MusicData, RefusesDamagedMidiBeforeTheSynthesizerSeesIt)
{
    const std::string good = vqtest::MidiChord(2);
    std::string longHeader = good;
    longHeader[7] = 7;
    std::string trackPastTheEnd = good;
    trackPastTheEnd[21] = char(trackPastTheEnd[21] + 1);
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
    };
    for (const auto& c : cases) {
        MusicPiece* piece = nullptr;
        EXPECT_EQ(E_FAIL, music_make_piece(c.bytes.data(), c.bytes.size(), &piece)) << c.what;
        EXPECT_EQ(nullptr, piece) << c.what;
    }

    // Foreign chunks between tracks, format 1 and trailing padding are fine.
    const std::string mixed = "MThd" + Be32(6) + Be16(1) + Be16(2) + Be16(96) + "XFIH" + Be32(3) + "abc" +
                              "MTrk" + Be32(uint32_t(ChordTrack(1).size())) + ChordTrack(1) + "MTrk" +
                              Be32(uint32_t(ChordTrack(2).size())) + ChordTrack(2) + std::string(5, '\0');
    for (const std::string& ok : {good, mixed}) {
        MusicPiece* piece = nullptr;
        ASSERT_EQ(S_OK, music_make_piece(ok.data(), ok.size(), &piece));
        music_free(piece);
    }
}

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
        music_free(piece);
        audio_release(device);
        HeadlessHost::TearDown();
    }

    void Load(const std::string& smf) { ASSERT_EQ(S_OK, music_make_piece(smf.data(), smf.size(), &piece)); }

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
    Seconds(2.0);
    EXPECT_TRUE(music_is_playing(piece));
    EXPECT_GT(vqtest::Peak(Seconds(0.4)), 1000);
}

TEST_F(Music, StopSilencesAtOnceAndPlayStartsAgain)
{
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
    music_shutdown();
    EXPECT_FALSE(music_is_initialised());
    EXPECT_FALSE(music_is_playing(piece));
    EXPECT_EQ(DSERR_UNINITIALIZED, music_play(piece, 0));
    EXPECT_EQ(0, vqtest::Peak(Seconds(0.1)));  // not even dither: the synthesizer is gone
}

TEST(MusicInit, FailsWithoutASoundfont)
{
    host::Config config = host::default_config();
    config.headless = true;
    config.soundfonts = {vqtest::WriteTempFile("not-a-soundfont.sf2", "plain text"), "/nonexistent/gm.sf2"};
    ASSERT_TRUE(host::init(config));
    AudioDevice* device = nullptr;
    ASSERT_EQ(S_OK, audio_create(&device));
    EXPECT_EQ(DSERR_NODRIVER, music_init(device, 64, DMUS_APATH_DYNAMIC_STEREO));
    EXPECT_FALSE(music_is_initialised());
    EXPECT_EQ(DSERR_UNINITIALIZED, music_set_master_volume(0));
    audio_release(device);
    host::shutdown();
}

}  // namespace
