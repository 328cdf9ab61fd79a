// The flag manager's part of asset entry 6, read from the generated
// container where the manifest places it: the placement sound, the flag
// sound and ten strips, no chunk more or less.
#include <gtest/gtest.h>

#include <cstdio>

#include "assets/Manifest.h"
#include "calvost/board/AFlag.h"
#include "calvost/board/AFlagMgr.h"
#include "common/CFileMM.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "support/engine/EngineHarness.h"
#include "win32/MFileSpec.h"
#include "win32/MSoundManager.h"

namespace {

constexpr int kFlagChunks = 12;

void Skip(CFileMM& file, int chunks)
{
    for (int i = 0; i < chunks; ++i) {
        ChunkHeader header;
        file.Descend(&header);
        file.Ascend();
    }
}

TEST(FlagAssets, LoadAssetsReadsExactlyTheFlagChunks)
{
    const vqassets::Manifest manifest = vqassets::ReadManifest(VQ_ASSET_MANIFEST);
    const vqassets::EntryBlock* entry = manifest.FindEntry(6);
    ASSERT_NE(nullptr, entry);
    int first = -1;
    for (size_t i = 0; i < entry->chunks.size() && first < 0; ++i)
        if (entry->chunks[i].source == "flag_placed")
            first = int(i);
    ASSERT_GE(first, 0) << "the manifest places the flags' sounds";
    ASSERT_LE(size_t(first + kFlagChunks), entry->chunks.size());

    vqtest::HeadlessEngine engine(800, 600);
    vqtest::TestScreen& screen = engine.Screen();
    ASSERT_EQ(host::S_OK, MSoundManager::GetInstance()->Init(screen.hWnd, host::DSSCL_PRIORITY, 2, 22050, 16));
    MFileSpec spec;
    std::snprintf(spec.szDir, sizeof spec.szDir, "%s", VQ_RUNTIME_DIR);
    spec.SetName("vellquorrassets.mm");
    CFileMM file;
    ASSERT_EQ(MRES_OK, file.Open(spec, BFILE_READ_EXISTING));
    file.SeekEntry(6);
    Skip(file, first + kFlagChunks);
    const long end = file.Tell();

    file.SeekEntry(6);
    Skip(file, first);
    EXPECT_EQ(0, AFlagMgr::LoadAssets(&screen, &file));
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
    MSoundManager::DestroyInstance();
}

}  // namespace
