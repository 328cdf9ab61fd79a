// The data container the build leaves beside the executable reads back as
// the game reads it: every level source, in file-name order, and the
// sample puzzle file loads as record 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "calvost/level/ALevelTable.h"
#include "calvost/level/ALevelText.h"
#include "common/CFileMM.h"
#include "win32/MFileSpec.h"

namespace fs = std::filesystem;

namespace {

// Checks the packed level data against the sources it was built from. The container is read in one
// go by ReadLevelList into one table, the sources are parsed one by one through ReadLevel into a
// second, and the records of equal index are compared byte for byte. A puzzle file then goes
// through the same table class on its own path, LoadLevelFile.
const std::string kDataDir = std::string(VQ_FIXTURE_DIR) + "/../../data";

std::vector<std::string> LevelSources()
{
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(kDataDir + "/levels"))
        if (entry.path().extension() == ".lvl")
            files.push_back(entry.path().string());
    // A directory iterator gives its entries in no fixed order, so the sort is what makes index i
    // stand for record i.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

MFileSpec SpecOf(const std::string& dir, const char* name)
{
    MFileSpec spec;
    std::strcpy(spec.szDir, dir.c_str());
    spec.SetName(name);
    return spec;
}

TEST(ShippedLevels, DataContainerHoldsEverySourceInFileNameOrder)
{
    MFileSpec spec = SpecOf(VQ_RUNTIME_DIR, "vellquorrdata00.mm");
    CFileMM container;
    ASSERT_EQ(0, container.Open(spec, BFILE_EXISTS))
        << "the build packs the levels into " << VQ_RUNTIME_DIR << "/vellquorrdata00.mm";
    ASSERT_EQ(0, container.Open(spec, BFILE_READ_EXISTING));
    auto table = std::make_unique<ALevelTable>();
    ASSERT_EQ(0, table->ReadLevelList(container)) << table->GetFaultText();

    const std::vector<std::string> sources = LevelSources();
    ASSERT_GE(sources.size(), 3u);
    EXPECT_EQ(int(sources.size()), nLevelCount);
    auto fromSource = std::make_unique<ALevelTable>();
    for (size_t i = 0; i < sources.size(); ++i) {
        ALevelText text(Contents(sources[i]));
        ASSERT_EQ(0, fromSource->ReadLevel(text, int(i))) << sources[i];
        // The comparison takes in the whole record, also bytes behind a string's end, so both
        // tables must agree there too.
        EXPECT_EQ(0,
                  std::memcmp(&fromSource->GetRecord(int(i)), &table->GetRecord(int(i)),
                              sizeof(LevelRecord)))
            << sources[i];
        EXPECT_EQ(int(i), table->GetRecord(int(i)).rglHeader[1])
            << "level number of " << sources[i];
    }
    // The count is global and outlives the test, so later tests in this process start from 1.
    nLevelCount = 1;
}

TEST(ShippedLevels, SamplePuzzleLoads)
{
    auto table = std::make_unique<ALevelTable>();
    MFileSpec spec = SpecOf(kDataDir + "/puzzles", "wait-for-it.puz");
    ASSERT_EQ(0, table->LoadLevelFile(spec)) << table->GetFaultText();
    EXPECT_STREQ("Wait\rfor It", table->GetRecord(0).szName);
}

}  // namespace
