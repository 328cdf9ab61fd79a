// The statistics scene over the paused game: its pages of 20 levels with
// the page buttons and the N and P keys, the texts of its five columns from
// the game's level table and the panel's tables, how it closes, and the
// chunks it reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "calvost/scenes/ASceneStats.h"
#include "common/CActorButton.h"
#include "common/CActorSprite.h"
#include "common/CFileIFF.h"
#include "common/CFileMM.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "OverlaySceneFixture.h"

namespace {

// Opens the statistics scene over a session's game and reads its columns, buttons and pictures
// back. Level names go into the game's level table, states and efficiencies into the panel's
// tables, and the number of levels into the global nLevelCount; the tests fill these before
// OpenStats, and the scene turns them into column texts with one line per level. Pages are then
// turned by key or by a click at fixed screen points, and ExpectPage compares the result.
class StatsScene : public OverlaySceneTest<ASceneStats> {
protected:
    ASceneStats& OpenStats() { return Open(&session.Game()); }

    // `count` levels named "Level 0", "Level 1", ...
    void SetLevels(int count)
    {
        // The count is set before the scene is opened, because it decides how many pages there are
        // and whether page buttons exist.
        nLevelCount = count;
        for (int i = 0; i < count; ++i)
            SetName(i, "Level " + std::to_string(i));
    }

    void SetName(int level, const std::string& name)
    {
        LevelRecord& record = session.Game().Levels().GetRecord(level);
        // The bounded print cuts a long name to the record's field and still ends it with a zero.
        std::snprintf(record.szName, sizeof record.szName, "%s", name.c_str());
    }

    // The name column's text for levels first to last.
    static std::string Names(int first, int last)
    {
        // Names(40, 44) gives five lines, and the last one ends in a carriage return like the
        // others.
        std::string text;
        for (int i = first; i <= last; ++i)
            text += "Level " + std::to_string(i) + "\r";
        return text;
    }

    void Click(int x, int y)
    {
        session.LeftDown(x, y);
        session.LeftUp(x, y);
    }

    // The page, its names and one line per level in the other columns.
    void ExpectPage(const ASceneStats& stats, int page, int first, int last)
    {
        EXPECT_EQ(page, stats.nPage);
        EXPECT_EQ(Names(first, last), stats.pNameColumn->GetText());
        // The levels of these tests have no state and no efficiency, so such a column holds bare
        // line ends: levels 0 to 19 give 19 - 0 + 1 = 20 of them.
        const std::string empty(last - first + 1, '\r');
        EXPECT_EQ(empty, stats.rgpGradeColumn[2]->GetText());
        EXPECT_EQ(empty, stats.pEfficiencyColumn->GetText());
    }

    static constexpr int kNextX = 560, kPrevX = 520, kPageButtonY = 510;
};

TEST_F(StatsScene, TwentyLevelsFitOnePageWithOnlyTheCloseButton)
{
    SetLevels(20);
    ASceneStats& stats = OpenStats();
    EXPECT_NE(nullptr, stats.pCloseButton);
    EXPECT_EQ(nullptr, stats.pPrevPageButton);
    EXPECT_EQ(nullptr, stats.pNextPageButton);
    ExpectPage(stats, 0, 0, 19);
    // With a single page both keys must leave the list as it is, although there are no buttons to
    // be disabled.
    session.Press('N');
    ExpectPage(stats, 0, 0, 19);
    session.Press('P');
    ExpectPage(stats, 0, 0, 19);
}

TEST_F(StatsScene, FortyFiveLevelsTurnThroughThreePages)
{
    SetLevels(45);
    ASceneStats& stats = OpenStats();
    ASSERT_NE(nullptr, stats.pPrevPageButton);
    ASSERT_NE(nullptr, stats.pNextPageButton);
    ExpectPage(stats, 0, 0, 19);
    EXPECT_EQ(1, stats.pPrevPageButton->bDisabled) << "on the first page";
    EXPECT_EQ(0, stats.pNextPageButton->bDisabled);
    session.Press('P');
    ExpectPage(stats, 0, 0, 19);

    Click(kNextX, kPageButtonY);
    ExpectPage(stats, 1, 20, 39);
    EXPECT_EQ(0, stats.pPrevPageButton->bDisabled);
    EXPECT_EQ(0, stats.pNextPageButton->bDisabled);
    // Turning the page must not leave the button drawn as pressed.
    EXPECT_EQ(0, stats.pNextPageButton->nState) << "the press is released";

    session.Press('N');
    // 45 levels fill pages 0 to 19 and 20 to 39, which leaves five levels, 40 to 44, for the
    // third.
    ExpectPage(stats, 2, 40, 44);
    EXPECT_EQ(1, stats.pNextPageButton->bDisabled) << "on the last page";
    EXPECT_EQ(0, stats.pPrevPageButton->bDisabled);
    // Tries to go past the last page both by key and by the disabled button.
    session.Press('N');
    Click(kNextX, kPageButtonY);
    ExpectPage(stats, 2, 40, 44);

    Click(kPrevX, kPageButtonY);
    ExpectPage(stats, 1, 20, 39);
    EXPECT_EQ(0, stats.pNextPageButton->bDisabled);
    session.Press('P');
    ExpectPage(stats, 0, 0, 19);
    EXPECT_EQ(1, stats.pPrevPageButton->bDisabled);
}

// One level of the list: its name, state per difficulty and efficiency,
// and the line each column shows for it.
struct ColumnCase {
    const char* name;
    int states[3];
    int efficiency;
    const char* nameLine;
    const char* gradeLines[3];
    const char* efficiencyLine;
};
// A carriage return in a name becomes one space, so two in a row give two spaces. States 1, 2 and
// 3 show as minus, plus and star; 0 and values outside that range, such as 4 and -1, leave the
// line empty. An efficiency above 0 is padded with two spaces for each digit short of three: 7
// gets four, 42 gets two, 100 none. Zero and negative values show nothing.
const ColumnCase kColumnCases[] = {
    {"Wait\rfor It", {0, 0, 0}, 0, "Wait for It", {"", "", ""}, ""},
    {"A\r\rB", {1, 2, 3}, 7, "A  B", {"-", "+", "*"}, "    7%"},
    {"Middle", {0, 2, 0}, 42, "Middle", {"", "+", ""}, "  42%"},
    {"Top", {3, 0, 1}, 100, "Top", {"*", "", "-"}, "100%"},
    {"Edges", {4, -1, 0}, 10, "Edges", {"", "", ""}, "  10%"},
    {"Nine", {0, 0, 0}, 9, "Nine", {"", "", ""}, "    9%"},
    {"Ninety-nine", {0, 0, 0}, 99, "Ninety-nine", {"", "", ""}, "  99%"},
    {"Below zero", {0, 0, 0}, -5, "Below zero", {"", "", ""}, ""},
};

TEST_F(StatsScene, ColumnsShowNamesGradesAndEfficiency)
{
    const int count = int(std::size(kColumnCases));
    nLevelCount = count;
    AStatusCalvost& panel = session.Panel();
    std::string names, grades[3], efficiency;
    for (int i = 0; i < count; ++i) {
        const ColumnCase& row = kColumnCases[i];
        SetName(i, row.name);
        for (int d = 0; d < 3; ++d) {
            panel.rglLevelState[i][d] = row.states[d];
            // The line end is added even for an empty grade, since a skipped line would shift the
            // grades of the levels below.
            grades[d] += std::string(row.gradeLines[d]) + "\r";
        }
        panel.rglEfficiency[i] = row.efficiency;
        names += std::string(row.nameLine) + "\r";
        efficiency += std::string(row.efficiencyLine) + "\r";
    }
    ASceneStats& stats = OpenStats();
    EXPECT_EQ(names, stats.pNameColumn->GetText());
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(grades[d], stats.rgpGradeColumn[d]->GetText()) << "difficulty " << d;
    EXPECT_EQ(efficiency, stats.pEfficiencyColumn->GetText());
}

// The five columns start on one line and hold one row per level each, so
// their rows line up across the list.
TEST_F(StatsScene, ColumnRowsLineUp)
{
    SetLevels(45);
    ASceneStats& stats = OpenStats();
    // With a height of 0 the check for 20 rows below would pass without proving anything.
    ASSERT_GT(stats.GetTextHeight("Level", 2), 0) << "font 2 has glyphs";
    const ActorRect names = stats.pNameColumn->rcText;
    EXPECT_GE(names.bottom - names.top, 20 * stats.GetTextHeight("Level", 2)) << "a row per level";
    for (CActorButton* column : {stats.rgpGradeColumn[0], stats.rgpGradeColumn[1], stats.rgpGradeColumn[2],
                                 stats.pEfficiencyColumn}) {
        EXPECT_EQ(names.top, column->rcText.top);
        EXPECT_EQ(names.bottom, column->rcText.bottom);
    }
}

struct CloseCase {
    const char* way;
    bool closes;
};
const CloseCase kCloseCases[] = {{"Enter", true}, {"close button", true}, {"Escape", false}};

TEST_F(StatsScene, EnterAndTheCloseButtonCloseEscapeDoesNot)
{
    for (const CloseCase& row : kCloseCases) {
        SCOPED_TRACE(row.way);
        // The scene is opened anew for each row, since the way before it may have closed it.
        OpenStats();
        const std::string way = row.way;
        if (way == "Enter")
            session.Press(13);
        else if (way == "Escape")
            session.Press(27);
        else
            Click(380, 480);
        // A closing scene gets up to 200 frames to finish its fade; for Escape 64 frames are
        // watched, and -1 means that the scene did not end.
        const int frames = FramesToEnd(row.closes ? 200 : 64);
        if (row.closes)
            EXPECT_GE(frames, 26) << "ends after the fade-out";
        else
            EXPECT_EQ(-1, frames);
        // Clears the scene change the closing asked for, so that it does not carry over into the
        // next row.
        Screen().bSceneChangePending = 0;
    }
}

// The background of entry 2, the page strips of entry 11 and the close
// strip of entry 4, and nothing more.
TEST_F(StatsScene, LoadReadsEntriesTwoElevenAndFour)
{
    SetLevels(45);
    ASceneStats& stats = OpenStats();
    CFileMM* assets = Screen().pAssetMMFile;
    // The position after loading is compared with the one reached by stepping over the first chunk
    // of entry 4. They are equal only if that chunk was the last thing read.
    const long after = assets->Tell();
    assets->SeekEntry(4);
    ChunkHeader header;
    assets->Descend(&header);
    assets->Ascend();
    EXPECT_EQ(assets->Tell(), after);

    CSprite* background = stats.pasBackground->pFrame;
    ASSERT_NE(nullptr, background);
    EXPECT_EQ(0, background->bUseTexture);
    EXPECT_EQ(800, background->nWidth);
    struct Strip {
        CActorButton* button;
        int width, height;
    };
    for (const Strip& strip : {Strip{stats.pPrevPageButton, 36, 28}, Strip{stats.pNextPageButton, 36, 28},
                               Strip{stats.pCloseButton, 100, 32}}) {
        ASSERT_NE(nullptr, strip.button->pImages);
        // Each strip is cut into three frames, and the sizes in the table are those of one frame.
        EXPECT_EQ(3, strip.button->pImages->nCount);
        CSprite* frame = strip.button->pImages->GetFrame(0);
        EXPECT_EQ(1, frame->bUseTexture);
        EXPECT_EQ(strip.width, frame->nWidth);
        EXPECT_EQ(strip.height, frame->nHeight);
    }
    // The two page buttons have frames of equal size, so the size check alone would not notice one
    // strip used for both.
    EXPECT_NE(stats.pPrevPageButton->pImages, stats.pNextPageButton->pImages);
}

}  // namespace
