// The river, drawbridge, railway and train files' parts of asset entry 6,
// read from the generated container where the manifest places them: each
// reads its sound and pictures, no chunk more or less, and frees them.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "assets/Manifest.h"
#include "calvost/board/ABridge.h"
#include "calvost/board/ABridgeMgr.h"
#include "calvost/board/ARiverMgr.h"
#include "calvost/board/ATrackMgr.h"
#include "calvost/vehicles/ATrain.h"
#include "calvost/vehicles/ATrainMgr.h"
#include "common/CFileMM.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "support/engine/EngineHarness.h"
#include "win32/MFileSpec.h"
#include "win32/MSoundManager.h"

namespace {

// Moves the file forward by whole chunks, entering and leaving each one without loading it. The
// test uses it both to reach a loader's first chunk and to work out where that loader has to stop.
void Skip(CFileMM& file, int chunks)
{
    for (int i = 0; i < chunks; ++i) {
        ChunkHeader header;
        file.Descend(&header);
        file.Ascend();
    }
}

// One picture or strip a file keeps, in the order of its chunks after the
// sounds: its frame count (1 for a picture) and its first frame.
struct Kept {
    int frames;
    CSprite* first;
};
// A count of -1 marks a strip that is not loaded, which keeps it apart from a loaded strip that
// has no frames.
Kept Strip(CSpriteArray* strip) { return {strip ? strip->nCount : -1, strip ? strip->GetFrame(0) : nullptr}; }
Kept Picture(CSprite* picture) { return {picture ? 1 : -1, picture}; }

struct PieceFile {
    const char* firstSource;  // the manifest's source of its first chunk
    // The number of sound chunks ahead of the pictures. The bridge has 2, so its first strip is at
    // first + 2, where the other files' pictures start at first + 1.
    int sounds;
    int (*load)(CScreen*, CFileMM*);
    void (*free)();
    std::function<std::vector<MSound*>()> soundsKept;
    // The vector has the same length whether or not the assets are loaded, only its pointers
    // change. The test relies on this to count chunks before loading.
    std::function<std::vector<Kept>()> kept;
};

TEST(WaterRailAssets, EachFileReadsExactlyItsChunks)
{
    // The getters in each kept list follow the order of the chunks, not of their indices: strip or
    // picture 1 comes before 0, and the train's strips run north, east, south, west.
    const PieceFile files[] = {
        {"river", 1, ARiverMgr::LoadAssets, ARiverMgr::FreeAssets, [] { return std::vector{ARiverMgr::GetSound()}; },
         [] {
             return std::vector{Strip(ARiver::GetStrip(1)), Strip(ARiver::GetStrip(0)),
                                Picture(ARiverInt::GetPicture())};
         }},
        {"bridge_manager", 2, ABridgeMgr::LoadAssets, ABridgeMgr::FreeAssets,
         [] { return std::vector{ABridgeMgr::GetSound(), ABridge::GetSound()}; },
         [] { return std::vector{Strip(ABridge::GetStrip(1)), Strip(ABridge::GetStrip(0))}; }},
        {"rails_laid", 1, ATrackMgr::LoadAssets, ATrackMgr::FreeAssets,
         [] { return std::vector{ATrackMgr::GetSound()}; },
         [] {
             return std::vector{Picture(ATrack::GetPicture(1)), Picture(ATrack::GetPicture(0)),
                                Picture(ATrackInt::GetPicture())};
         }},
        {"horn", 1, ATrainMgr::LoadAssets, ATrainMgr::FreeAssets, [] { return std::vector{ATrainMgr::GetHorn()}; },
         [] {
             return std::vector{Strip(ATrain::GetStrip(DIR_N)), Strip(ATrain::GetStrip(DIR_E)),
                                Strip(ATrain::GetStrip(DIR_S)), Strip(ATrain::GetStrip(DIR_W))};
         }},
    };
    const vqassets::Manifest manifest = vqassets::ReadManifest(VQ_ASSET_MANIFEST);
    const vqassets::EntryBlock* entry = manifest.FindEntry(6);
    ASSERT_NE(nullptr, entry);

    vqtest::HeadlessEngine engine(800, 600);
    vqtest::TestScreen& screen = engine.Screen();
    ASSERT_EQ(host::S_OK, MSoundManager::GetInstance()->Init(screen.hWnd, host::DSSCL_PRIORITY, 2, 22050, 16));
    MFileSpec spec;
    std::snprintf(spec.szDir, sizeof spec.szDir, "%s", VQ_RUNTIME_DIR);
    spec.SetName("vellquorrassets.mm");
    CFileMM file;
    ASSERT_EQ(MRES_OK, file.Open(spec, BFILE_READ_EXISTING));

    for (const PieceFile& piece : files) {
        SCOPED_TRACE(piece.firstSource);
        int first = -1;
        // Only the source is compared, so the search finds the first chunk of that source whatever
        // its kind.
        for (size_t i = 0; i < entry->chunks.size() && first < 0; ++i)
            if (entry->chunks[i].source == piece.firstSource)
                first = int(i);
        ASSERT_GE(first, 0);
        // Nothing is loaded yet, so kept() returns null entries here and only its size matters.
        // The river gives 1 + 3 = 4 chunks, the bridge 2 + 2 = 4 and the train 1 + 4 = 5.
        const int count = piece.sounds + int(piece.kept().size());
        // Keeps the manifest lookups further down, which go up to index first + count - 1, inside
        // the entry.
        ASSERT_LE(size_t(first + count), entry->chunks.size());
        file.SeekEntry(6);
        Skip(file, first + count);
        // The expected end is measured by skipping before the loader runs, so it owes nothing to
        // the loader's own reading.
        const long end = file.Tell();

        file.SeekEntry(6);
        Skip(file, first);
        EXPECT_EQ(0, piece.load(&screen, &file));
        EXPECT_EQ(end, file.Tell());
        for (MSound* sound : piece.soundsKept())
            EXPECT_NE(nullptr, sound);
        const std::vector<Kept> kept = piece.kept();
        for (size_t k = 0; k < kept.size(); ++k) {
            const vqassets::ChunkLine& line = entry->chunks[size_t(first + piece.sounds) + k];
            SCOPED_TRACE("manifest line " + std::to_string(line.line));
            // Stops the test here, as the size checks below dereference the frame.
            ASSERT_NE(nullptr, kept[k].first);
            // Manifest frames count only for a strip; a picture has to report the 1 that Picture()
            // gives it.
            EXPECT_EQ(line.kind == vqassets::ChunkKind::Strip ? line.frames : 1, kept[k].frames);
            EXPECT_EQ(line.width, kept[k].first->nWidth);
            EXPECT_EQ(line.height, kept[k].first->nHeight);
            EXPECT_EQ(line.originX, kept[k].first->nOffsetX);
        }
        piece.free();
        // Both lists are fetched anew, since the pointers collected before the free would still be
        // non-null.
        for (MSound* sound : piece.soundsKept())
            EXPECT_EQ(nullptr, sound);
        for (const Kept& k : piece.kept())
            EXPECT_EQ(nullptr, k.first);
    }
    MSoundManager::DestroyInstance();
}

}  // namespace
