// The parts of asset entry 6 that the road-item, river, drawbridge, railway
// and train managers load, read from the generated container where the
// manifest places them: each reads its sounds and pictures or strips, no
// chunk more or less, and frees them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calvost/board/ABridge.h"
#include "calvost/board/ABridgeMgr.h"
#include "calvost/board/AConstruction.h"
#include "calvost/board/AConstructionMgr.h"
#include "calvost/board/AGasMgr.h"
#include "calvost/board/ARiverMgr.h"
#include "calvost/board/AStopSign.h"
#include "calvost/board/AStopSignMgr.h"
#include "calvost/board/ATrackMgr.h"
#include "calvost/vehicles/ATrain.h"
#include "calvost/vehicles/ATrainMgr.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "PieceAssetsFixture.h"

namespace {

// One picture or strip a manager keeps, in the order of its chunks after
// the sounds: its frame count (1 for a picture) and its first frame.
struct Kept {
    int frames;
    CSprite* first;
};
Kept Strip(CSpriteArray* strip) { return {strip ? strip->nCount : -1, strip ? strip->GetFrame(0) : nullptr}; }
Kept Picture(CSprite* picture) { return {picture ? 1 : -1, picture}; }

struct PieceFile {
    const char* firstSource;  // the manifest's source of the manager's first sound
    int (*load)(CScreen*, CFileMM*);
    void (*free)();
    std::function<std::vector<BSound*>()> sounds;  // in chunk order, first in the file
    std::function<std::vector<Kept>()> kept;
};

const PieceFile kFiles[] = {
    {"stop_sign", AStopSignMgr::LoadAssets, AStopSignMgr::FreeAssets,
     [] { return std::vector<BSound*>{AStopSignMgr::GetSound()}; },
     [] { return std::vector{Picture(AStopSign::GetPicture())}; }},
    {"pit_placed", AConstructionMgr::LoadAssets, AConstructionMgr::FreeAssets,
     [] { return std::vector<BSound*>{AConstructionMgr::GetSound()}; },
     [] { return std::vector{Strip(AConstruction::GetStrip(1)), Strip(AConstruction::GetStrip(0))}; }},
    {"station_placed", AGasMgr::LoadAssets, AGasMgr::FreeAssets,
     [] { return std::vector<BSound*>{AGasMgr::GetSound()}; },
     [] {
         std::vector<Kept> pictures;
         for (int i = 0; i < AGasMgr::kPictures; ++i)
             pictures.push_back(Picture(AGasMgr::GetPicture(i)));
         return pictures;
     }},
    {"river", ARiverMgr::LoadAssets, ARiverMgr::FreeAssets,
     [] { return std::vector<BSound*>{ARiverMgr::GetSound()}; },
     [] {
         return std::vector{Strip(ARiver::GetStrip(1)), Strip(ARiver::GetStrip(0)), Picture(ARiverInt::GetPicture())};
     }},
    {"bridge_manager", ABridgeMgr::LoadAssets, ABridgeMgr::FreeAssets,
     [] { return std::vector<BSound*>{ABridgeMgr::GetSound(), ABridge::GetSound()}; },
     [] { return std::vector{Strip(ABridge::GetStrip(1)), Strip(ABridge::GetStrip(0))}; }},
    {"rails_laid", ATrackMgr::LoadAssets, ATrackMgr::FreeAssets,
     [] { return std::vector<BSound*>{ATrackMgr::GetSound()}; },
     [] {
         return std::vector{Picture(ATrack::GetPicture(1)), Picture(ATrack::GetPicture(0)),
                            Picture(ATrackInt::GetPicture())};
     }},
    {"horn", ATrainMgr::LoadAssets, ATrainMgr::FreeAssets, [] { return std::vector<BSound*>{ATrainMgr::GetHorn()}; },
     [] {
         return std::vector{Strip(ATrain::GetStrip(DIR_N)), Strip(ATrain::GetStrip(DIR_E)),
                            Strip(ATrain::GetStrip(DIR_S)), Strip(ATrain::GetStrip(DIR_W))};
     }},
};

using PieceAssets = vqtest::PieceAssets;

TEST_F(PieceAssets, EachManagerReadsExactlyItsChunks)
{
    for (const PieceFile& piece : kFiles) {
        SCOPED_TRACE(piece.firstSource);
        const int first = FirstSound(piece.firstSource);
        ASSERT_GE(first, 0) << "the manifest places the manager's sound";
        const int sounds = int(piece.sounds().size());
        const int count = sounds + int(piece.kept().size());
        ASSERT_LE(size_t(first + count), entry->chunks.size());
        // The file then stands at the next manager's first chunk.
        SeekChunk(first + count);
        const long end = file.Tell();

        SeekChunk(first);
        EXPECT_EQ(0, piece.load(&Screen(), &file));
        EXPECT_EQ(end, file.Tell());
        for (BSound* sound : piece.sounds())
            EXPECT_NE(nullptr, sound);
        // The pictures follow the sounds in manifest order.
        const std::vector<Kept> kept = piece.kept();
        for (size_t k = 0; k < kept.size(); ++k) {
            const vqassets::ChunkLine& line = entry->chunks[size_t(first + sounds) + k];
            SCOPED_TRACE("manifest line " + std::to_string(line.line));
            ASSERT_NE(nullptr, kept[k].first);
            EXPECT_EQ(line.kind == vqassets::ChunkKind::Strip ? line.frames : 1, kept[k].frames);
            EXPECT_EQ(line.width, kept[k].first->nWidth);
            EXPECT_EQ(line.height, kept[k].first->nHeight);
            EXPECT_EQ(line.originX, kept[k].first->nOffsetX);
        }
        piece.free();
        for (BSound* sound : piece.sounds())
            EXPECT_EQ(nullptr, sound);
        for (const Kept& k : piece.kept())
            EXPECT_EQ(nullptr, k.first);
    }
}

}  // namespace
