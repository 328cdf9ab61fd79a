/*
 * Exercises the level reader with level texts that are sound except for a chosen step.
 * LevelTextBuilder supplies the text and the line number of each step, ALevelText wraps the built
 * string, and ALevelTable::ReadLevel parses it into a numbered record. ReadLevel returns 0 when it
 * accepts the level and 1 when it refuses, after which GetFault gives the line and the message.
 * The last tests take the same texts through LoadLevelFile, which reads from disk into record 0
 * and reports through GetFaultText with the file name in front.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calvost/level/ALevelTable.h"
#include "calvost/level/ALevelText.h"
#include "support/LevelTextBuilder.h"
#include "support/TestEnv.h"
#include "win32/MFileSpec.h"

namespace {

using vqtest::LevelTextBuilder;

struct BadCase {
    // Becomes the last part of the test's name, so it must be unique and hold just letters, digits
    // or underscores, as GoogleTest requires.
    const char* label;
    const char* step;   // the step to replace
    std::string lines;  // its new lines
    // For a list the count stands on the first line, so 0 blames the count and k blames entry k:
    // the faulty second car of "2\n0002070\n0302470" has offset 2.
    int lineOffset;     // the faulty line, from the step's first line
    // Matched as a substring, so a case may leave out the rest of the message.
    const char* what;   // part of the message
};

class BadLevel : public testing::TestWithParam<BadCase> {};

// The builder turns the step and offset into an absolute line, so the cases stay right if earlier
// steps grow or shrink. Record 4 is the target, and its row count must still be 0 after the
// refusal.
TEST_P(BadLevel, IsRefusedAtItsLine)
{
    const BadCase& c = GetParam();
    LevelTextBuilder builder;
    builder.Set(c.step, c.lines);
    ALevelTable table;
    ALevelText text(builder.Build());
    ASSERT_EQ(1, table.ReadLevel(text, 4));
    EXPECT_EQ(builder.LineOf(c.step) + c.lineOffset, table.GetFault().Line());
    EXPECT_NE(nullptr, std::strstr(table.GetFault().What(), c.what)) << table.GetFault().What();
    // A refused level leaves its record as it was.
    EXPECT_EQ(0, table.GetRecord(4).lRows);
}

// Limits are probed just past their edge where it matters: 32 characters against 31, 17 cars
// against 16. A car entry reads row, column, type, heading: 0302470 is row 3, column 2, type 4,
// heading 7. A flag entry reads row, column, colour, direction, number: 01020301 is node (1, 2),
// colour 0, direction 3, number 1. Directions 1, 3, 5 and 7 are north, east, south and west.
// Messages count cars and flags from 1 but map rows from 0. "Column 3 is not a number" means a
// character position, while "column 3 is outside" means a board column.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevel,
    testing::Values(
        BadCase{"LongName", "name", std::string(32, 'N'), 0, "name: line longer than 31"},
        BadCase{"LongSolvedText", "solved", std::string(64, 'S'), 0, "longer than 63"},
        BadCase{"LongIntegerLine", "gridextra", "0" + std::string(300, ' '), 0, "longer than 255"},
        BadCase{"LongMapRow", "map", "DBC\n" + std::string(34, '0') + "\nDBD\nBB0", 1,
                "map row 1: line longer than 33"},
        BadCase{"LongCarEntry", "cars", "2\n0002070\n030217000", 2, "car 2: line longer than 8"},
        BadCase{"LongFlagEntry", "flags", "2\n00000301\n02011301" + std::string(9, '0'), 2,
                "flag 2: line longer than 16"},
        BadCase{"TooManyCars", "cars", "17\n0002070", 0, "car count 17 is above 16"},
        BadCase{"TooManyStations", "stations", "9\n02003", 0, "gas station count 9 is above 8"},
        BadCase{"TooManyPits", "pits", "17\n02003", 0, "construction pit count 17 is above 16"},
        BadCase{"TooManyStopSigns", "stopsigns", "17\n02003", 0, "stop sign count 17 is above 16"},
        BadCase{"TooManyRivers", "rivers", "5\n003", 0, "river count 5 is above 4"},
        BadCase{"TooManyFlags", "flags", "65\n00000301", 0, "flag count 65 is above 64"},
        BadCase{"NegativeCount", "pits", "-1", 0, "construction pit count -1 is negative"},
        BadCase{"NegativeExtraList", "extraB", "0\n-3", 1, "extra list B count -3"},
        BadCase{"TooManyRows", "rows", "34", 0, "rows 34 is not 1 to 33"},
        BadCase{"TooManyColumns", "cols", "40", 0, "columns 40 is not 1 to 33"},
        BadCase{"NoRows", "rows", "0", 0, "rows 0"},
        BadCase{"ZeroRowPitch", "rowpitch", "0", 0, "row pitch 0 is not above 0"},
        BadCase{"NegativeColumnPitch", "colpitch", "-58", 0, "column pitch -58"},
        BadCase{"CarType4", "cars", "2\n0002070\n0302470", 2,
                "car 2: type 4 is not 0, 1, 2, 3 or 6"},
        BadCase{"CarType7", "cars", "1\n0002770", 1, "type 7"},
        BadCase{"FlagColour5", "flags", "2\n00000301\n02015301", 2, "flag 2: colour 5"},
        BadCase{"FlagColour9", "flags", "1\n00009301", 1, "flag 1: colour 9 is not 0, 1, 2, 3 or 6"},
        BadCase{"FlagDirection0", "flags", "2\n00000301\n02011001", 2,
                "flag 2: direction 0 is not 1, 3, 5 or 7"},
        BadCase{"FlagDiagonal", "flags", "1\n01010401", 1, "direction 4 is not 1, 3, 5 or 7"},
        BadCase{"FlagEastOfLastColumn", "flags", "2\n00000301\n01020301", 2,
                "flag 2: the link east of node (1, 2) lies off the board"},
        BadCase{"FlagSouthOfLastRow", "flags", "1\n03010501", 1, "the link south of node (3, 1) lies off"},
        BadCase{"FlagNorthOfFirstRow", "flags", "1\n00010101", 1, "the link north of node (0, 1) lies off"},
        BadCase{"FlagWestOfFirstColumn", "flags", "1\n02000701", 1, "the link west of node (2, 0) lies off"},
        BadCase{"CarHeading0", "cars", "2\n0002070\n0302100", 2, "car 2: heading 0 is not 1, 3, 5 or 7"},
        BadCase{"CarHeadingDiagonal", "cars", "1\n0002040", 1, "car 1: heading 4 is not 1, 3, 5 or 7"},
        BadCase{"CarHeading9", "cars", "1\n0002190", 1, "heading 9 is not 1, 3, 5 or 7"},
        BadCase{"MissilesGoal0", "goals", "0\n12\n20", 0, "missiles goal 0 is below 1"},
        BadCase{"BlocksGoal0", "goals", "2\n0\n20", 1, "road links goal 0 is below 1"},
        BadCase{"TimeGoalNegative", "goals", "2\n12\n-5", 2, "time goal -5 is below 1"},
        BadCase{"RiverOrientation2", "rivers", "1\n002", 1, "river 1: orientation 2 is not 1 or 3"},
        BadCase{"RailOrientation0", "rails", "1\n010", 1, "railway line 1: orientation 0"},
        BadCase{"RiverOffTheBoard", "rivers", "1\n033", 1, "index 3 is outside"},
        BadCase{"NoFlags", "flags", "0\n00000301", 0, "at least one flag"},
        BadCase{"FlagOffTheBoard", "flags", "2\n00000301\n04011301", 2, "row 4 is outside"},
        BadCase{"FlagAtMinusOne", "flags", "1\n00-10301", 1, "column 3 is not a number"},
        BadCase{"StopSignAtMinusOne", "stopsigns", "1\n-1000", 1, "column 1 is not a number"},
        BadCase{"CarFarOffTheBoard", "cars", "1\n0003070", 1, "column 3 is outside"},
        BadCase{"ShortEntry", "stations", "1\n0200", 1, "shorter than its 5 columns"},
        BadCase{"CommentBetweenEntries", "cars", "2\n0002070\n# car 2", 2,
                "car 2: column 1 is not a number"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.label); });

// A river runs between node rows and a railway between node columns: their
// index bound must not be worked out from a board size that is refused.
TEST(LevelCheck, LowestIntBoardSizeIsRefusedAtItsLine)
{
    // Pairs each size with the list whose index depends on it: rivers with rows, rails with
    // columns. Subtracting one from -2147483648 overflows a 32-bit int, which is undefined
    // behaviour in C++, so the size has to be refused before it is used.
    const struct {
        const char* size;
        const char* list;
        const char* entries;
        const char* what;
    } cases[] = {
        {"rows", "rivers", "1\n003", "rows -2147483648 is not 1 to 33"},
        {"cols", "rails", "1\n001", "columns -2147483648 is not 1 to 33"},
    };
    for (const auto& c : cases) {
        LevelTextBuilder builder;
        builder.Set(c.size, "-2147483648").Set(c.list, c.entries);
        ALevelTable table;
        ALevelText text(builder.Build());
        ASSERT_EQ(1, table.ReadLevel(text, 0)) << c.size;
        EXPECT_EQ(builder.LineOf(c.size), table.GetFault().Line());
        // Compares the whole message, so the lowest int must also be printed correctly.
        EXPECT_STREQ(c.what, table.GetFault().What());
    }
}

// Cars accept -1 where flags and stop signs do not. Entry -100050 is row -1, column 0, heading 5,
// so it drives south onto the board; 01-1030 is row 1, column -1, heading 3, so it drives east
// onto it.
TEST(LevelCheck, CarsMayEnterFromTheLeftOrTopEdge)
{
    ALevelTable table;
    ALevelText text(LevelTextBuilder().Set("cars", "3\n-100050\n01-1030\n0302170").Build());
    EXPECT_EQ(0, table.ReadLevel(text, 0)) << table.GetFault().What();
}

TEST(LevelCheck, FlagsMayStandOnEveryLinkOfTheBoard)
{
    // Both ends of the board: north and west of the far corner, east and
    // south of the near one.
    ALevelTable table;
    // Node (3, 2) is the far corner, with links north (1) and west (7); node (0, 0) is the near
    // one, with links east (3) and south (5).
    ALevelText text(LevelTextBuilder().Set("flags", "4\n03020101\n03020702\n00000303\n00000504").Build());
    EXPECT_EQ(0, table.ReadLevel(text, 0)) << table.GetFault().What();
}

// Each colour's flags must be numbered 1 to n for a shipped level, which
// the harder difficulties could not win otherwise; a level that is only to
// be played (a puzzle file, the data container) may number them freely.
TEST(LevelCheck, ShippedLevelsNumberEachColoursFlagsOneToN)
{
    // The upper limit n is the number of flags of that colour, not of the whole list: with one
    // flag each of colours 0 and 1, number 2 of colour 1 is already out of range. Order is free,
    // so 2 before 1 passes.
    const struct {
        const char* flags;
        int badEntry;  // 0: sound
        const char* what;
    } cases[] = {
        {"3\n00000302\n01000301\n02011301", 0, ""},
        {"1\n00000302", 1, "flag 1: number 2 of colour 0 is not 1 to 1"},
        {"2\n00000301\n01000303", 2, "flag 2: number 3 of colour 0 is not 1 to 2"},
        {"2\n00000301\n01000301", 2, "flag 2: number 1 of colour 0 is used twice"},
        {"2\n00000300\n01000301", 1, "number 0 of colour 0 is not 1 to 2"},
        {"2\n00000301\n01011302", 2, "flag 2: number 2 of colour 1 is not 1 to 1"},
        // The all-terrain vehicle's flags never count: any numbers.
        {"3\n00000301\n01002307\n02012307", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        LevelTextBuilder builder;
        builder.Set("flags", c.flags);
        ALevelTable table;
        ALevelText playable(builder.Build());
        // The plain reading must accept even the badly numbered lists, which shows that the
        // refusal below comes from CHECK_SHIPPED alone.
        EXPECT_EQ(0, table.ReadLevel(playable, 0)) << table.GetFault().What();
        ALevelText shipped(builder.Build());
        ASSERT_EQ(c.badEntry ? 1 : 0, table.ReadLevel(shipped, 1, CHECK_SHIPPED));
        if (!c.badEntry)
            continue;
        EXPECT_EQ(builder.LineOf("flags") + c.badEntry, table.GetFault().Line());
        EXPECT_NE(nullptr, std::strstr(table.GetFault().What(), c.what)) << table.GetFault().What();
    }
}

TEST(LevelCheck, TextEndingEarlyIsRefused)
{
    LevelTextBuilder builder;
    // Cuts the text at the gas station count, so the message must name the value that was being
    // sought when the text ran out.
    builder.CutFrom("stations");
    ALevelTable table;
    ALevelText text(builder.Build());
    ASSERT_EQ(1, table.ReadLevel(text, 0));
    EXPECT_NE(nullptr, std::strstr(table.GetFault().What(), "ends early: gas station count"));
}

TEST(LevelCheck, MissingClosingLineIsHarmless)
{
    LevelTextBuilder builder;
    // Here the cut takes away just the end step, after the data the reader needs, so the level
    // still loads.
    builder.CutFrom("end");
    ALevelTable table;
    ALevelText text(builder.Build());
    EXPECT_EQ(0, table.ReadLevel(text, 0)) << table.GetFault().What();
}

TEST(LevelCheck, EarliestFaultIsReported)
{
    LevelTextBuilder builder;
    // Both steps are faulty on their own, 40 rows and an empty flag list; the fault must point at
    // the rows.
    builder.Set("rows", "40").Set("flags", "0\n00000301");
    ALevelTable table;
    ALevelText text(builder.Build());
    ASSERT_EQ(1, table.ReadLevel(text, 0));
    EXPECT_EQ(builder.LineOf("rows"), table.GetFault().Line());
}

// A puzzle file in the temporary folder, as the open-file dialog names it.
MFileSpec PuzzleSpec(const char* name, const std::string& bytes)
{
    // Writes the bytes to disk, then splits the returned path at its last slash into folder and
    // name. The path must contain a slash and the folder must fit in szDir, because strcpy does
    // not check the length.
    const std::string path = vqtest::WriteTempFile(name, bytes);
    MFileSpec spec;
    const size_t slash = path.rfind('/');
    std::strcpy(spec.szDir, path.substr(0, slash).c_str());
    spec.SetName(name);
    return spec;
}

TEST(LevelFile, SoundPuzzleReplacesRecordZero)
{
    ALevelTable table;
    MFileSpec spec = PuzzleSpec("good.puz", LevelTextBuilder().Set("name", "Puzzle").Build());
    ASSERT_EQ(0, table.LoadLevelFile(spec)) << table.GetFaultText();
    EXPECT_STREQ("Puzzle", table.GetRecord(0).szName);
    EXPECT_EQ(5000, table.GetRecord(0).lRoundBonus);
    // The level count is read without going through the table, so it is shared state that the load
    // has to set to 1.
    EXPECT_EQ(1, nLevelCount);
}

TEST(LevelFile, BadPuzzleIsRefusedWithItsFileAndLine)
{
    ALevelTable table;
    // A good puzzle goes in first so that record 0 holds a name that a failed load could destroy;
    // "Kept" must survive.
    MFileSpec good = PuzzleSpec("first.puz", LevelTextBuilder().Set("name", "Kept").Build());
    ASSERT_EQ(0, table.LoadLevelFile(good));

    LevelTextBuilder builder;
    builder.Set("cars", "20\n0002070");
    MFileSpec bad = PuzzleSpec("bad.puz", builder.Build());
    EXPECT_EQ(1, table.LoadLevelFile(bad));
    // The full text is file name, level, line and fault. The line is that of the car count, since
    // 20 is refused before any entry matters.
    const std::string expected = "bad.puz: level 0, line " +
        std::to_string(builder.LineOf("cars")) + ": car count 20 is above 16";
    EXPECT_EQ(expected, table.GetFaultText());
    EXPECT_STREQ("Kept", table.GetRecord(0).szName);
}

TEST(LevelFile, MissingOrOversizedFileIsRefused)
{
    ALevelTable table;
    // The file is written under one name and the spec then renamed, so the folder exists and just
    // the file is absent.
    MFileSpec missing = PuzzleSpec("there.puz", "");
    missing.SetName("not-there.puz");
    EXPECT_EQ(1, table.LoadLevelFile(missing));
    EXPECT_NE(nullptr, std::strstr(table.GetFaultText(), "does not exist"));

    // One byte over the limit, the smallest size that must be refused.
    MFileSpec huge = PuzzleSpec("huge.puz", std::string(ALevelText::kMaxSize + 1, '#'));
    EXPECT_EQ(1, table.LoadLevelFile(huge));
    EXPECT_NE(nullptr, std::strstr(table.GetFaultText(), "larger than"));
}

}  // namespace
