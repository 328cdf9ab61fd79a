// The help scene over the paused game: its pages turned by keys and
// clicks, Escape and a click past the last page closing it, the end asked
// of the screen only after the fade-out, and the chunks it reads.
#include <gtest/gtest.h>

#include <string>

#include "calvost/scenes/ASceneHelp.h"
#include "common/CActorSprite.h"
#include "common/CFileIFF.h"
#include "common/CFileMM.h"
#include "common/CSprite.h"
#include "OverlaySceneFixture.h"

namespace {

using HelpScene = OverlaySceneTest<ASceneHelp>;

// Input letters: D Page Down, U Page Up, L left click, R right click,
// E Escape, P the Pause key.
struct PageCase {
    const char* input;
    int page;      // the page shown afterwards
    bool closing;  // the fade-out that ends the scene has started
};
const PageCase kPageCases[] = {
    {"", 1, false},
    {"D", 2, false},
    {"DD", 3, false},
    {"DDD", 3, false},
    {"U", 1, false},
    {"DDU", 2, false},
    {"DDUU", 1, false},
    {"DDUUU", 1, false},
    {"L", 2, false},
    {"R", 2, false},
    {"LR", 3, false},
    {"RLR", 3, true},
    {"LLL", 3, true},
    {"DL", 3, false},
    {"DDL", 3, true},
    {"E", 1, true},
    {"DE", 2, true},
    {"DDE", 3, true},
    {"P", 1, false},
    {"DPP", 2, false},
};

TEST_F(HelpScene, PagesFollowTheKeysAndClicks)
{
    for (const PageCase& row : kPageCases) {
        SCOPED_TRACE(std::string("input \"") + row.input + "\"");
        ASceneHelp& help = Open();
        for (const char* c = row.input; *c; ++c) {
            switch (*c) {
            case 'D': session.Press(34); break;
            case 'U': session.Press(33); break;
            case 'E': session.Press(27); break;
            case 'P': session.Press(19); break;
            case 'L': session.LeftDown(400, 300); session.LeftUp(400, 300); break;
            case 'R': session.RightDown(120, 40); session.RightUp(120, 40); break;
            }
        }
        EXPECT_EQ(row.page, help.GetShownPage());
        EXPECT_EQ(row.closing, FadingOut());
        EXPECT_EQ(0, help.bPaused) << "the Pause key does nothing here";
        EXPECT_EQ(1, Screen().bMusicPaused) << "no music under the help";
    }
}

TEST_F(HelpScene, EndsWithCodeZeroOnlyAfterItsFadeOut)
{
    Open();
    EXPECT_EQ(-1, FramesToEnd(64)) << "open for two seconds without closing";
    session.Press(27);
    const int frames = FramesToEnd(200);
    EXPECT_GE(frames, 26) << "the fade-out's steps";
}

// The three pages of entry 5 as full-screen surfaces, and nothing more.
TEST_F(HelpScene, LoadReadsEntryFive)
{
    ASceneHelp& help = Open();
    CFileMM* assets = Screen().pAssetMMFile;
    const long after = assets->Tell();
    assets->SeekEntry(5);
    for (int i = 0; i < ASceneHelp::kPages; ++i) {
        ChunkHeader header;
        assets->Descend(&header);
        assets->Ascend();
    }
    EXPECT_EQ(assets->Tell(), after);
    for (CActorSprite* page : {help.pasPage1, help.pasPage2, help.pasPage3}) {
        ASSERT_NE(nullptr, page);
        ASSERT_NE(nullptr, page->pFrame);
        EXPECT_EQ(0, page->pFrame->bUseTexture);
        EXPECT_EQ(800, page->pFrame->nWidth);
        EXPECT_EQ(600, page->pFrame->nHeight);
    }
    EXPECT_NE(help.pasPage1->pFrame, help.pasPage2->pFrame);
    EXPECT_NE(help.pasPage2->pFrame, help.pasPage3->pFrame);
}

}  // namespace
