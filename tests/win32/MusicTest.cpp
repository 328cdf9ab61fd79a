/*
 * Loads MIDI pieces through the music manager, plays them as segments and judges the result by the
 * level of the rendered sound. A piece goes from a file positioned at its chunk into the manager's
 * buffer, and from there into a segment that must be downloaded before it can play. The manager
 * needs the DirectSound object of the sound manager, so the fixture starts sound first and takes
 * everything down in reverse order. Loading without sound, damaged data, false sizes and a manager
 * destroyed early are covered as well.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "common/CException.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"
#include "win32/MFileMMIO.h"
#include "win32/MMusicManager.h"
#include "win32/MMusicSegment.h"
#include "win32/MSoundManager.h"

namespace {

using namespace vqtest;

// A file whose rest is the given bytes.
struct MusicFile {
    MFileMMIO file;
    explicit MusicFile(const std::string& bytes)
    {
        // Four bytes come before the music and are skipped by the Seek, so a loader that reads
        // from the start of the file, not from its current position, would fail.
        std::string path = WriteTempFile("music.bin", "head" + bytes);
        file.Open(path.data(), BFILE_READ, BFILE_LITTLE_ENDIAN);
        file.Seek(4, 0);
    }
};

// A chunk that claims more bytes than any music has; reading it is a fault.
class ClaimingFile : public MFileMMIO {
public:
    explicit ClaimingFile(long claim) : claim(claim) {}
    long GetRemaining() override { return claim; }
    long Read(void* buffer, long n) override
    {
        // Counting the reads tells a size refused in advance from one that failed while reading.
        ++reads;
        return MFileMMIO::Read(buffer, n);
    }
    long claim;
    int reads = 0;
};

// A piece of `size` bytes: the chord and zero bytes after its track.
std::string MidiOfSize(size_t size)
{
    // Padding with zeros sets an exact size without touching the track, which lets the tests
    // choose sizes on and off a multiple of eight.
    std::string smf = MidiChord(8);
    smf.resize(size, '\0');
    return smf;
}

TEST(MusicManager, WithoutSoundLoadingMakesNothingAndReadsNothing)
{
    MusicFile f(MidiChord(2));
    // Never dereferenced. It only shows that the caller's pointer is left alone, so MRES_OK does
    // not promise a segment when sound is off.
    auto* sentinel = reinterpret_cast<MMusicSegment*>(0x1);
    MMusicSegment* segment = sentinel;
    EXPECT_EQ(MRES_OK, MMusicManager::GetInstance()->LoadSegment(&segment, &f.file, 1, 1));
    EXPECT_EQ(sentinel, segment);
    // Still just behind the four leading bytes, so the loader did not move the file.
    EXPECT_EQ(4, f.file.Tell());
    MMusicManager::DestroyInstance();
}

class Music : public SoundHost {
protected:
    void SetUp() override
    {
        SoundHost::SetUp();
        const host::HResult hr = MMusicManager::GetInstance()->Init(1, MSoundManager::GetInstance()->GetDirectSound(),
                                                                   64, host::DMUS_APATH_DYNAMIC_STEREO);
        // A machine without a soundfont skips these tests; any other failure of Init is an error.
        if (hr == host::DSERR_NODRIVER)
            GTEST_SKIP() << "no General MIDI soundfont installed (timgm6mb-soundfont)";
        ASSERT_EQ(host::S_OK, hr);
    }
    void TearDown() override
    {
        // Runs after a skip too, when segment is still null and deleting it does nothing.
        delete segment;
        MMusicManager::DestroyInstance();
        SoundHost::TearDown();
    }

    MResult Load(const std::string& bytes)
    {
        // The file is closed when this returns, so a loaded segment cannot depend on it while
        // playing.
        MusicFile f(bytes);
        return MMusicManager::GetInstance()->LoadSegment(&segment, &f.file, 1, 1);
    }

    // Sound is rendered at 22050 samples a second, so 0.3 seconds are 6615.
    static double Level(double seconds) { return Rms(Render(int(seconds * 22050))); }

    MMusicSegment* segment = nullptr;
};

TEST_F(Music, LoadingRoundsTheBufferUpToEightBytes)
{
    // 1003 rounds up to 1008, which is 126 times 8, and the five added bytes must be zero. 1000 is
    // already a multiple and stays as it is.
    ASSERT_EQ(MRES_OK, Load(MidiOfSize(1003)));
    const std::vector<uint8_t>& data = MMusicManager::GetInstance()->GetData();
    ASSERT_EQ(1008u, data.size());
    EXPECT_EQ(std::vector<uint8_t>(5, 0), std::vector<uint8_t>(data.end() - 5, data.end()));
    EXPECT_NE(nullptr, segment);
    delete segment;
    segment = nullptr;
    ASSERT_EQ(MRES_OK, Load(MidiOfSize(1000)));
    EXPECT_EQ(1000u, MMusicManager::GetInstance()->GetData().size());
}

TEST_F(Music, DamagedOrOversizedChunksGiveTheSegmentResult)
{
    // Past the end and past the padding to eight bytes too.
    std::string trackPastTheEnd = MidiChord(2);
    // Byte 21 is the lowest byte of the track length, after the 14-byte header, the track's
    // four-letter mark and three higher bytes. Padding adds at most seven bytes, so nine more
    // always reach past the buffer.
    trackPastTheEnd[21] = char(trackPastTheEnd[21] + 9);
    // Music that would loop without advancing: no time passes in it, or the
    // synthesizer cannot read its events.
    const std::string unreadableEvent = MidiFile(0, 96, {MidiBytes({0x00, 0x40, 0x00, 0x00, 0xFF, 0x2F, 0x00})});
    for (const std::string& bad :
         {std::string(), std::string("RIFF....", 8), trackPastTheEnd, MidiOfNoTicks(), unreadableEvent}) {
        EXPECT_EQ(MERR_MUSIC_SEGMENT, Load(bad));
        EXPECT_EQ(nullptr, segment);
    }
    // One byte over 16 MiB, the largest long and a negative size. Each must be refused before
    // anything is read or allocated for it.
    for (long claim : {(16L << 20) + 1, LONG_MAX, -1L}) {
        ClaimingFile f(claim);
        std::string path = WriteTempFile("claim.bin", MidiChord(2));
        f.Open(path.data(), BFILE_READ, BFILE_LITTLE_ENDIAN);
        EXPECT_EQ(MERR_MUSIC_SEGMENT, MMusicManager::GetInstance()->LoadSegment(&segment, &f, 1, 1)) << claim;
        EXPECT_EQ(0, f.reads) << claim;
    }
}

TEST_F(Music, AShortChunkRaises)
{
    // 4096 is an acceptable size, so the loader does read, and the file runs out before that. This
    // raises an exception instead of giving the segment result.
    ClaimingFile f(4096);
    std::string path = WriteTempFile("short.bin", MidiChord(2));
    f.Open(path.data(), BFILE_READ, BFILE_LITTLE_ENDIAN);
    try {
        MMusicManager::GetInstance()->LoadSegment(&segment, &f, 1, 1);
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_STREQ("Code/win32/MFileMMIO", e.pszFile);
    }
}

TEST_F(Music, TheScreensPlayPauseResumeAndStop)
{
    ASSERT_EQ(MRES_OK, Load(MidiChord(8)));
    ASSERT_NE(nullptr, segment);
    EXPECT_EQ(host::S_OK, segment->SetRepeats(-1));
    EXPECT_EQ(host::S_OK, segment->Play(host::DMUS_SEGF_BEAT));
    EXPECT_EQ(1, segment->IsPlaying());
    EXPECT_GT(Level(0.3), 300.0);
    EXPECT_EQ(host::S_OK, segment->Stop(0));  // pause
    EXPECT_EQ(0, segment->IsPlaying());
    // Lets the rest of the synthesizer's current block run out before silence is measured.
    Render(64);
    EXPECT_LE(Peak(Render(11025)), 1);
    // A stopped segment keeps no position, so resuming starts the piece again.
    EXPECT_EQ(host::S_OK, segment->Play(host::DMUS_SEGF_SECONDARY));  // resume: from the top
    EXPECT_GT(Level(0.3), 300.0);
    EXPECT_EQ(host::S_OK, segment->Stop(host::DMUS_SEGF_BEAT));
    EXPECT_EQ(0, segment->IsPlaying());
}

TEST_F(Music, VolumeOfHalfIsMinus12dB)
{
    ASSERT_EQ(MRES_OK, Load(MidiChord(8)));
    // Each call plays the same stretch from the start, so the levels differ only by the volume.
    auto levelAt = [&](float volume) {
        EXPECT_EQ(MRES_OK, segment->SetVolume(volume));
        EXPECT_EQ(host::S_OK, segment->Play(host::DMUS_SEGF_BEAT));
        Render(64);  // the rest of the synthesizer's block before the play
        return Level(0.5);
    };
    const double full = levelAt(1.0f);
    EXPECT_NEAR(levelAt(0.5f) / full, 0.237, 0.03);  // 10^(-1250/2000)
    EXPECT_LT(levelAt(0.0f), 1.0);
    // A volume below one hundredth is as silent as 0.
    EXPECT_LT(levelAt(0.009f), 1.0);
}

TEST_F(Music, ASegmentMustBeDownloadedToPlay)
{
    const std::string smf = MidiChord(2);
    ASSERT_EQ(host::S_OK, MMusicManager::GetInstance()->MakeSegment(
                              &segment, reinterpret_cast<const uint8_t*>(smf.data()), uint32_t(smf.size()), 0, 1));
    // MakeSegment does not download, and playing is refused until Download has been called.
    EXPECT_EQ(host::E_FAIL, segment->Play(host::DMUS_SEGF_BEAT));
    EXPECT_EQ(host::S_OK, segment->Download());
    EXPECT_EQ(host::S_OK, segment->Play(host::DMUS_SEGF_BEAT));
}

TEST_F(Music, SegmentsOutliveTheManager)
{
    ASSERT_EQ(MRES_OK, Load(MidiChord(2)));
    ASSERT_EQ(host::S_OK, segment->Play(host::DMUS_SEGF_BEAT));
    MMusicManager::DestroyInstance();
    // Destroying the manager silences the segment but leaves the object valid. Its methods still
    // answer, and TearDown can delete it afterwards.
    EXPECT_EQ(0, segment->IsPlaying());
    EXPECT_EQ(host::DSERR_UNINITIALIZED, segment->Play(host::DMUS_SEGF_BEAT));
    EXPECT_EQ(0, Peak(Render(2205)));
}

}  // namespace
