/*
 * Checks how a level's text becomes a LevelRecord. Most tests replace blocks of the builder's base
 * text with Set, then run ALevelReader over the result through Read, which keeps the record, the
 * lines where steps and entries were found, and the fault. The LevelTable tests go through
 * ALevelTable::ReadLevel instead and look at what depends on the level's index.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calvost/level/ALevelReader.h"
#include "calvost/level/ALevelTable.h"
#include "calvost/level/ALevelText.h"
#include "support/LevelTextBuilder.h"

namespace {

using vqtest::LevelTextBuilder;

// Reads a text without checking it.
struct Read {
    LevelRecord rec{};
    LevelLines lines;
    ALevelFault fault;

    explicit Read(const std::string& bytes)
    {
        ALevelText text(bytes);
        ALevelReader(text, rec, lines, fault).ReadAll();
    }
};

// Finds a step's index in the layout, used to look up its line in rgnStep. For FIELD_LIST steps
// nSize tells which list it is; a negative list accepts the first step of the kind. The -1 for no
// match is not a valid index.
int StepOf(LevelFieldKind kind, int list = -1)
{
    const LevelField* layout = GetTextLayout();
    for (int step = 0; step < kLevelSteps; ++step)
        if (layout[step].nKind == kind && (list < 0 || layout[step].nSize == list))
            return step;
    return -1;
}

std::string Entry(const ItemEntry& entry)
{
    // The bound keeps the length inside the entry even when no terminator follows its characters;
    // flag entries are bounded at 16.
    return std::string(entry.rgch, strnlen(entry.rgch, 8));
}
std::string Entry(const FlagEntry& entry)
{
    return std::string(entry.rgch, strnlen(entry.rgch, 16));
}

TEST(LevelReader, ReadsEveryStepOfTheBaseText)
{
    Read r(LevelTextBuilder().Build());
    EXPECT_FALSE(r.fault.Any()) << r.fault.What();
    EXPECT_EQ(7, r.rec.rglHeader[1]);
    EXPECT_STREQ("Solved!", r.rec.szSolvedText);
    EXPECT_EQ(4, r.rec.lRows);
    EXPECT_EQ(3, r.rec.lCols);
    EXPECT_EQ(213, r.rec.lBoardY);  // y is read before x
    EXPECT_EQ(257, r.rec.lBoardX);
    EXPECT_EQ(20, r.rec.lGoalTime);
    EXPECT_EQ(0, std::memcmp(r.rec.rgchMap[2], "DBD", 3));
    EXPECT_EQ(40, r.rec.lCarReserve);
    EXPECT_EQ(2, r.rec.lCarCount);
    EXPECT_EQ("0302170", Entry(r.rec.rgCarEntry[1]));
    EXPECT_EQ(10, r.rec.lFuelCapacity);
    EXPECT_EQ("02003", Entry(r.rec.rgStationEntry[0]));
    EXPECT_EQ(90, r.rec.lMotorcycleSpeed);
    EXPECT_EQ(1000, r.rec.lTrainPoints);
    EXPECT_EQ(250, r.rec.lFlagPoints);
    EXPECT_EQ("02011301", Entry(r.rec.rgFlagEntry[1]));
}

struct NameCase {
    const char* line;
    const char* name;
};

class LevelName : public testing::TestWithParam<NameCase> {};

TEST_P(LevelName, FirstBackslashRBecomesALineBreak)
{
    Read r(LevelTextBuilder().Set("name", GetParam().line).Build());
    EXPECT_STREQ(GetParam().name, r.rec.szName);
}

// "\\r" in the source is a backslash and an r, two characters in the level text. Only the first
// such pair is replaced, a backslash before another letter doesn't end the search, and a lone one
// at the end is kept.
INSTANTIATE_TEST_SUITE_P(Cases, LevelName,
                         testing::Values(NameCase{"Abcd\\rEfghij", "Abcd\rEfghij"},
                                         NameCase{"One\\rTwo\\rThree", "One\rTwo\\rThree"},
                                         NameCase{"A\\b\\rc", "A\\b\rc"}, NameCase{"X", "X"},
                                         NameCase{"\\r", "\r"}, NameCase{"End\\", "End\\"},
                                         NameCase{"Plain name", "Plain name"}));

TEST(LevelReader, ElevenCharacterNameKeepsItsBreakFifth)
{
    Read r(LevelTextBuilder().Set("name", "Abcd\\rEfghij").Build());
    EXPECT_EQ(11u, std::strlen(r.rec.szName));
    EXPECT_EQ('\r', r.rec.szName[4]);
}

// A line starting with # or a space is skipped where a comment may stand; inside a list or map it
// is consumed as an entry or row.
TEST(LevelReader, CommentsStandBeforeValuesButAreDataBetweenEntries)
{
    // Before a count and before the first entry they are skipped...
    Read before(LevelTextBuilder()
                    .Set("cars", "# cars\n  indented comment\n2\n# first car\n0002070\n0302170")
                    .Build());
    EXPECT_EQ(2, before.rec.lCarCount);
    EXPECT_EQ("0002070", Entry(before.rec.rgCarEntry[0]));
    EXPECT_EQ(40, before.rec.lCarReserve);

    // ...between entries and between map rows they are taken as data.
    Read between(LevelTextBuilder().Set("cars", "2\n0002070\n# not a comment\n0302170").Build());
    EXPECT_EQ("# not a", Entry(between.rec.rgCarEntry[1]).substr(0, 7));
    Read mapped(LevelTextBuilder().Set("map", "DBC\n C0C\nDBD\nBB0").Build());
    EXPECT_EQ(' ', mapped.rec.rgchMap[1][0]);
}

TEST(LevelReader, LineEndingsAndBlankLinesReadAlike)
{
    const LevelTextBuilder builder;
    Read lf(builder.Build("\n"));
    // Equal records would prove little if this reference read had itself failed.
    ASSERT_FALSE(lf.fault.Any()) << lf.fault.What();
    for (const char* eol : {"\r\n", "\r", "\n\n", "\r\n\r\n\n", "\n\r"}) {
        Read other(builder.Build(eol));
        EXPECT_FALSE(other.fault.Any()) << other.fault.What();
        EXPECT_EQ(0, std::memcmp(&lf.rec, &other.rec, sizeof lf.rec)) << "ending " << eol[0];
    }
}

TEST(LevelReader, LinesAreCountedWhateverTheEnding)
{
    const LevelTextBuilder builder;
    const int carsLine = builder.LineOf("cars");
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        Read r(builder.Build(eol));
        EXPECT_EQ(carsLine, r.lines.rgnStep[StepOf(FIELD_LIST, LIST_CAR)]);
        // The count stands on carsLine, entry 0 on the next line and entry 1 on carsLine + 2; a CR
        // LF pair counts as one line.
        EXPECT_EQ(carsLine + 2, r.lines.rgnEntry[LIST_CAR][1]);
    }
}

TEST(LevelReader, ListOfCountZeroReadsNoEntryButTheFlagListReadsOne)
{
    // No station entry follows its count of 0: the next line is the pit count.
    LevelTextBuilder builder;
    builder.Set("stations", "0").Set("pits", "3\n01013\n02003\n00013");
    Read stations(builder.Build());
    EXPECT_EQ(0, stations.rec.lStationCount);
    // Had the station list read an entry, it would have taken the 3, and the pit count would have
    // come from 01013.
    EXPECT_EQ(3, stations.rec.lPitCount);

    // A flag count of 0 still takes the next line as its first entry, so
    // the closing line is the one after it.
    builder.Set("flags", "0\n00000301").Set("end", "END");
    Read flags(builder.Build());
    EXPECT_EQ("00000301", Entry(flags.rec.rgFlagEntry[0]));
    EXPECT_EQ(builder.LineOf("end"), flags.lines.rgnStep[StepOf(FIELD_END)]);
}

TEST(LevelReader, MapOfFiveRowsReadsExactlyFiveLines)
{
    // Reading only four rows would leave B0 to become the reserve, and reading six would swallow
    // the 45.
    Read r(LevelTextBuilder()
               .Set("rows", "5")
               .Set("map", "DB\nC0\nCB\nD0\nB0")
               .Set("reserve", "45\n0")
               .Build());
    EXPECT_EQ(0, std::memcmp(r.rec.rgchMap[4], "B0", 2));
    EXPECT_EQ(45, r.rec.lCarReserve);
}

TEST(LevelReader, EveryMapCellStartsAsNoLink)
{
    Read r(LevelTextBuilder().Set("map", "D\nC\nDB\nB").Build());
    for (int row = 0; row < kMapSize; ++row) {
        for (int col = 0; col < kMapSize; ++col) {
            // Rows 0, 1 and 3 give one cell and row 2 gives two; the cells not given must hold the
            // character '0', not a zero byte.
            const bool given = (row == 0 || row == 1 || row == 3) ? col < 1 : row == 2 && col < 2;
            if (!given) {
                ASSERT_EQ('0', r.rec.rgchMap[row][col]) << row << "," << col;
            }
        }
    }
}

struct DelayCase {
    const char* tenths;
    int fixed;
};

class MotorcycleDelay : public testing::TestWithParam<DelayCase> {};

TEST_P(MotorcycleDelay, TenthsBecomeFixedSecondsTruncated)
{
    // The delay is the second line of the motorcycles block.
    Read r(LevelTextBuilder()
               .Set("motorcycles", std::string("0\n") + GetParam().tenths + "\n90\n250\n5")
               .Build());
    EXPECT_EQ(GetParam().fixed, r.rec.lMotorcycleDelay);
}

// Tenths * 256 / 10, cut toward zero: 15 gives 384, 1 gives 25.6 and so 25, and -1 gives -25, not
// -26. Text after the digits is ignored.
INSTANTIATE_TEST_SUITE_P(Cases, MotorcycleDelay,
                         testing::Values(DelayCase{"15", 384}, DelayCase{"1", 25},
                                         DelayCase{"0", 0}, DelayCase{"-1", -25},
                                         DelayCase{"20 tenths", 512}));

TEST(LevelReader, IntegersFollowTheDecimalConversion)
{
    // Leading white space and a sign are accepted, text without digits gives 0, and overflow stops
    // at the largest 32-bit int. A leading tab doesn't turn the line into a comment, as a leading
    // space does.
    Read r(LevelTextBuilder()
               .Set("reserve", "\t+41 px/s\nabc")
               .Set("fuel", "99999999999\n-7")
               .Build());
    EXPECT_EQ(41, r.rec.lCarReserve);
    EXPECT_EQ(0, r.rec.lCarExtra);
    EXPECT_EQ(2147483647, r.rec.lFuelCapacity);
    EXPECT_EQ(-7, r.rec.lStationRefills);
}

TEST(LevelTable, RoundBonusBaseFollowsTheIndex)
{
    ALevelTable table;
    // The text is the same each time, so only the index can change the bonus; 100 is the last
    // index of a table of 101.
    for (int index : {0, 1, 100}) {
        ALevelText text(LevelTextBuilder().Build());
        ASSERT_EQ(0, table.ReadLevel(text, index)) << table.GetFault().What();
        EXPECT_EQ(400 * index + 5000, table.GetRecord(index).lRoundBonus);
    }
    EXPECT_EQ(45000, table.GetRecord(100).lRoundBonus);
}

TEST(LevelTable, LevelNamePastTheCountIsEmpty)
{
    ALevelTable table;
    ALevelText text(LevelTextBuilder().Build());
    ASSERT_EQ(0, table.ReadLevel(text, 0));
    // With a count of 1, index 1 is the first without a name; -1 and 500 lie outside the table
    // altogether and still give an empty string.
    ASSERT_EQ(1, nLevelCount);
    EXPECT_STREQ("Test\rLevel", table.GetLevelName(0));
    EXPECT_STREQ("", table.GetLevelName(1));
    EXPECT_STREQ("", table.GetLevelName(-1));
    EXPECT_STREQ("", table.GetLevelName(500));
}

TEST(LevelTable, GeometryGettersReadTheLevelsRecord)
{
    ALevelTable table;
    ALevelText text(LevelTextBuilder().Set("colpitch", "60").Set("margin", "9").Build());
    // Fills record 3 without reading a list: the getters go by the index given. Only 60 and 9
    // differ from the base text.
    ASSERT_EQ(0, table.ReadLevel(text, 3));
    EXPECT_EQ(213, table.GetBoardY(3));
    EXPECT_EQ(257, table.GetBoardX(3));
    EXPECT_EQ(58, table.GetRowPitch(3));
    EXPECT_EQ(60, table.GetColPitch(3));
    EXPECT_EQ(9, table.GetMargin(3));
    EXPECT_EQ(101, table.GetMaxLevels());
}

}  // namespace
