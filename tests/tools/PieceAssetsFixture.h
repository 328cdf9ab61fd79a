#pragma once
// The generated asset container opened on a headless engine with a sound
// manager, and asset entry 6 of the manifest, for the tests that check
// which chunks of that entry each board-piece manager reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "assets/Manifest.h"
#include "common/CFileMM.h"
#include "support/engine/EngineHarness.h"
#include "win32/MFileSpec.h"
#include "win32/MSoundManager.h"

namespace vqtest {

class PieceAssets : public ::testing::Test {
protected:
    static constexpr int kEntry = 6;

    void SetUp() override
    {
        manifest = vqassets::ReadManifest(VQ_ASSET_MANIFEST);
        entry = manifest.FindEntry(kEntry);
        ASSERT_NE(nullptr, entry);
        ASSERT_EQ(host::S_OK, MSoundManager::GetInstance()->Init(Screen().hWnd, host::DSSCL_PRIORITY, 2, 22050, 16));
        MFileSpec spec;
        std::snprintf(spec.szDir, sizeof spec.szDir, "%s", VQ_RUNTIME_DIR);
        spec.SetName("vellquorrassets.mm");
        ASSERT_EQ(MRES_OK, file.Open(spec, BFILE_READ_EXISTING));
    }
    void TearDown() override { MSoundManager::DestroyInstance(); }

    TestScreen& Screen() { return engine.Screen(); }

    // The index in the entry of the first sound chunk made from source, or -1.
    int FirstSound(const std::string& source) const
    {
        for (size_t i = 0; i < entry->chunks.size(); ++i)
            if (entry->chunks[i].source == source && entry->chunks[i].kind == vqassets::ChunkKind::Sound)
                return int(i);
        return -1;
    }

    // Places the file at the given chunk of the entry.
    void SeekChunk(int chunk)
    {
        file.SeekEntry(kEntry);
        for (int i = 0; i < chunk; ++i) {
            ChunkHeader header;
            file.Descend(&header);
            file.Ascend();
        }
    }

    vqassets::Manifest manifest;
    const vqassets::EntryBlock* entry = nullptr;
    HeadlessEngine engine{800, 600};
    CFileMM file;
};

}  // namespace vqtest
