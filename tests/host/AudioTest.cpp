/*
 * Checks the host's sound mixing by ear of the numbers: a test fills buffers with known samples,
 * starts them, pulls output frames and compares these with the values the samples predict. Voices
 * move only as frames are pulled, so successive reads in a test go on from where the last one
 * stopped, and no real time is involved. The fixture owns one device and a list of buffers, and
 * releases buffers first, then the device, then the host.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/audio.h"
#include "host/host_test.h"
#include "support/AudioFixtures.h"

namespace {

using namespace host;

WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits)
{
    WaveFormat f;
    f.tag = WAVE_FORMAT_PCM;
    f.channels = channels;
    f.rate = rate;
    f.bits = bits;
    // One frame in bytes: stereo 16-bit gives 2 * 16 / 8 = 4, and at 22050 Hz 88200 bytes a
    // second. The refusal test breaks these fields one at a time.
    f.block_align = uint16_t(channels * bits / 8);
    f.avg_bytes = rate * f.block_align;
    return f;
}

// Mono 16-bit frames 10, 20, 30, ...
std::string Ramp(int frames)
{
    std::string out;
    // The value names the frame: frame 0 is 10 and frame 50 is 510, so output shows the exact play
    // position, and no frame can be mistaken for silence, which is 0.
    for (int i = 0; i < frames; ++i)
        out += vqtest::Le16(uint16_t(10 * (i + 1)));
    return out;
}

class Audio : public vqtest::HeadlessHost {
protected:
    void SetUp() override
    {
        HeadlessHost::SetUp();
        ASSERT_EQ(S_OK, audio_create(&device));
    }
    void TearDown() override
    {
        // Covers buffers of tests that failed halfway. The device may be null here, when a test
        // has already released it.
        for (SoundBuffer* b : buffers)
            sound_release(b);
        audio_release(device);
        HeadlessHost::TearDown();
    }

    // Creates a buffer exactly as long as bytes, with volume control. It is listed before it is
    // filled, so a failed write still leaves it to be released. Null means the creation failed.
    SoundBuffer* Make(const WaveFormat& format, const std::string& bytes)
    {
        SoundBuffer* buffer = nullptr;
        EXPECT_EQ(S_OK, sound_create(device, DSBCAPS_CTRLVOLUME, uint32_t(bytes.size()), format, &buffer));
        if (!buffer)
            return nullptr;
        buffers.push_back(buffer);
        Write(buffer, bytes);
        return buffer;
    }

    static void Write(SoundBuffer* buffer, const std::string& bytes)
    {
        void* p1 = nullptr;
        uint32_t n1 = 0;
        // The flag asks for the whole buffer, so offset and size stay 0 and no second part is
        // needed. The next check requires bytes to match the buffer's length exactly.
        ASSERT_EQ(S_OK, sound_lock(buffer, 0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER));
        ASSERT_EQ(bytes.size(), n1);
        std::memcpy(p1, bytes.data(), n1);
        ASSERT_EQ(S_OK, sound_unlock(buffer, p1, n1, nullptr, 0));
    }

    static uint32_t Status(SoundBuffer* buffer)
    {
        // Starts at a value no test expects, so a call that leaves it unset cannot pass for a
        // stopped voice, whose status is 0.
        uint32_t status = 0xFFFF;
        EXPECT_EQ(S_OK, sound_status(buffer, &status));
        return status;
    }


    AudioDevice* device = nullptr;
    // Every buffer to release at the end; tests that create one without Make add it themselves.
    std::vector<SoundBuffer*> buffers;
};

TEST_F(Audio, StopKeepsThePositionAndPlayGoesOn)
{
    SoundBuffer* b = Make(Pcm(1, 22050, 16), Ramp(200));
    // Not started yet: these five frames are silent and do not move the position.
    EXPECT_EQ(std::vector<int>(5, 0), Left(5));
    ASSERT_EQ(S_OK, sound_play(b, false));
    EXPECT_EQ(DSBSTATUS_PLAYING, Status(b));
    EXPECT_EQ(RampValues(0, 50), Left(50));
    ASSERT_EQ(S_OK, sound_stop(b));
    EXPECT_EQ(0u, Status(b));
    EXPECT_EQ(std::vector<int>(10, 0), Left(10));
    ASSERT_EQ(S_OK, sound_play(b, false));
    EXPECT_EQ(RampValues(50, 10), Left(10));
    // Positions are in bytes: 2 * 190 is frame 190 of 200, which leaves just the ten frames read
    // next. The buffer ends at byte 400, so 401 is refused.
    ASSERT_EQ(S_OK, sound_set_position(b, 2 * 190));
    EXPECT_EQ(RampValues(190, 10), Left(10));
    EXPECT_EQ(DSERR_INVALIDPARAM, sound_set_position(b, 401));
}

TEST_F(Audio, AFinishedVoiceStopsAndReplaysFromTheStart)
{
    SoundBuffer* b = Make(Pcm(1, 22050, 16), Ramp(100));
    ASSERT_EQ(S_OK, sound_play(b, false));
    std::vector<int> expected = RampValues(0, 100);
    // The 100 ramp frames are followed by 50 frames of silence within one read: the voice ends in
    // the middle of it without repeating or holding its last sample.
    expected.resize(150, 0);
    EXPECT_EQ(expected, Left(150));
    EXPECT_EQ(0u, Status(b));
    ASSERT_EQ(S_OK, sound_play(b, false));
    EXPECT_EQ(RampValues(0, 20), Left(20));
}

TEST_F(Audio, ALoopingVoiceWrapsUntilStopped)
{
    SoundBuffer* b = Make(Pcm(1, 22050, 16), Ramp(100));
    ASSERT_EQ(S_OK, sound_play(b, true));
    EXPECT_EQ(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING, Status(b));
    std::vector<int> expected;
    // Two and a half passes: i = 99 gives 1000, i = 100 wraps to 10 again, with no gap at the
    // seam.
    for (int i = 0; i < 250; ++i)
        expected.push_back(10 * (i % 100 + 1));
    EXPECT_EQ(expected, Left(250));
    EXPECT_EQ(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING, Status(b));
}

TEST_F(Audio, VolumeIsHundredthsOfADecibel)
{
    SoundBuffer* b = Make(Pcm(1, 22050, 16), vqtest::Pcm16(64, 16000, 0, 1));
    ASSERT_EQ(S_OK, sound_play(b, true));
    const struct {
        long centiDb;
        // The gain is 10^(centiDb / 2000): -600 gives 0.501, so 16000 becomes 8019; -2000 gives
        // 0.1, so 1600. At -9999 the result is about 0.16, which is already silence.
        int level;
    } cases[] = {{0, 16000}, {-600, 8019}, {-2000, 1600}, {-9999, 0}, {-10000, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(S_OK, sound_set_volume(b, c.centiDb));
        // Starts outside the accepted range of -10000 to 0, so a getter that writes nothing is
        // noticed.
        long volume = 1;
        ASSERT_EQ(S_OK, sound_get_volume(b, &volume));
        EXPECT_EQ(c.centiDb, volume);
        EXPECT_NEAR(c.level, Left(1)[0], 1) << c.centiDb;
    }
    EXPECT_EQ(DSERR_INVALIDPARAM, sound_set_volume(b, 1));
    EXPECT_EQ(DSERR_INVALIDPARAM, sound_set_volume(b, -10001));

    // Created without the volume flag, so even a volume within the range is refused.
    SoundBuffer* fixed = nullptr;
    ASSERT_EQ(S_OK, sound_create(device, 0, 64, Pcm(1, 22050, 16), &fixed));
    buffers.push_back(fixed);
    EXPECT_EQ(DSERR_CONTROLUNAVAIL, sound_set_volume(fixed, -100));
}

TEST_F(Audio, DuplicatesShareSamplesPlayTogetherAndSaturate)
{
    SoundBuffer* a = Make(Pcm(1, 22050, 16), vqtest::Pcm16(64, 1000, 0, 1));
    SoundBuffer* b = nullptr;
    ASSERT_EQ(S_OK, sound_duplicate(device, a, &b));
    buffers.push_back(b);
    // Written through the first buffer after duplication: the copy hears it.
    Write(a, vqtest::Pcm16(64, 20000, 0, 1));
    ASSERT_EQ(S_OK, sound_play(b, false));
    EXPECT_EQ(20000, Left(1)[0]);
    ASSERT_EQ(S_OK, sound_play(a, false));
    // Two voices of 20000 add up to 40000, which is held at the 16-bit limit instead of wrapping
    // to a negative sample.
    EXPECT_EQ(32767, Left(1)[0]);
    // Volume belongs to the single buffer, though the samples are shared: a drops to 20000 * 0.501
    // = 10024 while b stays at 20000.
    ASSERT_EQ(S_OK, sound_set_volume(a, -600));
    EXPECT_NEAR(20000 + 10024, Left(1)[0], 1);
}

TEST_F(Audio, ResamplesEightBitMonoToTheStereoOutput)
{
    // 11025 Hz into 22050 Hz: every source frame, then the midpoint to the next.
    const std::string bytes = {char(128), char(138), char(108), char(128)};  // 0, 2560, -5120, 0
    SoundBuffer* b = Make(Pcm(1, 11025, 8), bytes);
    ASSERT_EQ(S_OK, sound_play(b, false));
    const std::vector<int16_t> out = Render(10);
    // Eight-bit samples are unsigned around 128 and scaled by 256: 138 gives 2560, 108 gives
    // -5120. The value between those two is (2560 - 5120) / 2 = -1280. Four source frames fill
    // eight output frames; the last two are past the end.
    const int expected[] = {0, 1280, 2560, -1280, -5120, -2560, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(expected[i], out[2 * i]) << i;
        EXPECT_EQ(expected[i], out[2 * i + 1]) << i;
    }
    EXPECT_EQ(0u, Status(b));
}

TEST_F(Audio, StereoSourcesKeepOrMixTheirChannels)
{
    SoundBuffer* b = Make(Pcm(2, 22050, 16), vqtest::Pcm16(64, 1000, 3000, 2));
    ASSERT_EQ(S_OK, sound_play(b, true));
    std::vector<int16_t> out = Render(1);
    EXPECT_EQ(1000, out[0]);
    EXPECT_EQ(3000, out[1]);

    ASSERT_EQ(S_OK, audio_set_primary_format(device, Pcm(1, 44100, 16)));
    // A mono frame is one sample, so four values take four frames; -1 shows any that were not
    // written. The channels are averaged, (1000 + 3000) / 2 = 2000, and as the source is constant
    // the new rate does not alter the value.
    std::vector<int16_t> mono(4, -1);
    test::render_audio(mono.data(), 4);
    EXPECT_EQ(std::vector<int16_t>(4, 2000), mono);
}

TEST_F(Audio, WithoutFocusVoicesAdvanceSilently)
{
    SoundBuffer* b = Make(Pcm(1, 22050, 16), Ramp(100));
    ASSERT_EQ(S_OK, sound_play(b, false));
    audio_set_focus(false);
    // The 30 silent frames still use up the ramp, so the sound comes back at frame 30 (310), not
    // at frame 0.
    EXPECT_EQ(std::vector<int>(30, 0), Left(30));
    audio_set_focus(true);
    EXPECT_EQ(RampValues(30, 5), Left(5));
}

TEST_F(Audio, ALostBufferPlaysAgainOnlyAfterARestoreWithFocus)
{
    SoundBuffer* b = Make(Pcm(1, 22050, 16), Ramp(100));
    ASSERT_EQ(S_OK, sound_play(b, true));
    // The loss replaces both the playing and the looping flag, and play and lock fail until the
    // buffer is restored.
    test::lose_sound(b);
    EXPECT_EQ(DSBSTATUS_BUFFERLOST, Status(b));
    EXPECT_EQ(DSERR_BUFFERLOST, sound_play(b, true));
    void* p = nullptr;
    uint32_t n = 0;
    EXPECT_EQ(DSERR_BUFFERLOST, sound_lock(b, 0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER));
    audio_set_focus(false);
    EXPECT_EQ(DSERR_BUFFERLOST, sound_restore(b));
    audio_set_focus(true);
    // A restore brings back the buffer but not its playing state, so it has to be started again.
    EXPECT_EQ(S_OK, sound_restore(b));
    EXPECT_EQ(0u, Status(b));
    ASSERT_EQ(S_OK, sound_play(b, false));
    EXPECT_EQ(std::vector<int>(3, 0), Left(3));  // the samples went with the loss
}

TEST_F(Audio, LockWrapsAtTheEndAndIsExclusive)
{
    SoundBuffer* b = Make(Pcm(1, 22050, 16), Ramp(8));
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // The buffer is 16 bytes long. Eight bytes from offset 12 are split into 12..15 and 0..3, so
    // the second part starts 12 bytes before the first.
    ASSERT_EQ(S_OK, sound_lock(b, 12, 8, &p1, &n1, &p2, &n2, 0));
    EXPECT_EQ(4u, n1);
    EXPECT_EQ(4u, n2);
    EXPECT_EQ(static_cast<uint8_t*>(p1) - 12, p2);
    void* again = nullptr;
    uint32_t n = 0;
    EXPECT_EQ(DSERR_INVALIDPARAM, sound_lock(b, 0, 2, &again, &n, nullptr, nullptr, 0));
    EXPECT_EQ(S_OK, sound_unlock(b, p1, n1, p2, n2));
    // The first unlock ended the lock, so a second one with the same pointers has nothing to
    // release.
    EXPECT_EQ(DSERR_INVALIDPARAM, sound_unlock(b, p1, n1, p2, n2));
    // Offset 16 is one past the last byte, and 17 bytes are more than the buffer holds: a lock
    // wraps but never covers a byte twice.
    EXPECT_EQ(DSERR_INVALIDPARAM, sound_lock(b, 16, 2, &again, &n, nullptr, nullptr, 0));
    EXPECT_EQ(DSERR_INVALIDPARAM, sound_lock(b, 0, 17, &again, &n, nullptr, nullptr, 0));
}

TEST_F(Audio, RefusesFormatsItCannotPlay)
{
    auto with = [](auto change) {
        WaveFormat f = Pcm(2, 22050, 16);
        change(f);
        return f;
    };
    // Each entry starts from a valid stereo format and breaks one thing. Where the channels or
    // bits change, block_align follows (3 * 16 / 8 = 6, 2 * 24 / 8 = 6), so that the mismatch is
    // not what gets it refused.
    const WaveFormat bad[] = {
        with([](WaveFormat& f) { f.tag = 2; }),
        with([](WaveFormat& f) { f.channels = 0; }),
        with([](WaveFormat& f) { f.channels = 3, f.block_align = 6; }),
        with([](WaveFormat& f) { f.bits = 0; }),
        with([](WaveFormat& f) { f.bits = 24, f.block_align = 6; }),
        with([](WaveFormat& f) { f.rate = 999; }),
        with([](WaveFormat& f) { f.rate = 192001; }),
        with([](WaveFormat& f) { f.block_align = 0; }),
        with([](WaveFormat& f) { f.block_align = 2; }),
    };
    for (const WaveFormat& f : bad) {
        SoundBuffer* b = nullptr;
        EXPECT_EQ(DSERR_BADFORMAT, sound_create(device, 0, 64, f, &b));
        EXPECT_EQ(nullptr, b);
        EXPECT_EQ(DSERR_BADFORMAT, audio_set_primary_format(device, f));
    }
    SoundBuffer* b = nullptr;
    EXPECT_EQ(DSERR_INVALIDPARAM, sound_create(device, 0, 0, Pcm(1, 1000, 8), &b));
    EXPECT_EQ(DSERR_INVALIDPARAM, audio_set_cooperative_level(device, 1, 0));
    EXPECT_EQ(S_OK, audio_set_cooperative_level(device, 1, DSSCL_PRIORITY));
}

TEST_F(Audio, BuffersOutliveTheirDeviceHandle)
{
    SoundBuffer* b = Make(Pcm(1, 22050, 16), Ramp(10));
    audio_release(device);
    // Keeps TearDown from releasing the same device twice.
    device = nullptr;
    ASSERT_EQ(S_OK, sound_play(b, false));
    EXPECT_EQ(RampValues(0, 3), Left(3));
}

}  // namespace
