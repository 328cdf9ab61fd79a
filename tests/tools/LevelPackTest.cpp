// The level packer as the build runs it: sources in file-name order, a
// refused level fails with its file, level and line and writes nothing, and
// the check mode prints every parsed level.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "calvost/level/ALevelTable.h"
#include "common/CFileMM.h"
#include "support/LevelTextBuilder.h"
#include "support/TestEnv.h"
#include "win32/MFileSpec.h"

namespace fs = std::filesystem;

namespace {

using vqtest::LevelTextBuilder;

struct PackRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

PackRun Packer(const std::string& args)
{
    const std::string command = std::string(VQ_LEVEL_PACKER) + " " + args + " 2>&1";
    PackRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> chunk;
    size_t got;
    while ((got = fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        run.output.append(chunk.data(), got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A folder of level sources, each named by its name line.
std::string SourceFolder(const std::vector<std::pair<std::string, std::string>>& files)
{
    const std::string dir = vqtest::MakeTempDir("levels");
    for (const auto& [name, text] : files) {
        FILE* out = std::fopen((dir + "/" + name).c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    return dir;
}

std::string Named(const char* name) { return LevelTextBuilder().Set("name", name).Build(); }

class LevelPack : public testing::Test {
protected:
    void TearDown() override { nLevelCount = 1; }
};

TEST_F(LevelPack, PacksAFolderInFileNameOrder)
{
    const std::string dir = SourceFolder({{"b.lvl", Named("Bee")},
                                          {"10.lvl", Named("Ten")},
                                          {"a.lvl", Named("Ay")},
                                          {"notes.txt", "not a level"}});
    const std::string output = dir + "/data.mm";
    const PackRun run = Packer("-o " + output + " " + dir);
    ASSERT_EQ(0, run.status) << run.output;

    MFileSpec spec;
    std::strcpy(spec.szDir, dir.c_str());
    spec.SetName("data.mm");
    CFileMM container;
    ASSERT_EQ(0, container.Open(spec, BFILE_READ_EXISTING));
    // Entry 0 is the level list, right after the entry table.
    ASSERT_EQ(1, container.nEntries);
    EXPECT_EQ(container.Tell(), container.SeekEntry(0));
    auto table = std::make_unique<ALevelTable>();
    ASSERT_EQ(0, table->ReadLevelList(container)) << table->GetFaultText();
    EXPECT_EQ(3, nLevelCount);
    EXPECT_STREQ("Ten", table->GetLevelName(0));
    EXPECT_STREQ("Ay", table->GetLevelName(1));
    EXPECT_STREQ("Bee", table->GetLevelName(2));
    EXPECT_EQ(5800, table->GetRecord(2).lRoundBonus);
}

TEST_F(LevelPack, RefusedLevelNamesFileLevelAndLineAndWritesNothing)
{
    LevelTextBuilder bad;
    bad.Set("cars", "20\n0002070");
    const std::string dir = SourceFolder({{"1.lvl", Named("Good")}, {"2.lvl", bad.Build()}});
    const std::string output = dir + "/data.mm";
    const PackRun run = Packer("-o " + output + " " + dir);
    EXPECT_EQ(1, run.status);
    EXPECT_NE(std::string::npos,
              run.output.find(dir + "/2.lvl: level 1, line " + std::to_string(bad.LineOf("cars")) +
                              ": car count 20 is above 16"))
        << run.output;
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(LevelPack, CheckModePrintsEveryParsedLevel)
{
    const std::string dir = SourceFolder({{"only.lvl", Named("One\\rTwo")}});
    const PackRun run = Packer("--check " + dir + "/only.lvl");
    ASSERT_EQ(0, run.status) << run.output;
    for (const char* shown :
         {"only.lvl: level 0", "name: \"One\\rTwo\"", "rows: 4", "board x: 257",
          "    DBC\n    C0C\n    DBD\n    BB0\n", "car (2): 0002070 0302170",
          "motorcycle delay: 384/256 s", "flag (2): 00000301 02011301", "round bonus base: 5000"})
        EXPECT_NE(std::string::npos, run.output.find(shown)) << shown << "\n" << run.output;
    EXPECT_FALSE(fs::exists(dir + "/data.mm"));
}

// The check is the gate for shipped levels: it also wants each colour's
// flags numbered 1 to n, which packing for play does not.
TEST_F(LevelPack, CheckModeRefusesFlagNumbersWithGaps)
{
    LevelTextBuilder gap;
    gap.Set("flags", "2\n00000301\n01000303");
    const std::string dir = SourceFolder({{"gap.lvl", gap.Build()}});
    const PackRun check = Packer("--check " + dir);
    EXPECT_EQ(1, check.status);
    EXPECT_NE(std::string::npos,
              check.output.find(dir + "/gap.lvl: level 0, line " + std::to_string(gap.LineOf("flags") + 2) +
                                ": flag 2: number 3 of colour 0 is not 1 to 2"))
        << check.output;
    EXPECT_EQ(0, Packer("-o " + dir + "/data.mm " + dir).status) << "still a playable level";
}

TEST_F(LevelPack, ShippedLevelsPassTheCheck)
{
    const PackRun run = Packer("--check " + std::string(VQ_FIXTURE_DIR) + "/../../data/levels");
    EXPECT_EQ(0, run.status) << run.output;
}

// A 5 x 5 board: a car of type 1 enters from below up column 2, whose top
// is dented round cell (0,2), past flag 1#2; one push west puts it back.
LevelTextBuilder DentedColumn(const std::string& push = "# push 2.0 412 213 W   cell (0,2) back")
{
    LevelTextBuilder level;
    level.Before("header", push)
        .Set("rows", "5")
        .Set("cols", "5")
        .Set("boardy", "174")
        .Set("boardx", "199")
        .Set("map", "DBBC0\nC0D00\nC0C00\nC0C00\nBB000")
        .Set("cars", "1\n0402110")
        .Set("stations", "0")
        .Set("flags", "2\n02021501\n00021502");
    return level;
}

// A hold of a mouse button (the speed slider) is no push: the node model
// drives at the level's speed.
TEST_F(LevelPack, CheckModeDrivesTheCarsWithAndWithoutThePushes)
{
    const std::string dir =
        SourceFolder({{"dent.lvl", DentedColumn().Before("header", "# hold 1.0 right 20").Build()}});
    const PackRun run = Packer("--check " + dir);
    ASSERT_EQ(0, run.status) << run.output;
    for (const char* shown :
         {"routes, shipped layout: not won after 400 links", "car 0 (type 1) lights 1#1, circling",
          "routes, with the 1 pushes at their times: won after 4 links (about 6 s)", "lights 1#1 1#2",
          "layout after the pushes: DBC00 / C0C00 / C0C00 / C0C00 / BB000"})
        EXPECT_NE(std::string::npos, run.output.find(shown)) << shown << "\n" << run.output;
}

// Each broken solution is refused with what is wrong, naming file and level.
TEST_F(LevelPack, CheckModeRefusesABrokenRoute)
{
    struct Broken {
        const char* what;
        LevelTextBuilder level;
        const char* fault;
    };
    const Broken cases[] = {
        {"fired the wrong way", DentedColumn("# push 2.0 412 213 E"),
         "routes: \"# push 2.0 412 213 E\" hits no shown link"},
        {"pushed towards a road", DentedColumn("# push 2.0 354 271 N"),
         "routes: \"# push 2.0 354 271 N\" pushes towards a shown link at cell (0,2)"},
        {"pushed off the board", DentedColumn("# push 2.0 354 213 W"),
         "routes: \"# push 2.0 354 213 W\" pushes a link off the grid"},
        {"numbers against the route", DentedColumn().Set("flags", "2\n02021502\n00021501"),
         "routes: the pushes win it against the flag rules: 1#2 lit before 1#1"},
        {"won as shipped", DentedColumn().Set("map", "DBC00\nC0C00\nC0C00\nC0C00\nBB000"),
         "routes: the shipped layout is won without a push"},
    };
    for (const Broken& c : cases) {
        const std::string dir = SourceFolder({{"broken.lvl", c.level.Build()}});
        const PackRun run = Packer("--check " + dir);
        EXPECT_EQ(1, run.status) << c.what << "\n" << run.output;
        EXPECT_NE(std::string::npos, run.output.find(dir + "/broken.lvl: level 0: " + c.fault))
            << c.what << "\n" << run.output;
    }
}

// A line fired down an outer strip meets no link: on a level with
// motorcycles it is a shot at one waiting there, on others a mistake.
TEST_F(LevelPack, CheckModeTakesAShotDownAnOuterStripOnlyWhereMotorcyclesCome)
{
    for (const bool motorcycles : {true, false}) {
        LevelTextBuilder level = DentedColumn("# push 2.0 412 213 W\n# push 3.0 470 242 S   down the right strip");
        if (motorcycles)
            level.Set("motorcycles", "8\n20\n90\n250\n5");
        const std::string dir = SourceFolder({{"shot.lvl", level.Build()}});
        const PackRun run = Packer("--check " + dir);
        EXPECT_EQ(motorcycles ? 0 : 1, run.status) << run.output;
        EXPECT_EQ(!motorcycles, run.output.find("hits no shown link") != std::string::npos) << run.output;
    }
}

// Water (like pits, fuel and trains) ends routes the node model drives on,
// so a layout won on links alone is not refused where the level has it.
TEST_F(LevelPack, CheckModeLeavesAWaterLevelWonOnLinksToTheGame)
{
    const std::string dir = SourceFolder(
        {{"ford.lvl", DentedColumn().Set("map", "DBC00\nC0C00\nC0C00\nC0C00\nBB000").Set("rivers", "1\n023").Build()}});
    const PackRun run = Packer("--check " + dir);
    EXPECT_NE(std::string::npos, run.output.find("won on links alone: its water, pits, fuel or trains must fail it"))
        << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("won without a push")) << run.output;
}

// Two cars that reach one node together crash there, whatever the flags,
// unless a stop sign on the node holds them and lets one go after the other.
TEST_F(LevelPack, CheckModeCrashesCarsMeetingAtANodeWithoutAStopSign)
{
    struct Meeting {
        const char* signs;
        int status;
        std::vector<const char*> shown;
    };
    for (const Meeting& c : {Meeting{"0", 1,
                                     {"car 1 (type 1) lights nothing, meets another car at (1,1)",
                                      "routes: the pushes do not win it"}},
                             Meeting{"1\n01010", 1,
                                     {"routes, shipped layout: won after 4 links",
                                      "car 0 (type 0) lights 0#1", "car 1 (type 1) lights 1#1",
                                      "routes: the shipped layout is won without a push"}}}) {
        SCOPED_TRACE(c.signs);
        LevelTextBuilder crossing;
        crossing.Before("header", "# push 9.0 296 271 E")
            .Set("rows", "3")
            .Set("boardy", "232")
            .Set("map", "0C0\nBD0\n000")
            .Set("cars", "2\n0102070\n0201110")
            .Set("stations", "0")
            .Set("stopsigns", c.signs)
            .Set("flags", "2\n01000301\n00011501");
        const std::string dir = SourceFolder({{"crossing.lvl", crossing.Build()}});
        const PackRun run = Packer("--check " + dir);
        EXPECT_EQ(c.status, run.status);
        for (const char* shown : c.shown)
            EXPECT_NE(std::string::npos, run.output.find(shown)) << shown << "\n" << run.output;
    }
}

TEST_F(LevelPack, UsageAndCountErrors)
{
    EXPECT_EQ(2, Packer("").status);
    EXPECT_EQ(2, Packer("--check").status);
    EXPECT_EQ(2, Packer("--bogus x.lvl").status);
    EXPECT_EQ(1, Packer("--check " + vqtest::MakeTempDir("empty")).status);
    EXPECT_EQ(1, Packer("--check " + vqtest::TempRoot() + "/missing.lvl").status);
    const std::string sources = SourceFolder({{"1.lvl", Named("One")}});
    EXPECT_EQ(2, Packer("-o " + sources + "/no-such-folder/data.mm " + sources).status)
        << "a container that cannot be written";

    std::vector<std::pair<std::string, std::string>> many;
    for (int i = 0; i < 102; ++i)
        many.push_back({"l" + std::to_string(1000 + i) + ".lvl", Named("Many")});
    const PackRun run = Packer("--check " + SourceFolder(many));
    EXPECT_EQ(1, run.status);
    EXPECT_NE(std::string::npos, run.output.find("102 levels")) << run.output;
}

}  // namespace
