/*
 * Plays small WAVE files built in memory through the sound service and compares rendered samples,
 * status bits and error codes with values worked out by hand. A test assembles the bytes from
 * chunks, Load wraps them in a Container and asks the manager for an MSound, and Left or Render
 * then pulls output frames. Rendering is what moves playback on, so the order of Play, Pause and
 * Left calls fixes the expected position. Other tests open MWaveFile directly to check parsing and
 * reading without a sound.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "host/host_test.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"
#include "win32/MFileMMIO.h"
#include "win32/MSound.h"
#include "win32/MSoundManager.h"
#include "win32/MWaveFile.h"

namespace {

using namespace vqtest;
using host::HResult;

// Mono 16-bit frames 10, 20, 30, ...
std::string Ramp(int frames)
{
    std::string out;
    // Sample i holds 10 * (i + 1), so a rendered value tells which frame it came from: 310 is the
    // frame at index 30.
    for (int i = 0; i < frames; ++i)
        out += Le16(uint16_t(10 * (i + 1)));
    return out;
}

std::string Wave(const std::string& body) { return RiffChunk("RIFF", "WAVE" + body); }
std::string Fmt(const std::string& payload) { return RiffChunk("fmt ", payload); }
std::string Data(const std::string& samples) { return RiffChunk("data", samples); }

// A container's view: a chunk header before the form, the next chunk after
// it, and reads bounded by the chunk as the screen bounds them.
struct Container {
    MFileMMIO file;
    explicit Container(const std::string& wave)
    {
        // The wave starts at byte 8, behind the "evaw" header. NEXT adds 12 bytes, 8 of header and
        // 4 of payload, so a reader that runs too far finds real bytes instead of the end of the
        // file.
        std::string path = WriteTempFile("container.bin", RiffChunk("evaw", wave) + RiffChunk("NEXT", "next"));
        file.Open(path.data(), BFILE_READ, BFILE_LITTLE_ENDIAN);
        file.Seek(8, 0);
        // For a wave of 48 bytes the limit is 56, although the file goes on to byte 68.
        host::file_set_read_end(file.GetHandle(), 8 + long(wave.size()));
    }
};

class Sound : public SoundHost {
protected:
    void SetUp() override
    {
        SoundHost::SetUp();
        // A fixed seed makes a choice drawn from std::rand come out the same in each run.
        std::srand(7);
    }
    void TearDown() override
    {
        // The sound holds buffers made through the manager, so it must go before SoundHost deletes
        // the manager and shuts the host down.
        sound.reset();
        SoundHost::TearDown();
    }

    // Wraps the wave in a new Container and creates a sound with count buffers from it. The
    // fixture keeps both, and the result code goes back to the test, which may expect a failure.
    HResult Load(const std::string& wave, uint32_t count = 1)
    {
        container = std::make_unique<Container>(wave);
        MSound* made = nullptr;
        const HResult hr = MSoundManager::GetInstance()->CreateSound(&made, container->file.GetHandle(),
                                                                    host::DSBCAPS_CTRLVOLUME, host::GUID_NULL, count);
        // made starts as null, so a creation that fails without setting it leaves sound empty.
        // DamagedWavesAreRefused relies on this.
        sound.reset(made);
        return hr;
    }


    // Stays open beside the sound so that a test can move the file handle after loading and see
    // whether playback depends on it.
    std::unique_ptr<Container> container;
    std::unique_ptr<MSound> sound;
};

TEST_F(Sound, PlaysItsWaveOnceAndAgainFromTheStart)
{
    ASSERT_EQ(host::S_OK, Load(PcmWave(1, 22050, 16, Ramp(40))));
    EXPECT_EQ(0, sound->IsPlaying());
    EXPECT_EQ(MRES_OK, sound->Play(0));
    EXPECT_EQ(1, sound->IsPlaying());
    std::vector<int> once = RampValues(0, 40);
    // The wave has 40 frames, so the last 10 of the 50 rendered must be silence. Reaching the end
    // also clears the playing state without a Stop.
    once.resize(50, 0);
    EXPECT_EQ(once, Left(50));
    EXPECT_EQ(0, sound->IsPlaying());
    EXPECT_EQ(MRES_OK, sound->Play(0));
    EXPECT_EQ(RampValues(0, 10), Left(10));
}

TEST_F(Sound, StopKeepsThePlaceAndResumeKeepsTheLoop)
{
    ASSERT_EQ(host::S_OK, Load(PcmWave(1, 22050, 16, Ramp(40))));
    ASSERT_EQ(MRES_OK, sound->Play(1));
    Left(30);
    EXPECT_EQ(MRES_OK, sound->Pause());
    EXPECT_EQ(0, sound->IsPlaying());
    // Frames rendered during the pause are silent and must not use up any of the wave.
    EXPECT_EQ(std::vector<int>(5, 0), Left(5));
    EXPECT_EQ(MRES_OK, sound->Resume());
    // Playback stopped after 30 of 40 frames. The next 20 are therefore 310 to 400 from the tail,
    // then 10 to 100 from the start, which shows that Resume kept the loop flag.
    std::vector<int> looped = RampValues(30, 10);
    for (int v : RampValues(0, 10))
        looped.push_back(v);
    EXPECT_EQ(looped, Left(20));
    EXPECT_EQ(MRES_OK, sound->Toggle());
    EXPECT_EQ(0, sound->IsPlaying());
    EXPECT_EQ(MRES_OK, sound->Toggle());
    EXPECT_EQ(1, sound->IsPlaying());
    EXPECT_EQ(MRES_OK, sound->Stop());
    // Stop keeps the position, so Rewind is needed for the next Play to begin at 10.
    EXPECT_EQ(MRES_OK, sound->Rewind());
    EXPECT_EQ(MRES_OK, sound->Play(0));
    EXPECT_EQ(RampValues(0, 3), Left(3));
}

TEST_F(Sound, ThreeCopiesOverlapAndAFourthPlayLetsOneGoOn)
{
    ASSERT_EQ(host::S_OK, Load(PcmWave(1, 22050, 16, Ramp(100)), 3));
    // Each pass starts one more copy and renders 10 frames, which leaves the copies 10 frames
    // apart.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(MRES_OK, sound->Play(0));
        Left(10);
    }
    // Positions now 30, 20 and 10: a fourth play restarts none of them.
    ASSERT_EQ(MRES_OK, sound->Play(1));
    // The copies are mixed by addition: the frames at indexes 30, 20 and 10 hold 310, 210 and 110,
    // so the output is 630. A restarted copy would contribute 10 and change the sum.
    EXPECT_EQ(10 * (31 + 21 + 11), Left(1)[0]);
    int looping = 0;
    for (uint32_t i = 0; i < 3; ++i) {
        uint32_t status = 0;
        host::sound_status(sound->GetBuffer(i), &status);
        EXPECT_TRUE(status & host::DSBSTATUS_PLAYING);
        looping += (status & host::DSBSTATUS_LOOPING) ? 1 : 0;
    }
    // The fourth play asked for a loop, and exactly one of the running copies must have taken it
    // on. Which one is left open.
    EXPECT_EQ(1, looping);
    // Three buffers have indexes 0 to 2, so index 3 gives null.
    EXPECT_EQ(nullptr, sound->GetBuffer(3));
}

TEST_F(Sound, VolumeScalesFromFullToMinus33dB)
{
    // A constant level of 16000 makes the rendered sample depend on the volume alone, whatever the
    // position in the loop.
    ASSERT_EQ(host::S_OK, Load(PcmWave(1, 22050, 16, Pcm16(64, 16000, 0, 1))));
    ASSERT_EQ(MRES_OK, sound->Play(1));
    const struct {
        float volume;
        long centiDb;
        int level;
    } cases[] = {{1.0f, 0, 16000}, {0.5f, -1666, 2350}, {0.0f, -3333, 344}};
    for (const auto& c : cases) {
        EXPECT_EQ(MRES_OK, sound->SetVolume(c.volume));
        EXPECT_EQ(c.centiDb, sound->GetVolume());
        EXPECT_NEAR(c.level, Left(1)[0], 1) << c.volume;
    }
}

TEST_F(Sound, ReadsTheFormWhateverTheOrderOfItsChunks)
{
    const std::string fmt = FmtPayload(1, 1, 11025, 8);
    // Three samples give "data" an odd size, so in the first form the reader must step over a pad
    // byte to find "fmt ".
    const std::string samples = "\x80\x90\x70";
    const std::string odd = RiffChunk("LIST", "INFOx");  // odd size, padded
    const std::string forms[] = {
        Wave(Data(samples) + Fmt(fmt)),
        Wave(odd + Fmt(fmt + Le16(0)) + odd + Data(samples)),
    };
    for (const std::string& form : forms) {
        ASSERT_EQ(host::S_OK, Load(form));
        ASSERT_EQ(MRES_OK, sound->Play(0));
        const std::vector<int> left = Left(6);
        // 8-bit samples are centred on 0x80, so 0x90 becomes 16 * 256 = 4096 and 0x70 becomes
        // -4096. At 11025 Hz each sample spans two output frames, and the second is the midpoint
        // to the next sample: 2048 between 0 and 4096, 0 between 4096 and -4096. The last sample
        // has no successor and is held.
        EXPECT_EQ((std::vector<int>{0, 2048, 4096, 0, -4096, -4096}), left);
    }
}

TEST_F(Sound, AFormatOtherThanPcmIsReadWithItsExtraBytesButNotPlayed)
{
    // The fmt payload is 16 bytes, a size field of 4 and the 4 extra bytes it announces.
    const std::string wave = Wave(Fmt(FmtPayload(2, 1, 22050, 4, 256) + Le16(4) + "abcd") + Data("12345678"));
    Container c(wave);
    MWaveFile reader;
    ASSERT_EQ(host::S_OK, reader.Open(c.file.GetHandle(), nullptr, WAVEFILE_READ));
    EXPECT_EQ(2, reader.GetFormat()->tag);
    EXPECT_EQ(4, reader.GetFormat()->extra_size);
    EXPECT_EQ((std::vector<uint8_t>{'a', 'b', 'c', 'd'}), reader.GetExtraBytes());
    EXPECT_EQ(8u, reader.GetSize());
    // Parsing and playing are separate checks: the reader accepts this wave, and CreateSound
    // refuses it for its format.
    EXPECT_EQ(host::DSERR_BADFORMAT, Load(wave));
}

TEST_F(Sound, ABufferLargerThanItsWaveIsPaddedWithSilenceOrTheWaveAgain)
{
    const struct {
        uint16_t bits;
        std::string data;
        int repeat;
        std::string filled;
    } cases[] = {
        {8, "\x10\x20\x30", 0, "\x10\x20\x30" + std::string(5, '\x80')},
        {16, Le16(0x0201) + Le16(0x0403), 0, Le16(0x0201) + Le16(0x0403) + std::string(4, '\0')},
        {8, "\x10\x20\x30", 1, "\x10\x20\x30\x10\x20\x30\x10\x20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, repeat " << c.repeat);
        Container container(PcmWave(1, 22050, c.bits, c.data));
        // Allocated on the heap because it is handed to padded below, together with the buffer;
        // the test deletes neither.
        auto* reader = new MWaveFile;
        ASSERT_EQ(host::S_OK, reader->Open(container.file.GetHandle(), nullptr, WAVEFILE_READ));
        host::SoundBuffer* buffer = nullptr;
        ASSERT_EQ(host::S_OK, host::sound_create(MSoundManager::GetInstance()->GetDirectSound(),
                                                 host::DSBCAPS_CTRLVOLUME, 8, *reader->GetFormat(), &buffer));
        MSound padded({buffer}, 8, reader);
        ASSERT_EQ(host::S_OK, padded.FillBuffer(buffer, c.repeat));
        void* bytes = nullptr;
        uint32_t size = 0;
        ASSERT_EQ(host::S_OK, host::sound_lock(buffer, 0, 8, &bytes, &size, nullptr, nullptr, 0));
        EXPECT_EQ(c.filled, std::string(static_cast<const char*>(bytes), size));
        host::sound_unlock(buffer, bytes, size, nullptr, 0);
    }
}

TEST_F(Sound, ReadingStopsAtTheEndOfTheDataChunk)
{
    // "tail" lies directly behind the data chunk and inside the container's limit, so only the
    // chunk size can stop the reader before it.
    Container c(PcmWave(1, 22050, 16, "abcd") + "tail");
    MWaveFile reader;
    ASSERT_EQ(host::S_OK, reader.Open(c.file.GetHandle(), nullptr, WAVEFILE_READ));
    std::string buffer(16, '.');
    uint32_t read = 0;
    ASSERT_EQ(host::S_OK, reader.Read(reinterpret_cast<uint8_t*>(buffer.data()), 16, &read));
    EXPECT_EQ(4u, read);
    // The 12 bytes past the data keep their dots: a short read leaves the rest of the caller's
    // buffer untouched.
    EXPECT_EQ("abcd" + std::string(12, '.'), buffer);
    ASSERT_EQ(host::S_OK, reader.Read(reinterpret_cast<uint8_t*>(buffer.data()), 16, &read));
    // At the end of the data a read still succeeds and reports 0 bytes, until Reset goes back to
    // the first sample.
    EXPECT_EQ(0u, read);
    ASSERT_EQ(host::S_OK, reader.Reset());
    ASSERT_EQ(host::S_OK, reader.Read(reinterpret_cast<uint8_t*>(buffer.data()), 2, &read));
    EXPECT_EQ(2u, read);
    EXPECT_EQ(host::E_INVALIDARG, reader.Read(nullptr, 2, &read));
}

TEST_F(Sound, DamagedWavesAreRefused)
{
    const std::string fmt = FmtPayload(1, 1, 22050, 16);
    const std::string data = Data("abcd");
    // Overwrites 16 bits of a valid fmt payload. Offset 4 is the low half of the 32-bit rate;
    // 22050 fits in that half, so writing 0 there makes the whole rate 0.
    auto withField = [&](size_t at, uint16_t value) {
        std::string f = fmt;
        f.replace(at, 2, Le16(value));
        return Wave(Fmt(f) + data);
    };
    std::string dataPastForm = Wave(Fmt(fmt) + data);
    // The wave ends in a 4-byte size and the 4 samples "abcd", so the data size sits 8 bytes
    // before the end.
    dataPastForm.replace(dataPastForm.size() - 8, 4, Le32(12));  // "data" claims the next chunk
    std::string formPastFile = Wave(Fmt(fmt) + data);
    formPastFile.replace(4, 4, Le32(4096));
    // Form and "data" grown by the 12 bytes of the next chunk.
    std::string formPastChunk = Wave(Fmt(fmt) + data);
    // Both sizes agree with each other and the bytes exist in the file, so only the container's
    // read limit shows that this form is too long.
    formPastChunk.replace(4, 4, Le32(uint32_t(formPastChunk.size()) - 8 + 12));
    formPastChunk.replace(formPastChunk.size() - 8, 4, Le32(4 + 12));
    const struct {
        const char* what;
        std::string wave;
        HResult expected;
    } cases[] = {
        {"not RIFF", "RIFX" + Wave(Fmt(fmt) + data).substr(4), host::E_FAIL},
        {"form type AVI", RiffChunk("RIFF", "AVI " + Fmt(fmt) + data), host::E_FAIL},
        {"fmt of 14 bytes", Wave(Fmt(fmt.substr(0, 14)) + data), host::E_FAIL},
        {"no fmt", Wave(data), host::E_FAIL},
        {"no data", Wave(Fmt(fmt)), host::E_FAIL},
        {"empty data", Wave(Fmt(fmt) + Data("")), host::E_FAIL},
        {"data beyond its form", Wave(Fmt(fmt)) + data, host::E_FAIL},
        {"data running past its form", dataPastForm, host::E_FAIL},
        {"form running past the file", formPastFile, host::E_FAIL},
        {"form running past its chunk", formPastChunk, host::E_FAIL},
        {"extra size past fmt", Wave(Fmt(FmtPayload(2, 1, 22050, 4, 256) + Le16(9) + "abcd") + data), host::E_FAIL},
        {"fmt of 16 bytes for a compressed tag", Wave(Fmt(FmtPayload(2, 1, 22050, 4, 256)) + data), host::E_FAIL},
        {"no channels", withField(2, 0), host::DSERR_BADFORMAT},
        {"no rate", withField(4, 0), host::DSERR_BADFORMAT},
        {"no alignment", withField(12, 0), host::DSERR_BADFORMAT},
        {"no bits", withField(14, 0), host::DSERR_BADFORMAT},
        {"12 bits", withField(14, 12), host::DSERR_BADFORMAT},
        {"empty", "", host::E_FAIL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, Load(c.wave)) << c.what;
        // A refusal must not hand out a sound either.
        EXPECT_EQ(nullptr, sound) << c.what;
    }
}

TEST_F(Sound, DataAbove64MiBIsRefusedWithoutReadingIt)
{
    // The limit itself is accepted; the next size is one 16-bit mono frame, 2 bytes, above it.
    for (uint32_t size : {64u << 20, (64u << 20) + 2}) {
        // The 36 bytes kept are the RIFF header of 8, the form type of 4 and the fmt chunk of 24.
        // With the data header the head is 44 bytes long.
        const std::string head = Wave(Fmt(FmtPayload(1, 1, 22050, 16))).substr(0, 8 + 4 + 24) + "data" + Le32(size);
        std::string riff = head;
        riff.replace(4, 4, Le32(uint32_t(head.size()) - 8 + size));
        const std::string path = WriteTempFile("huge.wav", riff);
        // Extends the file to its declared length without writing the samples, so the sizes are
        // consistent and only the limit can cause the refusal.
        ASSERT_EQ(0, truncate(path.c_str(), off_t(riff.size()) + size));  // sparse
        MFileMMIO file;
        // Open is given a pointer to writable characters, which the const path cannot supply.
        std::string p = path;
        file.Open(p.data(), BFILE_READ, BFILE_LITTLE_ENDIAN);
        MWaveFile reader;
        const HResult expected = size == (64u << 20) ? host::S_OK : host::E_FAIL;
        EXPECT_EQ(expected, reader.Open(file.GetHandle(), nullptr, WAVEFILE_READ)) << size;
    }
}

TEST_F(Sound, ALostBufferIsRefilledWhenPlayedWithFocus)
{
    ASSERT_EQ(host::S_OK, Load(PcmWave(1, 22050, 16, Ramp(40))));
    host::test::lose_sound(sound->GetBuffer(0));
    host::audio_set_focus(false);
    // Without focus the lost buffer cannot be brought back, so Play reports an error instead of
    // playing it.
    EXPECT_EQ(MERR_SOUND_PLAY, sound->Play(0));
    host::audio_set_focus(true);
    ASSERT_EQ(MRES_OK, sound->Play(0));
    EXPECT_EQ(RampValues(0, 10), Left(10));
}

// The container reads on from where it is: refilling a sound made earlier
// must not move its handle, nor read whatever the handle points at now.
TEST_F(Sound, ARefillUsesTheKeptSamplesAndLeavesTheContainerWhereItIs)
{
    ASSERT_EQ(host::S_OK, Load(PcmWave(1, 22050, 16, Ramp(40))));
    // Byte 0 is the container header, neither the samples nor the place where loading left the
    // handle. A refill from the file would move the handle or yield other values.
    ASSERT_EQ(0, container->file.Seek(0, 0));
    host::test::lose_sound(sound->GetBuffer(0));
    ASSERT_EQ(MRES_OK, sound->Play(0));
    EXPECT_EQ(0, container->file.Tell());
    EXPECT_EQ(RampValues(0, 10), Left(10));
}

TEST_F(Sound, CreateSoundChecksItsArguments)
{
    const std::string wave = PcmWave(1, 22050, 16, Ramp(4));
    Container c(wave);
    MSound* out = nullptr;
    MSoundManager* manager = MSoundManager::GetInstance();
    EXPECT_EQ(host::E_INVALIDARG, manager->CreateSound(nullptr, c.file.GetHandle(), 0x80, host::GUID_NULL, 1));
    EXPECT_EQ(host::E_INVALIDARG, manager->CreateSound(&out, nullptr, 0x80, host::GUID_NULL, 1));
    EXPECT_EQ(host::E_INVALIDARG, manager->CreateSound(&out, c.file.GetHandle(), 0x80, host::GUID_NULL, 0));
    EXPECT_EQ(nullptr, out);
    // This deletes the object behind manager, so the calls below fetch the instance again. That
    // new one has not been through Init.
    MSoundManager::DestroyInstance();
    EXPECT_EQ(host::DSERR_UNINITIALIZED,
              MSoundManager::GetInstance()->CreateSound(&out, c.file.GetHandle(), 0x80, host::GUID_NULL, 1));
    EXPECT_EQ(host::DSERR_UNINITIALIZED, MSoundManager::GetInstance()->SetPrimaryFormat(2, 22050, 16));
    EXPECT_EQ(nullptr, MSoundManager::GetInstance()->GetDirectSound());
}

TEST_F(Sound, WithoutBuffersEveryOperationSaysSo)
{
    // With no buffers, Play reports a play error while Stop and Rewind report a buffer error.
    // Setting the volume and pausing succeed with nothing to do.
    MSound empty({}, 0, nullptr);
    EXPECT_EQ(MERR_SOUND_PLAY, empty.Play(0));
    EXPECT_EQ(MERR_SOUND_BUFFER, empty.Stop());
    EXPECT_EQ(MERR_SOUND_BUFFER, empty.Rewind());
    EXPECT_EQ(0, empty.IsPlaying());
    EXPECT_EQ(0, empty.GetVolume());
    EXPECT_EQ(MRES_OK, empty.SetVolume(0.5f));
    EXPECT_EQ(MRES_OK, empty.Pause());
    EXPECT_EQ(0, empty.EmptyHookA(1));
}

TEST_F(Sound, TheNormalLevelLeavesTheOutputFormatAlone)
{
    // This second Init asks for mono, 44100 Hz and 8 bits at the normal level. The output must
    // keep the stereo 22050 Hz format set at the priority level by SoundHost.
    ASSERT_EQ(host::S_OK, MSoundManager::GetInstance()->Init(1, host::DSSCL_NORMAL, 1, 44100, 8));
    ASSERT_EQ(host::S_OK, Load(PcmWave(2, 22050, 16, Pcm16(8, 100, 200, 2))));
    ASSERT_EQ(MRES_OK, sound->Play(0));
    const std::vector<int16_t> out = Render(2);
    // Two stereo frames come out interleaved as left, right, left, right, unchanged from the wave.
    EXPECT_EQ((std::vector<int16_t>{100, 200, 100, 200}), out);
}

}  // namespace
