// The flag manager's part of asset entry 6, read from the generated
// container where the manifest places it: the placement sound, the flag
// sound and ten strips, no chunk more or less.
#include <gtest/gtest.h>

#include <string>

#include "calvost/board/AFlag.h"
#include "calvost/board/AFlagMgr.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "PieceAssetsFixture.h"

namespace {

constexpr int kFlagChunks = 12;

using FlagAssets = vqtest::PieceAssets;

TEST_F(FlagAssets, LoadAssetsReadsExactlyTheFlagChunks)
{
    const int first = FirstSound("flag_placed");
    ASSERT_GE(first, 0) << "the manifest places the flags' sounds";
    ASSERT_LE(size_t(first + kFlagChunks), entry->chunks.size());
    SeekChunk(first + kFlagChunks);
    const long end = file.Tell();

    SeekChunk(first);
    EXPECT_EQ(0, AFlagMgr::LoadAssets(&Screen(), &file));
    EXPECT_EQ(end, file.Tell());
    EXPECT_NE(nullptr, AFlagMgr::GetPlacementSound());
    EXPECT_NE(nullptr, AFlag::GetSound());
    // The strips in load order: colours 0, 1, 6, 3, 2, each horizontal then vertical.
    int chunk = first + 2;
    for (int colour : {0, 1, 6, 3, 2})
        for (int direction : {3, 5}) {
            const vqassets::ChunkLine& line = entry->chunks[size_t(chunk++)];
            SCOPED_TRACE("manifest line " + std::to_string(line.line));
            EXPECT_EQ(colour, line.params.Int("type"));
            EXPECT_EQ(direction == 3 ? "h" : "v", line.params.Text("dir"));
            CSpriteArray* strip = AFlag::StripFor(colour, direction);
            ASSERT_NE(nullptr, strip);
            ASSERT_EQ(line.frames, strip->nCount);
            EXPECT_EQ(line.width, strip->GetFrame(0)->nWidth);
            EXPECT_EQ(line.originX, strip->GetFrame(0)->nOffsetX);
        }
    AFlagMgr::FreeAssets();
    EXPECT_EQ(nullptr, AFlag::StripFor(0, 3));
    EXPECT_EQ(nullptr, AFlagMgr::GetPlacementSound());
}

}  // namespace
