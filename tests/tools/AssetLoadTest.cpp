// The generated asset container read by the engine itself: every entry of
// the manifest from its table offset, each chunk in load order with the
// loader the game uses for its kind, on a headless device and sound output.
// A wrong kind or damaged chunk raises the loader's exception, which fails
// the test with the file and line it names.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "assets/Manifest.h"
#include "common/CException.h"
#include "common/CFileMM.h"
#include "common/CScreen.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "host/music.h"
#include "support/AudioFixtures.h"
#include "support/engine/EngineHarness.h"
#include "win32/MFileSpec.h"
#include "win32/MMusicManager.h"
#include "win32/MMusicSegment.h"
#include "win32/MSound.h"
#include "win32/MSoundManager.h"
#include "win32/MSurface.h"
#include "win32/MTexture.h"

namespace {

using vqassets::ChunkKind;
using vqassets::ChunkLine;

// The two displays whose textures and surfaces differ in format.
struct Display {
    const char* name;
    int width, height;
    uint32_t desktopFormat;
};
const Display kDisplays[] = {{"Windowed32Bit", 794, 575, 22}, {"FullScreen16Bit", 800, 600, 23}};

class AssetLoad : public testing::TestWithParam<Display> {
protected:
    AssetLoad() : engine(GetParam().width, GetParam().height, GetParam().desktopFormat) {}

    ~AssetLoad() override
    {
        delete screen.pMusic;
        screen.pMusic = nullptr;
        MMusicManager::DestroyInstance();
        MSoundManager::DestroyInstance();
    }

    void SetUp() override
    {
        MSoundManager* sound = MSoundManager::GetInstance();
        ASSERT_EQ(host::S_OK, sound->Init(screen.hWnd, host::DSSCL_PRIORITY, 2, 22050, 16));
        const host::HResult music = MMusicManager::GetInstance()->Init(screen.hWnd, sound->GetDirectSound(), 64,
                                                                       host::DMUS_APATH_DYNAMIC_STEREO);
        ASSERT_TRUE(music == host::S_OK || music == host::DSERR_NODRIVER) << "music result " << music;
        bSynthesizer = music == host::S_OK;
        if (!bSynthesizer)
            std::printf("No General MIDI soundfont: the music is checked without the synthesizer.\n");
        MFileSpec spec;
        std::snprintf(spec.szDir, sizeof spec.szDir, "%s", VQ_RUNTIME_DIR);
        spec.SetName("vellquorrassets.mm");
        ASSERT_EQ(MRES_OK, file.Open(spec, BFILE_READ_EXISTING));
        ASSERT_EQ(manifest.entryCount, file.nEntries);
    }

    // Size, origin and a built texture (surface) as the manifest says.
    static void ExpectFrame(CSprite* sprite, const ChunkLine& chunk, int useTexture)
    {
        ASSERT_NE(nullptr, sprite);
        EXPECT_EQ(useTexture, sprite->bUseTexture);
        if (useTexture) {
            ASSERT_NE(nullptr, sprite->pTexture);
            EXPECT_NE(nullptr, sprite->pTexture->GetTexture()) << "the image was rejected: no texture";
        } else {
            ASSERT_NE(nullptr, sprite->pSurface);
            EXPECT_NE(nullptr, sprite->pSurface->GetSurface()) << "the image was rejected: no surface";
        }
        EXPECT_EQ(chunk.width, sprite->nWidth);
        EXPECT_EQ(chunk.height, sprite->nHeight);
        EXPECT_EQ(chunk.originX, sprite->nOffsetX);
        EXPECT_EQ(chunk.originY, sprite->nOffsetY);
    }

    void LoadPicture(const ChunkLine& chunk)
    {
        const int useTexture = chunk.params.Has("surface") ? 0 : 1;
        std::unique_ptr<CSprite> sprite(LoadSprite(&file, useTexture));
        ExpectFrame(sprite.get(), chunk, useTexture);
    }

    void LoadStrip(const ChunkLine& chunk)
    {
        std::unique_ptr<CSpriteArray> strip(LoadSpriteArray(&file, 1));
        ASSERT_NE(nullptr, strip) << "a frame could not be stored";
        ASSERT_EQ(chunk.frames, strip->nCount);
        for (int f = 0; f < chunk.frames; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            ExpectFrame(strip->GetFrame(f), chunk, 1);
        }
    }

    void LoadSound(const ChunkLine&)
    {
        MSound* made = nullptr;
        EXPECT_EQ(0, screen.LoadSound(&made, &file));
        std::unique_ptr<MSound> sound(made);
        ASSERT_NE(nullptr, sound);
        EXPECT_NE(nullptr, sound->GetBuffer(0));
    }

    void LoadMusic(const ChunkLine&)
    {
        const long start = file.Tell();
        EXPECT_EQ(0, screen.LoadMusic(&file));
        if (bSynthesizer) {
            ASSERT_NE(nullptr, screen.pMusic) << "no segment";
            ExpectMusicSounds(*screen.pMusic);
        } else {
            ExpectStandardMidi(start);
        }
    }

    // The synthesizer takes the file and plays notes within the first second.
    static void ExpectMusicSounds(MMusicSegment& music)
    {
        ASSERT_EQ(host::S_OK, music.Play(0));
        const int frames = 22050;
        std::vector<int16_t> out(std::size_t(frames) * 2);
        host::test::render_audio(out.data(), frames);
        EXPECT_EQ(1, music.IsPlaying());
        EXPECT_GT(vqtest::Peak(out), 1000) << "the music is silent";
        music.Stop(0);
    }

    // Without a synthesizer the loader makes nothing, so the host's checker
    // takes the bytes the loader would pass it: the rest of the chunk,
    // zero-filled to a multiple of 8.
    void ExpectStandardMidi(long start)
    {
        const long end = file.Tell();
        file.Seek(start, 0);
        ChunkHeader header;
        file.Descend(&header);
        const long n = file.GetRemaining();
        std::vector<uint8_t> data((std::size_t(n) + 7) & ~std::size_t(7), 0);
        ASSERT_EQ(n, file.Read(data.data(), n));
        file.Ascend();
        EXPECT_EQ(end, file.Tell());
        host::MusicPiece* piece = nullptr;
        EXPECT_EQ(host::S_OK, host::music_make_piece(data.data(), data.size(), &piece)) << "not a standard MIDI file";
        host::music_free(piece);
    }

    void Load(const ChunkLine& chunk)
    {
        switch (chunk.kind) {
        case ChunkKind::Picture: return LoadPicture(chunk);
        case ChunkKind::Strip: return LoadStrip(chunk);
        case ChunkKind::Sound: return LoadSound(chunk);
        case ChunkKind::Music: return LoadMusic(chunk);
        }
    }

    // Where the run of an entry ends: the next used entry's start, or the
    // end of the file.
    long EndOf(std::size_t index)
    {
        if (index + 1 < manifest.entries.size())
            return file.rglEPOffset[std::size_t(manifest.entries[index + 1].number)];
        return file.GetSize();
    }

    const vqassets::Manifest manifest = vqassets::ReadManifest(VQ_ASSET_MANIFEST);
    vqtest::HeadlessEngine engine;
    vqtest::TestScreen& screen = engine.Screen();
    CFileMM file;
    bool bSynthesizer = false;
};

// The game keeps one container open and seeks each entry as a scene loads,
// so one file serves every entry here too.
TEST_P(AssetLoad, EveryChunkLoadsWithTheEnginesLoaders)
{
    for (std::size_t e = 0; e < manifest.entries.size(); ++e) {
        const vqassets::EntryBlock& entry = manifest.entries[e];
        file.SeekEntry(entry.number);
        for (const ChunkLine& chunk : entry.chunks) {
            SCOPED_TRACE("entry " + std::to_string(entry.number) + ", manifest line " + std::to_string(chunk.line) +
                         " (" + vqassets::KindName(chunk.kind) + " " + chunk.source + ")");
            try {
                Load(chunk);
            } catch (const CException& error) {
                // The file stays inside the failed chunk: nothing after it reads right.
                FAIL() << "load error: " << error.pszFile << " line " << error.nLine;
            }
        }
        EXPECT_EQ(EndOf(e), file.Tell()) << "the loads of entry " << entry.number << " end elsewhere";
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, AssetLoad, testing::ValuesIn(kDisplays),
                         [](const testing::TestParamInfo<Display>& info) { return std::string(info.param.name); });

}  // namespace
