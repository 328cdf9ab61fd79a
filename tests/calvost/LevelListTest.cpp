/*
 * Checks how a level list is read out of a data container. Each test builds chunks in memory,
 * writes them to data.mm in the temp folder, opens that file and has an ALevelTable read it;
 * ListRead keeps the table and whatever was raised for the assertions. The first chunk gives the
 * level count and each following one a level. The count lands in the global nLevelCount, so the
 * fixture puts it back after every test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calvost/level/ALevelTable.h"
#include "common/CException.h"
#include "common/CFileMM.h"
#include "support/ContainerBuilder.h"
#include "support/LevelTextBuilder.h"
#include "support/TestEnv.h"
#include "win32/MFileSpec.h"

namespace {

using vqtest::Chunk;
using vqtest::ContainerBuilder;
using vqtest::LevelTextBuilder;

std::string LevelNamed(const char* name) { return LevelTextBuilder().Set("name", name).Build(); }

// A data container: one entry holding the given chunks.
std::string DataContainer(const std::vector<std::string>& chunks)
{
    ContainerBuilder builder;
    builder.Entry();
    for (const std::string& chunk : chunks)
        builder.Add(chunk);
    return builder.Bytes();
}

// Opens the container and reads its level list; the line of the
// CFileException it raised, 0 when none.
struct ListRead {
    ALevelTable table;
    std::string file;
    // Stays 0, with file empty, when nothing is raised, so a missing fault fails both comparisons
    // in RaisesAtItsLine.
    int line = 0;

    explicit ListRead(const std::string& bytes)
    {
        vqtest::WriteTempFile("data.mm", bytes);
        MFileSpec spec;
        std::strcpy(spec.szDir, vqtest::TempRoot().c_str());
        spec.SetName("data.mm");
        CFileMM mm;
        mm.Open(spec, BFILE_READ_EXISTING);
        // Only the read is inside the try: an exception from Open fails the test instead of
        // passing for a list fault. gtest's ASSERT macros can't be used in a constructor, so the
        // check is an EXPECT.
        try {
            EXPECT_EQ(0, table.ReadLevelList(mm));
        } catch (const CFileException& e) {
            file = e.pszFile;
            line = e.nLine;
        }
    }
};

class LevelList : public testing::Test {
protected:
    // Reading a list overwrites this global; a leftover count would change what GetLevelName
    // returns in later tests of the same program.
    void TearDown() override { nLevelCount = 1; }
};

TEST_F(LevelList, ReadsTheCountThenEveryLevel)
{
    // An odd-sized count chunk carries a pad byte; the chunk's rest is skipped.
    ListRead r(DataContainer(
        {Chunk(CODE_FILE, "# levels\n3\nignored"), Chunk(CODE_FILE, LevelNamed("Zero")),
         Chunk(CODE_FILE, LevelNamed("One")), Chunk(CODE_FILE, LevelNamed("Two"))}));
    ASSERT_EQ(0, r.line) << r.table.GetFaultText();
    EXPECT_EQ(3, nLevelCount);
    EXPECT_STREQ("One", r.table.GetLevelName(1));
    EXPECT_STREQ("Two", r.table.GetLevelName(2));
    EXPECT_STREQ("", r.table.GetLevelName(3));
    // The bonus follows from the index, not from the text: 400 * 2 + 5000 = 5800.
    EXPECT_EQ(5800, r.table.GetRecord(2).lRoundBonus);
}

// The count bounds the names, not what the table holds: a table filled
// with four levels, then counted as three, names no fourth.
TEST_F(LevelList, NamesNoLevelOnePastTheCountOfAFilledTable)
{
    ListRead r(DataContainer({Chunk(CODE_FILE, "4\n"), Chunk(CODE_FILE, LevelNamed("Zero")),
                              Chunk(CODE_FILE, LevelNamed("One")), Chunk(CODE_FILE, LevelNamed("Two")),
                              Chunk(CODE_FILE, LevelNamed("Three"))}));
    ASSERT_EQ(0, r.line) << r.table.GetFaultText();
    // Shows that the fourth name was there, so the empty string below comes from the lowered
    // count.
    ASSERT_STREQ("Three", r.table.GetLevelName(3));
    nLevelCount = 3;
    EXPECT_STREQ("Two", r.table.GetLevelName(2));
    EXPECT_STREQ("", r.table.GetLevelName(3));
}

struct ListFault {
    const char* label;
    std::vector<std::string> chunks;
    const char* file;
    int line;
};

class BadLevelList : public LevelList, public testing::WithParamInterface<ListFault> {};

TEST_P(BadLevelList, RaisesAtItsLine)
{
    ListRead r(DataContainer(GetParam().chunks));
    EXPECT_EQ(GetParam().file, r.file);
    EXPECT_EQ(GetParam().line, r.line);
}

const char* const kGame = "Code/calvost/AGameCalvost";

// 748 rejects the first chunk's type, 754 the count, 776 a level by its chunk type or its text.
// The table holds 101 levels, so 102 is the smallest count too large. When chunks run out, the
// fault comes from CFileIFF and not from the list code. Labels become test names, so they must be
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelList,
    testing::Values(ListFault{"FirstChunkNotText",
                              {Chunk(CODE_RGBA, "1\n"), Chunk(CODE_FILE, LevelNamed("A"))},
                              kGame,
                              748},
                    ListFault{"CountZero", {Chunk(CODE_FILE, "0\n")}, kGame, 754},
                    ListFault{"CountWithoutDigits", {Chunk(CODE_FILE, "levels\n")}, kGame, 754},
                    ListFault{"CountAboveTheTable", {Chunk(CODE_FILE, "102\n")}, kGame, 754},
                    ListFault{"CountNegative", {Chunk(CODE_FILE, "-4\n")}, kGame, 754},
                    ListFault{"LevelChunkNotText",
                              {Chunk(CODE_FILE, "1\n"), Chunk(CODE_WAVE, LevelNamed("A"))},
                              kGame,
                              776},
                    ListFault{"LevelTextUnsound",
                              {Chunk(CODE_FILE, "1\n"),
                               Chunk(CODE_FILE, LevelTextBuilder().Set("rows", "34").Build())},
                              kGame,
                              776},
                    ListFault{"FewerLevelsThanCounted",
                              {Chunk(CODE_FILE, "2\n"), Chunk(CODE_FILE, LevelNamed("A"))},
                              "Code/common/CFileIFF",
                              189}),
    [](const testing::TestParamInfo<ListFault>& info) { return std::string(info.param.label); });

TEST_F(LevelList, TextRunningPastItsChunkIsRefusedUnread)
{
    // The level's text is split over two chunks: the reader stops at the
    // end of the first and never takes the second's lines as its own.
    const std::string text = LevelNamed("Split");
    // Cuts at the first run of seven lines of 0. The builder's text must contain one: otherwise
    // find gives npos and substr(cut) throws std::out_of_range before anything is read.
    const size_t cut = text.find("\n0\n0\n0\n0\n0\n0\n0\n");
    ListRead r(DataContainer({Chunk(CODE_FILE, "2\n"), Chunk(CODE_FILE, text.substr(0, cut)),
                              Chunk(CODE_FILE, text.substr(cut))}));
    EXPECT_EQ(776, r.line);
    EXPECT_NE(nullptr, std::strstr(r.table.GetFaultText(), "vellquorrdata00.mm: level 0, line "));
    EXPECT_NE(nullptr, std::strstr(r.table.GetFaultText(), "ends early")) << r.table.GetFaultText();
}

TEST_F(LevelList, UnsoundLevelNamesTheContainerLevelAndLine)
{
    LevelTextBuilder bad;
    // One car whose fifth character, the type, is 4. LineOf gives the line of the count, so the
    // entry is one line further on. The message counts cars from 1 but levels from 0.
    bad.Set("cars", "1\n0002470");
    ListRead r(DataContainer({Chunk(CODE_FILE, "2\n"), Chunk(CODE_FILE, LevelNamed("Good")),
                              Chunk(CODE_FILE, bad.Build())}));
    EXPECT_EQ(776, r.line);
    EXPECT_EQ("vellquorrdata00.mm: level 1, line " + std::to_string(bad.LineOf("cars") + 1) +
                  ": car 1: type 4 is not 0, 1, 2, 3 or 6",
              r.table.GetFaultText());
}

}  // namespace
