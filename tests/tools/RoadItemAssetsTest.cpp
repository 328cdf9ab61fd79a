// The parts of asset entry 6 that the stop-sign, construction-pit and gas
// managers load, read from the generated container where the manifest
// places them: their sound and pictures or strips, no chunk more or less.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assets/Manifest.h"
#include "calvost/board/AConstruction.h"
#include "calvost/board/AConstructionMgr.h"
#include "calvost/board/AGasMgr.h"
#include "calvost/board/AStopSign.h"
#include "calvost/board/AStopSignMgr.h"
#include "common/CFileMM.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "support/engine/EngineHarness.h"
#include "win32/MFileSpec.h"
#include "win32/MSoundManager.h"

namespace {

// Steps over whole chunks from the file's current position: Descend enters the next chunk and the
// matching Ascend leaves it without reading its body. A count of 0 leaves the file where it
// stands.
void Skip(CFileMM& file, int chunks)
{
    for (int i = 0; i < chunks; ++i) {
        ChunkHeader header;
        file.Descend(&header);
        file.Ascend();
    }
}

// The size of a loaded picture or of a strip's first frame, and its frames.
struct Loaded {
    CSprite* frame;
    int frames;
};
Loaded Picture(CSprite* sprite) { return {sprite, sprite ? 1 : 0}; }
// A null strip gives a null frame and 0 frames instead of being dereferenced, so the table's
// getters can also be called after the assets are freed.
Loaded Strip(CSpriteArray* strip) { return {strip ? strip->GetFrame(0) : nullptr, strip ? strip->nCount : 0}; }

struct ManagerFile {
    const char* firstSource;  // the manifest's source of the manager's sound
    int (*load)(CScreen*, CFileMM*);
    void (*free)();
    BSound* (*sound)();
    std::vector<Loaded> (*loaded)();
};

// Each lambda lists its pictures in chunk order, because the test pairs them with manifest lines
// by index. That is why the construction strips are named 1 before 0. The lambdas capture nothing,
// so they convert to the plain function pointers of ManagerFile.
const ManagerFile kFiles[] = {
    {"stop_sign", AStopSignMgr::LoadAssets, AStopSignMgr::FreeAssets, AStopSignMgr::GetSound,
     [] { return std::vector<Loaded>{Picture(AStopSign::GetPicture())}; }},
    {"pit_placed", AConstructionMgr::LoadAssets, AConstructionMgr::FreeAssets, AConstructionMgr::GetSound,
     [] { return std::vector<Loaded>{Strip(AConstruction::GetStrip(1)), Strip(AConstruction::GetStrip(0))}; }},
    {"station_placed", AGasMgr::LoadAssets, AGasMgr::FreeAssets, AGasMgr::GetSound,
     [] {
         std::vector<Loaded> pictures;
         for (int i = 0; i < AGasMgr::kPictures; ++i)
             pictures.push_back(Picture(AGasMgr::GetPicture(i)));
         return pictures;
     }},
};

TEST(RoadItemAssets, EachManagerReadsExactlyItsChunks)
{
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

    for (const ManagerFile& manager : kFiles) {
        SCOPED_TRACE(manager.firstSource);
        // -1 means not found. The loop also stops as soon as first is set, so the earliest
        // matching sound wins if a source occurs twice.
        int first = -1;
        for (size_t i = 0; i < entry->chunks.size() && first < 0; ++i)
            if (entry->chunks[i].source == manager.firstSource && entry->chunks[i].kind == vqassets::ChunkKind::Sound)
                first = int(i);
        ASSERT_GE(first, 0) << "the manifest places the manager's sound";
        // Every manager is positioned afresh from the start of the entry, so its result does not
        // depend on where the previous one left the file.
        file.SeekEntry(6);
        Skip(file, first);
        EXPECT_EQ(0, manager.load(&screen, &file));
        EXPECT_NE(nullptr, manager.sound());
        const std::vector<Loaded> loaded = manager.loaded();
        // The pictures follow the sound in manifest order; the file then
        // stands at the next manager's first chunk.
        for (size_t i = 0; i < loaded.size(); ++i) {
            // The 1 steps over the sound: with first at 10, loaded[0] belongs to chunk 11 and
            // loaded[1] to chunk 12.
            const vqassets::ChunkLine& line = entry->chunks[size_t(first) + 1 + i];
            SCOPED_TRACE("manifest line " + std::to_string(line.line));
            // Fatal rather than an EXPECT, since the next lines dereference the frame.
            ASSERT_NE(nullptr, loaded[i].frame);
            EXPECT_EQ(line.width, loaded[i].frame->nWidth);
            EXPECT_EQ(line.height, loaded[i].frame->nHeight);
            EXPECT_EQ(line.originX, loaded[i].frame->nOffsetX);
            if (line.kind == vqassets::ChunkKind::Strip) {
                EXPECT_EQ(line.frames, loaded[i].frames);
            }
        }
        // Taken before the seek below moves the file. The same place is then reached by skipping
        // alone: the sound plus the loaded pictures, so first + 3 for the two construction strips.
        const long end = file.Tell();
        file.SeekEntry(6);
        Skip(file, first + 1 + int(loaded.size()));
        EXPECT_EQ(file.Tell(), end);
        manager.free();
        // The getters are asked again after the free, because the vector above still holds the old
        // pointers.
        EXPECT_EQ(nullptr, manager.sound());
        EXPECT_EQ(nullptr, manager.loaded()[0].frame);
    }
    MSoundManager::DestroyInstance();
}

}  // namespace
