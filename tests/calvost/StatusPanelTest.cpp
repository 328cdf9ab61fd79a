// The game's status panel on a game scene played headless from the
// generated containers (full screen: layout and client pixels agree): its
// widgets, level buttons and commands, the speed by mouse, the message
// timers, failures and awards, the round bonus and the efficiency table,
// the best score and the follow-up lines; and the pure texts and figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "calvost/board/AFlag.h"
#include "calvost/board/AFlagMgr.h"
#include "calvost/board/AVellquorr.h"
#include "calvost/board/AVellquorrMgr.h"
#include "calvost/level/ALevelTable.h"
#include "calvost/vehicles/AMotorcycleMgr.h"
#include "common/CActorButton.h"
#include "common/CActorFade.h"
#include "common/CActorSlider.h"
#include "common/CActorSprite.h"
#include "common/CAssetFile.h"
#include "common/CClock.h"
#include "common/CEditBox.h"
#include "common/CFileMM.h"
#include "common/CNumber.h"
#include "common/COptions.h"
#include "common/CScore.h"
#include "host/audio.h"
#include "support/TestEnv.h"
#include "support/engine/EngineHarness.h"
#include "support/session/GameSession.h"
#include "support/session/Replay.h"
#include "win32/BSound.h"
#include "win32/MApplication.h"
#include "win32/MFileSpec.h"
#include "win32/MSoundManager.h"

namespace {

using vqtest::GameSession;
using vqtest::RoundPhase;
using vqtest::SessionSetup;
using Sound = AStatusCalvost::PanelSound;

// Tests the panel at three depths: its static text and figure functions without a game, the panel
// inside a headless GameSession, and its asset loader on a container file. The session tests
// mostly call Open, which builds a session, runs it until the round is under way and silences it;
// they then call panel or game methods and read widgets, counters, sounds and the session log.
// Points may wait in the score's queue, so CountIn comes before a check of the final score. The
// level count, the current level, the fade and the panel's sounds live outside the session, so
// helpers stop or restore them between cases. kLimit bounds the waits for a round to start.
const CFixed kLimit = CFixed(30);
// The pixel counts of the speed test rest on this step: at 140 px/s it moves the knob by 13 whole
// pixels.
constexpr CFixed kFrame = CFixed::FromRaw(25);  // the longest frame: 13 px of knob

// --- pure texts and figures --------------------------------------------------

struct MessageCase {
    int reason;
    // The number drawn for the choice among a reason's texts; it may be larger than the number of
    // variants.
    int pick;
    const char* text;
};

// Reason 0 has six texts, so pick 6 wraps to 6 % 6 = 0. Reason 6 has one text, so pick 3 gives it
// as well. Reasons 11 and -1 lie outside the table and use the crash texts with their own pick.
const MessageCase kMessages[] = {
    {0, 0, "Only a pile of metal left!"},
    {0, 1, "That's got to hurt!"},
    {0, 2, "Call an ambulance!"},
    {0, 3, "Is your insurance paid up?"},
    {0, 4, "Back to driving school!"},
    {0, 5, "Bring out the reserve car!"},
    {0, 6, "Only a pile of metal left!"},  // picks are taken modulo the variants
    {1, 0, "A car needs a road to drive on!"},
    {1, 1, "The road rug was pulled out!"},
    {1, 2, "No four-wheel driving here!"},
    {1, 3, "Car + No road = Crash!"},
    {2, 0, "The flag order was incorrect!"},
    {3, 0, "Each flag lit must be one greater than the last one passed!"},
    {4, 0, "A car went through the wrong color flag!"},
    {5, 0, "Bad, bad, slippery oil!"},
    {6, 3, "You ran out of gas!"},
    {7, 0, "These cars don't make good submarines!"},
    {7, 1, "I guess metal doesn't float!"},
    {7, 2, "Doing a little fishing?"},
    {7, 3, "No miracles here!"},
    {8, 0, "Going a bit too fast, perhaps?"},
    {9, 0, "An ATV is not allowed to pass its own flag!"},
    {10, 0, "Flattened like a pancake!"},
    {10, 1, "Squished like a bug!"},
    {10, 2, "Driving a compact?"},
    {10, 3, "It appears the train won that battle!"},
    {10, 4, "Bring out the dustpan!"},
    {10, 5, "Don't mess with trains!"},
    {11, 1, "That's got to hurt!"},  // outside 0..10: a crash
    {-1, 2, "Call an ambulance!"},
};

TEST(StatusPanelTexts, EveryFailureReasonHasItsMessage)
{
    for (const MessageCase& c : kMessages)
        EXPECT_STREQ(c.text, AStatusCalvost::FailureMessage(c.reason, c.pick)) << c.reason << "/" << c.pick;
}

struct FigureCase {
    // The score counts up to 1000 and the percentage up to 100, both for the same pair of goal and
    // actual value.
    int goal, actual, score, percent;
};

TEST(StatusPanelTexts, EfficiencyFigures)
{
    // The score is goal * 1000 / actual, cut to a whole number and held at 1000: 10 against 30
    // gives 333, and 33 percent. Staying under the goal earns no more than meeting it, and an
    // actual value of 0 scores full instead of dividing by zero.
    const FigureCase cases[] = {
        {10, 20, 500, 50},  {10, 5, 1000, 100}, {10, 0, 1000, 100},
        {10, 30, 333, 33},  {0, 7, 1000, 100},  // a goal of 0 counts as met
    };
    for (const FigureCase& c : cases) {
        EXPECT_EQ(c.score, AStatusCalvost::FigureScore(c.goal, c.actual)) << c.goal << " vs " << c.actual;
        EXPECT_EQ(c.percent, AStatusCalvost::FigurePercent(c.goal, c.actual)) << c.goal << " vs " << c.actual;
    }
}

TEST(StatusPanelTexts, EfficiencyRowsAreJustified)
{
    struct RowCase {
        int goal, actual, score, asTime;
        const char* row;
    };
    // The goal is set right in 5 characters, the actual value in 8 and the score in 9. A longer
    // goal is not cut but pushes the rest along: 3675 seconds become 01:01:15, three characters
    // over. A time under a minute leaves the minutes out, so 5 seconds show as :05.
    const RowCase cases[] = {
        {10, 20, 500, 0, "   10      20      500"},
        {12345, 0, 1000, 0, "12345       0     1000"},
        {75, 5, 1000, 1, "01:15     :05     1000"},
        {3675, 60, 16, 1, "01:01:15   01:00       16"},
    };
    for (const RowCase& c : cases) {
        char row[AStatusCalvost::kRowSize];
        AStatusCalvost::FormatRow(row, sizeof row, c.goal, c.actual, c.score, c.asTime);
        EXPECT_STREQ(c.row, row);
    }
}

// --- the panel on a running game scene -----------------------------------------

std::string TextOf(const CActorButton* box) { return box && box->GetText() ? box->GetText() : ""; }
// A null actor counts as not shown, so a missing widget fails an EXPECT_TRUE instead of crashing
// the test.
bool Shown(const CActor* actor) { return actor && !actor->bHidden; }

// A sound that was not loaded counts as silent. The result is an int so that tests can compare it
// with 0 and 1.
int Playing(Sound sound)
{
    BSound* played = AStatusCalvost::GetSound(sound);
    return played && played->IsPlaying();
}

// The sounds belong to the panel class and not to one panel, so one started by an earlier step
// could still be playing when a later check asks for it. Tests call this before the action whose
// sound they examine.
void StopSounds()
{
    for (int s = 0; s < AStatusCalvost::kSoundCount; ++s)
        if (BSound* sound = AStatusCalvost::GetSound(Sound(s)))
            sound->Stop();
}

void StopFade()
{
    // A fade-in of length 0 takes the place of a running fade in either direction, which ends it
    // without playing its frames.
    if (CActorFade* fade = CActorFade::Instance())
        fade->StartFadeIn(0);
}

// nLevelCount for one test: the game keeps it global.
class LevelCount {
public:
    // The old count is saved in the initialiser, before the body overwrites it.
    explicit LevelCount(int count) : nSaved(nLevelCount) { nLevelCount = count; }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
    ~LevelCount() { nLevelCount = nSaved; }

private:
    int nSaved;
};

// A session whose round runs (countdown and fade-in over) on `level`.
class StatusPanel : public testing::Test {
protected:
    // The session steps by kFrame, the same step that the tests pass to the panel by hand.
    static SessionSetup Setup(int difficulty = 0)
    {
        SessionSetup setup;
        setup.difficulty = difficulty;
        setup.step = kFrame;
        return setup;
    }

    void Open(const SessionSetup& setup, int level = 0)
    {
        // make_unique would build the new session before the assignment destroys the old one, so
        // two would exist for a moment without this reset.
        session.reset();  // one session at a time: it owns the host
        session = std::make_unique<GameSession>(setup);
        StartRunning(level);
    }

    void StartRunning(int level)
    {
        Game().StartLevel(level);
        ASSERT_TRUE(session->RunUntilPhase(RoundPhase::Running, kLimit));
        // The round can be running while the screen still fades in, and the level buttons are
        // refused during a fade. Tests that press them need both waits.
        ASSERT_TRUE(session->RunUntil([&] { return !Game().IsFadingIn(); }, kLimit));
        StopSounds();
    }

    // A new round on `level` without playing its start.
    void Restart(int level)
    {
        // No frames are run here, so the countdown and the fade-in may still be ahead. This is
        // enough for tests that decide the round by a direct call.
        Game().StartLevel(level);
        StopSounds();
    }

    AGameCalvost& Game() { return session->Game(); }
    AStatusCalvost& Panel() { return session->Panel(); }

    // Counts queued points in as the frames would.
    void CountIn()
    {
        // Update moves a slice of the queue per call; the bound of 10000 ends the loop if the
        // queue does not empty, and the score check that follows then fails.
        for (int i = 0; i < 10000 && Panel().pScore->nQueue != 0; ++i)
            Panel().pScore->Update();
    }

    // Empty until a test creates it, either through Open or, where no round is needed, directly.
    std::unique_ptr<GameSession> session;
};

struct WidgetCase {
    const char* name;
    const CActorButton* widget;
    int x, y, z;
    int length, hAlign, font;
    uint32_t colour;
    int shadow, kind, command, hidden;
};

TEST_F(StatusPanel, BuildsEveryWidget)
{
    // No level is started, so the table describes the widgets as the panel builds them, before a
    // round shows or hides any.
    session = std::make_unique<GameSession>(Setup());
    AStatusCalvost& p = Panel();
    // The top byte is the opacity and the rest red, green and blue; the bonus colour is a paler
    // yellow with some blue in it.
    const uint32_t yellow = 0xFFFFFF00, white = 0xFFFFFFFF, bonus = 0xFFFFFF78;
    const WidgetCase cases[] = {
        {"score", p.pScore->pButton, 782, 145, 100, 10, 1, 0, yellow, 1, BUTTON_LABEL, 0, 0},
        {"best score", p.pHighScore->pButton, 782, 209, 100, 10, 1, 0, yellow, 1, BUTTON_LABEL, 0, 0},
        {"previous", p.pPrevLevelButton, 690, 453, 100, 8, 0, 0, yellow, 0, BUTTON_MOMENTARY, 55, 0},
        {"restart", p.pRestartButton, 726, 453, 100, 8, 0, 0, yellow, 0, BUTTON_MOMENTARY, 56, 0},
        {"next", p.pNextLevelButton, 762, 453, 100, 8, 0, 0, yellow, 0, BUTTON_MOMENTARY, 57, 0},
        {"line 1", p.pMsgEditBox1, 328, 35, 20, 64, 0, 0, yellow, 1, BUTTON_LABEL, 0, 1},
        {"line 2", p.pMsgEditBox2, 328, 510, 20, 64, 0, 0, yellow, 1, BUTTON_LABEL, 0, 1},
        {"line 3", p.pMsgEditBox3, 328, 568, 20, 64, 0, 0, white, 1, BUTTON_LABEL, 0, 1},
        {"name", p.pNameBox, 726, 414, 20, 32, 0, 2, white, 1, BUTTON_LABEL, 0, 0},
        {"grade", p.pGradeBox, 725, 483, 20, 16, 0, 3, 0xFF00FFFF, 1, BUTTON_LABEL, 0, 0},
        {"bonus 1", p.pBonusBox1, 582, 250, 20, 128, 1, 5, bonus, 1, BUTTON_LABEL, 0, 1},
        {"bonus 2", p.pBonusBox2, 580, 168, 20, 128, 1, 5, bonus, 1, BUTTON_LABEL, 0, 1},
        {"bonus 3", p.pBonusBox3, 580, 223, 20, 128, 1, 5, bonus, 1, BUTTON_LABEL, 0, 1},
        {"bonus 4", p.pBonusBox4, 580, 278, 20, 128, 1, 5, bonus, 1, BUTTON_LABEL, 0, 1},
        {"bonus 5", p.pBonusBox5, 580, 333, 20, 128, 1, 5, bonus, 1, BUTTON_LABEL, 0, 1},
        {"bonus 6", p.pBonusBox6, 580, 388, 20, 128, 1, 5, bonus, 1, BUTTON_LABEL, 0, 1},
        {"clock", p.pClock->pButton, 785, 335, 100, 8, 1, 0, yellow, 1, BUTTON_LABEL, 0, 1},
    };
    for (const WidgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, c.widget);
        EXPECT_EQ(c.x, c.widget->GetX().ToInt());
        EXPECT_EQ(c.y, c.widget->GetY().ToInt());
        EXPECT_EQ(CFixed(c.z), c.widget->vPosition.z);
        EXPECT_EQ(c.length, c.widget->textDesc.nMaxLength);
        EXPECT_EQ(c.hAlign, c.widget->textDesc.nHAlign);
        EXPECT_EQ(c.font, c.widget->textDesc.nFont);
        EXPECT_EQ(c.colour, c.widget->textDesc.nColour);
        EXPECT_EQ(c.shadow, c.widget->textDesc.bShadow);
        EXPECT_EQ(c.kind, c.widget->behaviourDesc.nKind);
        EXPECT_EQ(c.command, c.widget->behaviourDesc.nCommand);
        // Only the momentary buttons may take clicks; a label that did would catch the mouse.
        EXPECT_EQ(c.kind == BUTTON_MOMENTARY, c.widget->behaviourDesc.bClickable != 0);
        EXPECT_EQ(c.hidden, c.widget->bHidden);
        EXPECT_EQ(1, c.widget->bPinned);
    }
    for (const CActorButton* button : {p.pPrevLevelButton, p.pRestartButton, p.pNextLevelButton})
        EXPECT_NE(nullptr, button->pImages) << "the level buttons draw their strips";
    for (const CEditBox* line : {p.pMsgEditBox1, p.pNameBox, p.pBonusBox1})
        EXPECT_EQ(1, line->bReadOnly);
    EXPECT_EQ(1, p.pClock->pButton->behaviourDesc.bBox);

    const CActorSlider& slider = *p.pSpeedSlider;
    // The knob starts at 709 on a track from 678 to 771. The limit of 753 is the mark that holds
    // it while the slider is locked.
    EXPECT_EQ(709, slider.nPos);
    EXPECT_EQ(275, slider.GetY().ToInt());
    EXPECT_EQ(CFixed(40), slider.vPosition.z);
    EXPECT_EQ(678, slider.nLow);
    EXPECT_EQ(771, slider.nHigh);
    EXPECT_EQ(753, slider.nLimit);
    EXPECT_EQ(0, slider.nNotify);
    EXPECT_NE(nullptr, slider.pKnobImages);
    // The speed is the knob's share of the whole track, not of the locked part: (709 - 678) / (771
    // - 678) = 31 / 93, a third.
    EXPECT_FLOAT_EQ(31.0f / 93.0f, p.GetSpeed());

    struct Picture {
        const CActorSprite* actor;
        int x, y, z, hidden;
    };
    for (const Picture& picture : {Picture{p.pasPanel[0], 653, 47, 150, 0}, Picture{p.pasPanel[1], 653, 303, 150, 0},
                                   Picture{p.pasGameOver, 200, 230, 30, 1}, Picture{p.pasPaused, 200, 230, 5, 1}}) {
        // The two panel pictures are visible from the beginning, while the game-over and pause
        // pictures exist but wait hidden.
        ASSERT_NE(nullptr, picture.actor);
        EXPECT_NE(nullptr, picture.actor->pFrame);
        EXPECT_EQ(picture.x, picture.actor->GetX().ToInt());
        EXPECT_EQ(picture.y, picture.actor->GetY().ToInt());
        EXPECT_EQ(CFixed(picture.z), picture.actor->vPosition.z);
        EXPECT_EQ(picture.hidden, picture.actor->bHidden);
    }
}

TEST_F(StatusPanel, LevelStartResetsTheRound)
{
    Open(Setup());
    AStatusCalvost& p = Panel();
    // Everything the level start has to reset is first given another value, so that a default left
    // untouched cannot pass for a reset.
    for (CEditBox* box : {p.pMsgEditBox1, p.pMsgEditBox2, p.pMsgEditBox3, p.pBonusBox1, p.pBonusBox6})
        box->Show();
    p.OnCommand(16);
    // 771 is the end of the track, past the mark at 753, so both the position and the lock have
    // something to undo.
    p.pSpeedSlider->SetPosition(771);
    p.bBoardLeftHeld = p.bTableWaiting = p.bFollowUpShown = 1;
    p.nOilAwards = p.nMudAwards = 10;
    p.pasGameOver->Show();

    Game().StartLevel(1);
    EXPECT_EQ(std::string(Game().GetLevelName(1)), TextOf(p.pNameBox));
    EXPECT_TRUE(Shown(p.pNameBox));
    for (CEditBox* box : {p.pMsgEditBox1, p.pMsgEditBox2, p.pMsgEditBox3, p.pBonusBox1, p.pBonusBox6})
        EXPECT_FALSE(Shown(box));
    EXPECT_EQ(709, p.pSpeedSlider->nPos);
    EXPECT_EQ(0, p.pSpeedSlider->bUnlocked);
    // None of these flags and counts goes below 0, so a sum of 0 means that all five are 0.
    EXPECT_EQ(0, p.bBoardLeftHeld + p.bTableWaiting + p.bFollowUpShown + p.nOilAwards + p.nMudAwards);
    // The base comes from the record of the level just started; the distractions are applied to it
    // at the win.
    EXPECT_EQ(Game().GetLevelRecord(1).lRoundBonus, p.nRoundBonusBase);
    EXPECT_EQ("Unsolved", TextOf(p.pGradeBox));
    EXPECT_FALSE(Shown(p.pasGameOver));
}

TEST_F(StatusPanel, LevelButtonsFollowTheLevel)
{
    session = std::make_unique<GameSession>(Setup());
    AStatusCalvost& p = Panel();
    struct ButtonCase {
        int count, level, previous, next;
    };
    // 0 normal, 2 disabled; a single level disables both.
    for (const ButtonCase& c : {ButtonCase{3, 0, 2, 0}, {3, 1, 0, 0}, {3, 2, 0, 2}, {1, 0, 2, 2}, {101, 100, 0, 2}}) {
        // The buttons are set from the global count, which the guard changes for one case and puts
        // back at the end of the pass.
        LevelCount count(c.count);
        // The case of 101 levels checks that index 100 is treated as the last level like any
        // other.
        p.UpdateLevelButtons(c.level);
        EXPECT_EQ(c.previous, p.pPrevLevelButton->nState) << c.count << " levels, level " << c.level;
        EXPECT_EQ(c.next, p.pNextLevelButton->nState) << c.count << " levels, level " << c.level;
        EXPECT_EQ(0, p.pRestartButton->nState);
    }
}

TEST_F(StatusPanel, ShiftInsertAndKeypadZeroToggleTheMark)
{
    session = std::make_unique<GameSession>(Setup());
    // Each key is pressed twice, once to unlock and once to lock again, so the next key starts
    // from the locked state.
    for (int key : {16, 45, 96}) {
        EXPECT_EQ(0, Panel().OnCommand(key));
        EXPECT_EQ(1, Panel().pSpeedSlider->bUnlocked) << key;
        EXPECT_EQ(0, Panel().OnCommand(key));
        EXPECT_EQ(0, Panel().pSpeedSlider->bUnlocked) << key;
    }
    // A key the panel has no use for also returns 0, so 0 does not tell whether a key did
    // something.
    EXPECT_EQ(0, Panel().OnCommand('A'));
}

// Help, game over, a lost round and either fade refuse every level button.
TEST_F(StatusPanel, LevelButtonsAreRefusedWhileTheRoundCannotBeLeft)
{
    // Level 1 has a neighbour on both sides, so without the refusal all three buttons would have
    // somewhere to go.
    Open(Setup(), 1);
    AGameCalvost& game = Game();
    AStatusCalvost& p = Panel();
    struct Refusal {
        const char* name;
        // Switches one obstacle on with 1 and off with 0. The lambdas capture nothing, which lets
        // them convert to this plain function pointer.
        void (*set)(AGameCalvost&, AStatusCalvost&, int);
    };
    const Refusal refusals[] = {
        {"help", [](AGameCalvost& g, AStatusCalvost&, int on) { g.bHelpShown = on; }},
        {"game over", [](AGameCalvost& g, AStatusCalvost&, int on) { g.bGameOverShown = on; }},
        {"lost", [](AGameCalvost&, AStatusCalvost& s, int on) { s.SetLost(0, on); }},
        {"fading out", [](AGameCalvost& g, AStatusCalvost&, int on) { on ? g.FadeOut(1, 0) : StopFade(); }},
        {"fading in", [](AGameCalvost& g, AStatusCalvost&, int on) { on ? g.FadeIn() : StopFade(); }},
    };
    for (const Refusal& refusal : refusals) {
        for (int key : {55, 56, 57}) {
            SCOPED_TRACE(std::string(refusal.name) + ", key " + std::to_string(key));
            refusal.set(game, p, 1);
            // -1 is no level, so any target written by the key shows up in the check below.
            game.nNextLevel = -1;
            // A refused level button returns 1, in contrast to the 0 of a key that was handled or
            // had no effect.
            EXPECT_EQ(1, p.OnCommand(key));
            EXPECT_EQ(-1, game.nNextLevel);
            EXPECT_EQ(0, game.bAdvancePending);
            EXPECT_EQ(0, game.bGameOver);
            // Taken back before the next key, so that one obstacle at a time is tested.
            refusal.set(game, p, 0);
        }
    }
}

TEST_F(StatusPanel, LevelButtonsEndTheRoundAndFadeToTheirLevel)
{
    Open(Setup(), 1);
    AGameCalvost& game = Game();
    AStatusCalvost& p = Panel();
    struct Leave {
        // From level 1 the three keys lead to levels 0, 1 and 2. Restart differs from the other
        // two in that it also marks the game as over.
        int key, next;
        CActorButton* button;
        int gameOver;
    };
    for (const Leave& leave : {Leave{55, 0, p.pPrevLevelButton, 0}, Leave{56, 1, p.pRestartButton, 1},
                               Leave{57, 2, p.pNextLevelButton, 0}}) {
        SCOPED_TRACE(leave.key);
        p.SetScore(1000);
        // Adds 100 points in this round, so that there is something to take back when it is left:
        // 1000 becomes 1100 and returns to 1000.
        p.AwardOilSpill();
        EXPECT_EQ(0, p.OnCommand(leave.key));
        EXPECT_EQ(leave.next, game.nNextLevel);
        EXPECT_EQ(1, game.bAdvancePending);
        EXPECT_EQ(1, leave.button->nState) << "pressed";
        EXPECT_EQ(leave.gameOver, game.bGameOver);
        EXPECT_TRUE(game.IsFadingOut());
        CountIn();
        EXPECT_EQ(1000, p.GetScore()) << "the round's points go back";
        // The fade and the game-over mark would block the next button, so both are cleared before
        // level 1 is started again.
        StopFade();
        game.bGameOver = 0;
        StartRunning(1);
    }
    // Nothing at level 0 (previous), on the last level (next), nor while a
    // winner message is shown.
    struct Ignored {
        int level, key, winner;
    };
    for (const Ignored& ignored : {Ignored{0, 55, 0}, Ignored{2, 57, 0}, Ignored{1, 55, 1}, Ignored{1, 57, 1}}) {
        SCOPED_TRACE(std::to_string(ignored.key) + " at level " + std::to_string(ignored.level));
        StartRunning(ignored.level);
        p.bWinnerShown = ignored.winner;
        game.nNextLevel = -1;
        // Here the key returns 0, not 1: the button has no effect, but the round is not in one of
        // the states that refuse it.
        EXPECT_EQ(0, p.OnCommand(ignored.key));
        EXPECT_EQ(-1, game.nNextLevel);
        EXPECT_FALSE(game.IsFadingOut());
    }
}

// Levels 0 and 1 may always be left forward; another level only when it or
// one of the two before it is solved at the current difficulty.
TEST_F(StatusPanel, TheAdvanceRule)
{
    Open(Setup(1));
    // Eight levels keep level 5 away from the end of the list, where the button would do nothing
    // for another reason.
    LevelCount count(8);
    AGameCalvost& game = Game();
    AStatusCalvost& p = Panel();
    struct AdvanceCase {
        int level;
        // Solved at difficulty 1, the one being played, unless otherDifficulty is set.
        std::vector<int> solved;
        int otherDifficulty;  // solved at difficulty 0 instead
        int allowed;
    };
    // Level 5 opens with 3, 4 or 5 solved, but not with 2, which is too far back, nor with 6,
    // which lies ahead. Solving 5 at another difficulty does not count. Level 2 is the first one
    // the rule applies to, and level 0 is the farthest that can open it.
    const AdvanceCase cases[] = {
        {0, {}, 0, 1}, {1, {}, 0, 1}, {5, {3}, 0, 1}, {5, {4}, 0, 1}, {5, {5}, 0, 1},
        {5, {}, 0, 0}, {5, {2}, 0, 0}, {5, {6}, 0, 0}, {5, {5}, 1, 0}, {2, {0}, 0, 1},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", case " + std::to_string(&c - cases));
        StopFade();
        StopSounds();
        p.ResetProgress();
        p.HideHintLine();
        p.nHintTime = CFixed();
        for (int level : c.solved)
            p.SetLevelState(level, c.otherDifficulty ? 0 : 1, 1);
        // Sets the current level directly, without starting a round, because the rule needs no
        // more than the number and the stored states.
        CGame::nLevel = c.level;
        game.bAdvancePending = 0;
        game.nNextLevel = -1;
        EXPECT_EQ(0, p.OnCommand(57));
        if (c.allowed) {
            EXPECT_EQ(c.level + 1, game.nNextLevel);
            EXPECT_EQ(1, game.bAdvancePending);
            EXPECT_FALSE(Shown(p.pMsgEditBox3));
        } else {
            EXPECT_EQ(-1, game.nNextLevel);
            EXPECT_EQ(0, game.bAdvancePending);
            EXPECT_FALSE(game.IsFadingOut());
            EXPECT_TRUE(Shown(p.pMsgEditBox3));
            EXPECT_EQ("You cannot advance to the next level yet!", TextOf(p.pMsgEditBox3));
            // The hint has a timer of its own, apart from nMessageTime; no frame has run since the
            // key, so it still holds its full value.
            EXPECT_EQ(CFixed::FromRaw(614), p.nHintTime);
            EXPECT_EQ(1, Playing(AStatusCalvost::SOUND_REFUSED));
        }
    }
    // The last case is allowed and starts a fade, which would otherwise reach into later tests.
    StopFade();
}

// 140 px/s, at least 1 px a frame, by exactly one button held over the
// board once the countdown is over.
TEST_F(StatusPanel, SpeedByMouse)
{
    Open(Setup());
    AStatusCalvost& p = Panel();
    CActorSlider& knob = *p.pSpeedSlider;
    // Calls the panel's Update directly, so the knob moves by an exact number of steps while the
    // rest of the game stands still.
    const auto frames = [&](int n, CFixed elapsed = kFrame) {
        for (int i = 0; i < n; ++i)
            p.Update(elapsed);
    };
    p.SetRightHeld(300, 300);
    frames(1);
    EXPECT_EQ(709 + 13, knob.nPos);
    // The smallest possible step is worth less than a pixel at this speed, and cutting it to 0
    // would leave the knob stuck on very short frames.
    frames(1, CFixed::FromRaw(1));
    EXPECT_EQ(709 + 14, knob.nPos) << "at least 1 px";
    // Ten frames would carry the knob 130 px, from 723 to 853, so it must stop at the mark.
    frames(10);
    EXPECT_EQ(753, knob.nPos) << "the mark holds while locked";
    p.OnCommand(16);
    frames(10);
    EXPECT_EQ(771, knob.nPos) << "unlocked: on to the end";
    // Locking while the knob is past the mark does not pull it back. The two frames that follow
    // start from 771 and end at 745, still below the mark by movement alone.
    p.OnCommand(16);
    p.ReleaseRight();
    p.SetLeftHeld(300, 300);
    frames(2);
    EXPECT_EQ(771 - 26, knob.nPos);
    p.ReleaseLeft();
    p.SetRightHeld(300, 300);
    // 745 + 39 would be 784; with the lock on again the knob stops at 753.
    frames(3);
    EXPECT_EQ(753, knob.nPos) << "locked again";

    p.SetLeftHeld(300, 300);
    frames(3);
    EXPECT_EQ(753, knob.nPos) << "both buttons: no move";
    p.ReleaseRight();
    // A timer above 0 stands for the countdown. The right button has been released, so the
    // countdown is what stops the left one.
    Game().nTimer = CFixed(1);
    frames(3);
    EXPECT_EQ(753, knob.nPos) << "the countdown: no move";
    Game().nTimer = CFixed();
    // Twenty frames are worth 260 px and only 75 remain, so this also checks the lower end of the
    // track.
    frames(20);
    EXPECT_EQ(678, knob.nPos);

    // The left button is still held from above. With the buttons swapped it moves the knob up from
    // 678 instead of pressing it against the end.
    g_pApplication->bMouseButtonsSwapped = 1;
    frames(1);
    EXPECT_EQ(678 + 13, knob.nPos) << "swapped buttons: the left one speeds up";
    // The application object is shared, so the setting is put back by hand.
    g_pApplication->bMouseButtonsSwapped = 0;
}

TEST_F(StatusPanel, MessageLinesHideAfterTheMessageTime)
{
    Open(Setup());
    AStatusCalvost& p = Panel();
    p.OnPlayerLost(0, FAIL_OIL);
    // A loss does not show this box; it is shown by hand to prove that the bonus boxes go together
    // with the message lines.
    p.pBonusBox5->Show();
    EXPECT_EQ(AStatusCalvost::kMessageTime, p.nMessageTime);
    // One raw unit short of the full time the line must still be there; the next unit brings the
    // timer to 0 and hides it.
    p.Update(AStatusCalvost::kMessageTime - CFixed::FromRaw(1));
    EXPECT_TRUE(Shown(p.pMsgEditBox1));
    p.Update(CFixed::FromRaw(1));
    EXPECT_FALSE(Shown(p.pMsgEditBox1));
    EXPECT_FALSE(Shown(p.pBonusBox5));

    // Not while the table waits; not while the start message shows.
    p.OnPlayerLost(0, FAIL_OIL);
    // The efficiency table waits for a mouse button, so ten seconds may pass here without using up
    // any message time.
    p.bTableWaiting = 1;
    p.Update(CFixed(10));
    EXPECT_EQ(AStatusCalvost::kMessageTime, p.nMessageTime);
    p.bTableWaiting = 0;
    p.ShowStartMessage();
    // ShowStartMessage is called directly, so the test itself sets the game's flag that holds the
    // message.
    Game().bStartMessageShown = 1;
    p.Update(CFixed(10));
    EXPECT_EQ("Start your engines!", TextOf(p.pMsgEditBox1));
    EXPECT_TRUE(Shown(p.pMsgEditBox1));
    Game().bStartMessageShown = 0;

    // Line 3 by its own time.
    p.SetLost(0, 0);
    LevelCount count(8);
    // Level 5 of 8 with nothing solved may not be left, which is the way to get the hint shown.
    CGame::nLevel = 5;
    p.OnCommand(57);
    // The hint runs for 614 raw units, so after 613 it is still visible and the next one hides it.
    p.Update(CFixed::FromRaw(613));
    EXPECT_TRUE(Shown(p.pMsgEditBox3));
    p.Update(CFixed::FromRaw(1));
    EXPECT_FALSE(Shown(p.pMsgEditBox3));
}

TEST_F(StatusPanel, TheGameOverPictureMarksTheSceneAndHoldsTheTimers)
{
    Open(Setup());
    AStatusCalvost& p = Panel();
    p.nMessageTime = p.nHintTime = CFixed(2);
    p.pasGameOver->Show();
    // Update sees the visible picture, tells the game about it and leaves both timers at 2
    // although a second has passed.
    p.Update(CFixed(1));
    EXPECT_EQ(1, Game().bGameOverShown);
    EXPECT_EQ(CFixed(2), p.nMessageTime);
    EXPECT_EQ(CFixed(2), p.nHintTime);
}

TEST_F(StatusPanel, TheClockCountsUnseen)
{
    Open(Setup());
    session->RunFor(CFixed(3));
    // Three seconds should give nearly 3; the lower bound leaves room for a second not yet
    // complete.
    EXPECT_GE(Panel().GetClockValue(), 2);
    EXPECT_FALSE(Shown(Panel().pClock->pButton));
}

TEST_F(StatusPanel, FailuresShowTheirMessageAndSound)
{
    Open(Setup());
    AStatusCalvost& p = Panel();
    // The number of texts per reason, in the order of the reasons. It has to match the panel's own
    // tables, or the pick drawn below differs from the panel's.
    const int variants[kFailureReasons] = {6, 4, 1, 1, 1, 1, 1, 4, 1, 1, 6};
    for (int reason = 0; reason < kFailureReasons; ++reason) {
        for (unsigned seed : {3u, 11u}) {
            SCOPED_TRACE("reason " + std::to_string(reason) + ", seed " + std::to_string(seed));
            // The test seeds the generator, draws the pick and seeds again, so that the panel
            // draws the same number. This holds as long as the pick is the panel's first draw
            // after seeding.
            CStatus::SeedRandom(seed);
            // With a single text the pick is 0 whatever is drawn, so no number is needed here.
            const int pick = variants[reason] > 1 ? CStatus::Random(variants[reason]) : 0;
            StopSounds();
            // The clock is set running so that finding it stopped afterwards proves the loss
            // stopped it.
            p.StartClock();
            p.nMessageTime = CFixed();
            CStatus::SeedRandom(seed);
            p.OnPlayerLost(0, reason);
            EXPECT_EQ(AStatusCalvost::FailureMessage(reason, pick), TextOf(p.pMsgEditBox1));
            EXPECT_TRUE(Shown(p.pMsgEditBox1));
            EXPECT_EQ(AStatusCalvost::kMessageTime, p.nMessageTime);
            EXPECT_EQ(0, p.pClock->bRunning);
            // The two rules about the order of flags have a sound of their own, and the general
            // failure sound must then stay silent.
            const bool flagRule = reason == FAIL_FLAG_ORDER || reason == FAIL_FLAG_STEP;
            EXPECT_EQ(flagRule, Playing(AStatusCalvost::SOUND_FLAG_RULE) != 0);
            EXPECT_EQ(!flagRule, Playing(AStatusCalvost::SOUND_FAILED) != 0);
            EXPECT_EQ(1, p.IsLost());
        }
    }
}

TEST_F(StatusPanel, ALossTakesTheRoundsPointsBackOnce)
{
    Open(Setup());
    AStatusCalvost& p = Panel();
    p.SetScore(1000);
    for (int i = 0; i < 3; ++i)
        p.AwardOilSpill();
    // Awards reach the score at once, so no CountIn is needed before this check: 1000 + 3 * 100.
    EXPECT_EQ(1300, p.GetScore());
    p.OnPlayerLost(0, FAIL_CRASH);
    // A second loss in the same round must not take the 300 points again, which would leave 700.
    p.OnPlayerLost(0, FAIL_CRASH);
    CountIn();
    EXPECT_EQ(1000, p.GetScore());
}

TEST_F(StatusPanel, TheFlagRulesFailTheRoundThroughTheGame)
{
    struct RuleCase {
        void (AStatusCalvost::*fail)();
        int reason;
    };
    const RuleCase cases[] = {{&AStatusCalvost::FailFlagOrder, FAIL_FLAG_ORDER},
                              {&AStatusCalvost::FailFlagStep, FAIL_FLAG_STEP},
                              {&AStatusCalvost::FailWrongColour, FAIL_WRONG_COLOUR},
                              {&AStatusCalvost::FailAtvFlag, FAIL_ATV_FLAG}};
    Open(Setup());
    for (const RuleCase& c : cases) {
        // Each rule needs a fresh round, since the one before it has been decided by its failure.
        Restart(0);
        (Panel().*c.fail)();
        EXPECT_EQ(AStatusCalvost::FailureMessage(c.reason, 0), TextOf(Panel().pMsgEditBox1));
        ASSERT_FALSE(session->LogOf("lost").empty());
        // The log keeps the losses of earlier rounds, so the newest entry is the one to compare.
        EXPECT_EQ("lost 0 reason " + std::to_string(c.reason), session->LogOf("lost").back());
        EXPECT_EQ(1, Game().bRoundDecided);
    }
}

// A lost car or an empty tank fails the round only while its colour has
// flags left to light (the first level has one red and one blue flag).
TEST_F(StatusPanel, LostCarsAndEmptyTanksFailOnlyWhileTheirColourHasFlagsLeft)
{
    Open(Setup());
    // The rule asks which colours still have flags to light, so the flags have to be on the board
    // first.
    ASSERT_TRUE(session->RunUntil([&] { return Game().AllFlagsPlaced() != 0; }, kLimit));
    Panel().OnCarLost(3, FAIL_CRASH);  // no yellow flags
    Game().ReportOutOfGas(2);           // the all-terrain vehicle's colour is always complete
    // Car colour 1 passes its flag, the only blue one on this level, and from then on the loss of
    // a blue car does no harm.
    Game().pFlagMgr->rgpFlag[1]->OnCarPassed(1);
    Panel().OnCarLost(1, FAIL_CRASH);  // blue is complete now
    EXPECT_EQ(0, Panel().IsLost());
    EXPECT_TRUE(session->LogOf("lost").empty());

    // Red is still incomplete, so its empty tank is the first event that loses the round, and the
    // log holds exactly this one entry.
    Game().ReportOutOfGas(0);
    EXPECT_EQ(std::vector<std::string>{"lost 0 reason 6"}, session->LogOf("lost"));
}

TEST_F(StatusPanel, AwardsAndTheirLimits)
{
    Open(Setup());
    AStatusCalvost& p = Panel();
    struct AwardCase {
        const char* name;
        void (AStatusCalvost::*award)();
        // The number of paid awards in a round. For the ATV, 25 is just how many awards are tried,
        // not a limit.
        int points, limit;
    };
    const AwardCase cases[] = {
        {"oil", &AStatusCalvost::AwardOilSpill, 100, 10},
        {"mud", &AStatusCalvost::AwardMud, 100, 10},
        {"ATV", &AStatusCalvost::AwardAtvLoss, 1000, 25},
        {"motorcycle", &AStatusCalvost::AwardMotorcycle, 0, 0},  // its manager's limit spent: the game answers 0
    };
    // The motorcycles' limit counts across rounds (MotorcycleTest).
    p.pGameScene->pMotorcycleMgr->nAwardLimit = 0;
    for (const AwardCase& c : cases) {
        SCOPED_TRACE(c.name);
        p.OnLevelStart(0, 1);
        StopSounds();
        for (int round = 0; round < 2; ++round) {
            // The score carries over from round to round, so it is taken anew; nRoundPoints starts
            // at 0 with each round and needs no such base.
            const int before = p.GetScore();
            for (int i = 0; i < c.limit; ++i)
                (p.*c.award)();
            EXPECT_EQ(before + c.points * c.limit, p.GetScore());
            EXPECT_EQ(c.points * c.limit, p.nRoundPoints);
            EXPECT_EQ(c.points != 0, Playing(AStatusCalvost::SOUND_AWARD) != 0);
            StopSounds();
            (p.*c.award)();
            // Leaves out the ATV, for which one more award would be paid as well.
            if (c.limit < 25) {
                EXPECT_EQ(before + c.points * c.limit, p.GetScore()) << "past the limit";
                EXPECT_EQ(0, Playing(AStatusCalvost::SOUND_AWARD));
            }
            StopSounds();
            p.OnLevelStart(0, 1);  // the next round pays again
        }
    }

    // A train pays the level's points up to the level's limit in the whole
    // game: the next round does not pay again.
    {
        const LevelRecord& level = Game().GetLevelRecord(0);
        ASSERT_GT(level.lTrainAwards, 0);
        p.OnLevelStart(0, 1);
        const int before = p.GetScore();
        for (int round = 0; round < 2; ++round) {
            // Asks for one award more than the level grants, and does so in both rounds, so a
            // count reset by the level start would pay twice.
            for (int i = 0; i <= level.lTrainAwards; ++i)
                p.AwardTrain();
            p.OnLevelStart(0, 1);
        }
        EXPECT_EQ(before + level.lTrainPoints * level.lTrainAwards, p.GetScore());
        StopSounds();
    }

    // Nothing once the round is decided or the game is over.
    struct Closed {
        const char* name;
        void (*set)(AGameCalvost&, AStatusCalvost&, int);
    };
    const Closed closed[] = {
        {"won", [](AGameCalvost&, AStatusCalvost& s, int on) { s.SetWon(0, on); }},
        {"lost", [](AGameCalvost&, AStatusCalvost& s, int on) { s.SetLost(0, on); }},
        {"game over", [](AGameCalvost& g, AStatusCalvost&, int on) { g.bGameOverShown = on; }},
    };
    for (const Closed& c : closed) {
        SCOPED_TRACE(c.name);
        // The same three awards are tried in every closed state; the state is cleared at the end
        // of the pass so the next one stands alone.
        c.set(Game(), p, 1);
        const int before = p.GetScore();
        p.AwardOilSpill();
        p.AwardMud();
        p.AwardAtvLoss();
        EXPECT_EQ(before, p.GetScore());
        EXPECT_EQ(0, Playing(AStatusCalvost::SOUND_AWARD));
        c.set(Game(), p, 0);
    }
}

TEST_F(StatusPanel, TheRoundBonusGrowsWithTheDistractions)
{
    Open(Setup());
    AStatusCalvost& p = Panel();
    // The expected figures below are fixed numbers built on this base, so a change to the level
    // should fail here first.
    ASSERT_EQ(5000, Game().GetLevelRecord(0).lRoundBonus);
    struct BonusCase {
        // The slice is the part of the queue counted in at a time; the larger bonuses use a larger
        // one.
        int distractions, bonus, slice;
    };
    // A value the options never load counts as the highest.
    for (const BonusCase& c : {BonusCase{0, 5000, 25}, {1, 7500, 50}, {2, 10000, 50}, {1 << 30, 10000, 50}}) {
        SCOPED_TRACE(c.distractions);
        Restart(0);
        p.SetDistractions(c.distractions);
        Game().PlayerWon(0);
        EXPECT_EQ(c.bonus, p.nRoundBonus);
        EXPECT_EQ(c.bonus, p.nRoundPoints);
        EXPECT_EQ(c.bonus, p.GetLevelScore(0, 0));
        EXPECT_EQ("Round bonus:  " + std::to_string(c.bonus), TextOf(p.pBonusBox5));
        EXPECT_TRUE(Shown(p.pBonusBox5));
        // Without the efficiency table the box stands alone and is moved here from its place in
        // the table at (580, 333).
        EXPECT_EQ(460, p.pBonusBox5->GetX().ToInt());
        EXPECT_EQ(210, p.pBonusBox5->GetY().ToInt());
        EXPECT_FALSE(Shown(p.pBonusBox1));
        EXPECT_EQ(0, p.bTableWaiting);
        // The win puts the whole bonus in the queue, and no frame has yet moved any of it into the
        // score.
        EXPECT_EQ(c.bonus, p.pScore->nQueue) << "counted in";
        EXPECT_EQ(c.slice, p.pScore->nSlice);
        EXPECT_EQ(Game().GetLevelRecord(0).szSolvedText, TextOf(p.pMsgEditBox1));
        // Empties the queue, so the next case finds its own bonus in it and nothing more.
        CountIn();
    }
}

// At difficulty 2 with the efficiency bonus, missiles, blocks and time
// against the level's goals; nothing fired, shown or timed scores full.
TEST_F(StatusPanel, TheEfficiencyTable)
{
    SessionSetup setup = Setup(2);
    setup.effBonusMode = 1;
    Open(setup);
    AStatusCalvost& p = Panel();
    // A stopped clock set to 0 gives an actual time of 0, whatever passed while the round was
    // starting.
    p.StopClock();
    p.pClock->SetStart(0);
    // Links that are shown count as blocks. Hiding them all brings that figure to 0; empty places
    // on the board hold null.
    for (auto& row : Game().pVellquorrMgr->rgpLink)
        for (auto& node : row)
            for (AVellquorr* link : node)
                if (link)
                    link->Hide();
    const LevelRecord& record = Game().GetLevelRecord(0);
    Game().PlayerWon(0);

    EXPECT_EQ(1, p.bTableWaiting);
    EXPECT_EQ("               Goal   Actual   Score\r\r    Missles:\r\r     Blocks:\r\r       Time:\r\r"
              "Round Bonus:\r\rTotal Bonus:",
              TextOf(p.pBonusBox1));
    // The goals come from the shipped level, so the expected text is built from the record. The
    // rest of the row is fixed, because an actual value of 0 scores 1000.
    char goal[16];
    std::snprintf(goal, sizeof goal, "%5d", record.lGoalMissiles);
    EXPECT_EQ(std::string(goal) + "       0     1000", TextOf(p.pBonusBox2));
    std::snprintf(goal, sizeof goal, "%5d", record.lGoalBlocks);
    EXPECT_EQ(std::string(goal) + "       0     1000", TextOf(p.pBonusBox3));
    char time[16];
    FormatSeconds(time, record.lGoalTime);
    std::snprintf(goal, sizeof goal, "%5s", time);
    EXPECT_EQ(std::string(goal) + "     :00     1000", TextOf(p.pBonusBox4));
    // Inside the table the row label already says what the figure is, so the box holds the bare
    // number.
    EXPECT_EQ("5000", TextOf(p.pBonusBox5));
    EXPECT_EQ(580, p.pBonusBox5->GetX().ToInt());
    EXPECT_EQ(333, p.pBonusBox5->GetY().ToInt());
    // The level's 5000 plus 1000 for each of the three figures.
    EXPECT_EQ("8000", TextOf(p.pBonusBox6));
    for (CEditBox* box : {p.pBonusBox1, p.pBonusBox2, p.pBonusBox3, p.pBonusBox4, p.pBonusBox5, p.pBonusBox6})
        EXPECT_TRUE(Shown(box));
    EXPECT_EQ(8000, p.nRoundBonus);
    EXPECT_EQ(8000, p.nRoundPoints);
    // All three figures reach 100 percent, so the level's stored efficiency is 100 too.
    EXPECT_EQ(100, p.rglEfficiency[0]);
    EXPECT_EQ("Press a mouse button to continue", TextOf(p.pMsgEditBox3));
    EXPECT_EQ(CFixed::FromRaw(614), p.nMessageTime);
}

// The grade follows the Distractions option at the win; a replay removes
// the level's stored points first, so the grade and points can fall.
TEST_F(StatusPanel, ReplayingASolvedLevelReplacesItsGradeAndPoints)
{
    Open(Setup());
    AStatusCalvost& p = Panel();
    struct GradeCase {
        int distractions, state;
        const char* grade;
    };
    // Nothing is stored before the first win, so that one takes nothing away.
    int stored = 0;
    // The cases run from the best grade down, because a replay must be able to lower a result:
    // with a base of 5000 the stored points fall from 10100 to 7600 and then to 5100.
    for (const GradeCase& c : {GradeCase{2, 3, "Solved ++"}, {1, 2, "Solved +"}, {0, 1, "Solved"}}) {
        SCOPED_TRACE(c.distractions);
        Restart(0);
        session->Options().nDistractions = c.distractions;
        // One mud award of 100 makes the stored points differ from the bonus, so losing either
        // part would be noticed.
        p.AwardMud();
        const int before = p.GetScore();
        Game().PlayerWon(0);
        // The new bonus is still queued at this moment, so the score shows just the removal of the
        // old points.
        EXPECT_EQ(before - stored, p.GetScore()) << "the old points go at once";
        EXPECT_EQ(c.state, p.GetLevelState(0, 0));
        EXPECT_EQ(c.grade, TextOf(p.pGradeBox));
        stored = p.GetLevelScore(0, 0);
        EXPECT_EQ(100 + p.nRoundBonus, stored);
        CountIn();
    }
}

// A difficulty the options never load indexes the tables as the highest.
TEST_F(StatusPanel, AnUnknownDifficultyCountsAsTheHighest)
{
    // Difficulty 5 has no column of its own; the win must land in column 2.
    Open(Setup(5));
    Game().PlayerWon(0);
    EXPECT_EQ(1, Panel().GetLevelState(0, 2));
    // With three columns per level, an index of 5 from level 0 would fall on level 1, column 2,
    // which is the cell checked here.
    EXPECT_EQ(0, Panel().GetLevelState(1, 2)) << "no write past the level's row";
}

TEST_F(StatusPanel, TheGradeBoxFollowsTheCurrentLevelsState)
{
    Open(Setup(1), 1);
    AStatusCalvost& p = Panel();
    p.SetLevelState(1, 1, 2);
    // SetLevelState refreshes the box by itself when the level is the current one; ShowGrade is
    // not called.
    EXPECT_EQ("Solved +", TextOf(p.pGradeBox));
    p.SetLevelState(0, 1, 3);
    EXPECT_EQ("Solved +", TextOf(p.pGradeBox)) << "another level";
    p.ClearLevelState(1, 1);
    EXPECT_EQ("Unsolved", TextOf(p.pGradeBox));
    // A state at difficulty 0 must not show up while difficulty 1 is being played.
    p.SetLevelState(1, 0, 1);
    p.ShowGrade();
    EXPECT_EQ("Unsolved", TextOf(p.pGradeBox)) << "ShowGrade reads the current difficulty";
}

TEST_F(StatusPanel, AFirstBestScoreIsStoredSilently)
{
    Open(Setup());
    AStatusCalvost& p = Panel();
    // The session starts with no stored best score, which is the case in which a win stores one
    // without announcing it.
    EXPECT_EQ(0, p.pHighScore->GetValue());
    Game().PlayerWon(0);
    EXPECT_EQ(5000, ReadBestScore("", 0));
    EXPECT_EQ(5000, p.pHighScore->GetValue());
    // The flag is set although no message appeared, so it does not by itself tell that the player
    // saw one.
    EXPECT_EQ(1, p.bHighScoreShown);
    EXPECT_FALSE(Shown(p.pMsgEditBox2));
    EXPECT_EQ(0, p.bFollowUpShown);
    EXPECT_EQ(0, Playing(AStatusCalvost::SOUND_BEST_SCORE));
    // With no announcement the usual sound for a solved level plays.
    EXPECT_EQ(1, Playing(AStatusCalvost::SOUND_SOLVED));
}

TEST_F(StatusPanel, ABeatenBestScoreIsStoredAtOnceAndAnnouncedOnce)
{
    SessionSetup setup = Setup();
    // The stored value lies between the level's bonus of 5000 and the 5100 the round will bring,
    // so it is beaten only if award and bonus both count.
    setup.stored = {{"BestScore", 5050}};
    Open(setup);
    AStatusCalvost& p = Panel();
    EXPECT_EQ(5050, p.pHighScore->GetValue());
    p.AwardOilSpill();
    Game().PlayerWon(0);
    // The bonus is still in the queue here; a comparison with the score alone, 100, would not beat
    // 5050.
    EXPECT_EQ(5100, ReadBestScore("", 0)) << "the bonus not yet counted in counts";
    EXPECT_EQ(5100, p.pHighScore->GetValue());
    EXPECT_EQ("You have set a new HIGH SCORE!  Awesome!!", TextOf(p.pMsgEditBox2));
    EXPECT_TRUE(Shown(p.pMsgEditBox2));
    EXPECT_EQ(1, p.bFollowUpShown);
    EXPECT_EQ(1, Playing(AStatusCalvost::SOUND_BEST_SCORE));
    EXPECT_EQ(0, Playing(AStatusCalvost::SOUND_SOLVED)) << "not over the best-score sound";

    // The first bonus is counted in before the next round, so the second best score builds on the
    // full 5100.
    CountIn();
    Restart(1);
    Game().PlayerWon(0);
    // The higher score is still stored the second time, even though the message is left out.
    EXPECT_EQ(5100 + Game().GetLevelRecord(1).lRoundBonus, ReadBestScore("", 0));
    EXPECT_FALSE(Shown(p.pMsgEditBox2)) << "announced once while the panel lives";
    EXPECT_EQ(0, p.bFollowUpShown);
}

TEST_F(StatusPanel, AnUnbeatenBestScoreStays)
{
    SessionSetup setup = Setup();
    // Far above what one win can bring, so neither the stored value nor the one on display may
    // change.
    setup.stored = {{"BestScore", 999999}};
    Open(setup);
    Game().PlayerWon(0);
    EXPECT_EQ(999999, ReadBestScore("", 0));
    EXPECT_EQ(999999, Panel().pHighScore->GetValue());
    EXPECT_FALSE(Shown(Panel().pMsgEditBox2));
}

TEST_F(StatusPanel, SolvingEveryLevelThenRevisitTexts)
{
    Open(Setup(1));
    const LevelCount count(3);  // whatever the shipped levels
    AStatusCalvost& p = Panel();
    // Solves the other levels at difficulty 1, so the win on level 0 is the one that completes the
    // list.
    for (int level = 1; level < nLevelCount; ++level)
        p.SetLevelState(level, 1, 1);
    Game().PlayerWon(0);
    EXPECT_EQ("You solved every puzzle on this difficulty level!!  You rock!!", TextOf(p.pMsgEditBox2));
    EXPECT_TRUE(Shown(p.pMsgEditBox2));
    EXPECT_EQ(1, p.rglDifficultyFlags[1]);
    // Only the difficulty played is marked; the other two have unsolved levels.
    EXPECT_EQ(0, p.rglDifficultyFlags[0] + p.rglDifficultyFlags[2]);
    EXPECT_EQ(1, p.bFollowUpShown);
    EXPECT_EQ(1, Playing(AStatusCalvost::SOUND_ALL_SOLVED));

    p.nHintTime = CFixed();  // line 3 has its own time
    p.Update(AStatusCalvost::kMessageTime);
    EXPECT_FALSE(Shown(p.pMsgEditBox1));
    EXPECT_EQ("You can revisit other levels to improve your score.", TextOf(p.pMsgEditBox2));
    EXPECT_EQ("Press an arrow button to continue", TextOf(p.pMsgEditBox3));
    EXPECT_TRUE(Shown(p.pMsgEditBox2) && Shown(p.pMsgEditBox3));
    EXPECT_EQ(1, p.bRevisitShown);

    // Once the revisit text was shown, a further win shows no all-solved line.
    Restart(1);
    Game().PlayerWon(0);
    // All levels are still solved, so what keeps the line away is that the revisit text has been
    // shown.
    EXPECT_FALSE(Shown(p.pMsgEditBox2));
    EXPECT_EQ(0, Playing(AStatusCalvost::SOUND_ALL_SOLVED));
}

TEST_F(StatusPanel, TheFinalLevelTextsAfterTheMessageTime)
{
    Open(Setup(), AGameCalvost::kMaxLevels);  // beyond the shipped levels: the last one
    AStatusCalvost& p = Panel();
    Game().PlayerWon(0);
    // The follow-up is not due at the win itself but when the message time has run out.
    EXPECT_EQ(0, p.bFollowUpShown);
    p.nHintTime = CFixed();
    p.Update(AStatusCalvost::kMessageTime);
    EXPECT_TRUE(Shown(p.pMsgEditBox2) && Shown(p.pMsgEditBox3));
    EXPECT_EQ("You beat the final level! You can go back to unsolved levels.", TextOf(p.pMsgEditBox2));
    EXPECT_EQ("Press the back arrow to continue", TextOf(p.pMsgEditBox3));
    EXPECT_EQ(1, p.bFollowUpShown);

    // A middle level has no follow-up; a lost round neither.
    for (int won : {1, 0}) {
        Restart(1);
        // Both branches are cast to void, since the conditional needs one common type and neither
        // result is of interest.
        won ? (void)Game().PlayerWon(0) : (void)Game().PlayerLost(0, FAIL_CRASH);
        p.Update(AStatusCalvost::kMessageTime);
        EXPECT_FALSE(Shown(p.pMsgEditBox2)) << won;
        EXPECT_EQ(0, p.bFollowUpShown) << won;
    }
}

TEST_F(StatusPanel, TheEfficiencyHintAtLevel12)
{
    struct HintCase {
        int difficulty, effBonusMode, hint;
    };
    // The hint needs both the highest difficulty and the efficiency bonus switched off; the other
    // two rows each break one of these.
    for (const HintCase& c : {HintCase{2, 0, 1}, {1, 0, 0}, {2, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.difficulty) + "/" + std::to_string(c.effBonusMode));
        SessionSetup setup = Setup(c.difficulty);
        setup.effBonusMode = c.effBonusMode;
        Open(setup);
        // Twenty levels keep level 12 from being the final one, whatever number is shipped.
        LevelCount count(20);
        CGame::nLevel = 12;
        // Goes straight to the panel, without the game's own handling of a win, because the level
        // number was set by hand and no such round was started.
        Panel().OnPlayerWon(0);
        EXPECT_EQ(c.hint, TextOf(Panel().pMsgEditBox3) == "You should try enabling the Efficiency Bonus!");
        // The level number is shared by all sessions, so the next one must not begin at 12.
        CGame::nLevel = 0;
    }
}

TEST_F(StatusPanel, TheStartMessageNamesThePlayerWhenSeveralPlay)
{
    for (int players : {1, 3}) {
        SessionSetup setup = Setup();
        setup.players = players;
        Open(setup);
        // Shown by hand, so that the start message has a line to hide.
        Panel().pMsgEditBox2->Show();
        Panel().ShowStartMessage();
        EXPECT_EQ(players == 1 ? "Start your engines!" : "Start your engines, Player 1 !!",
                  TextOf(Panel().pMsgEditBox1));
        EXPECT_TRUE(Shown(Panel().pMsgEditBox1));
        EXPECT_FALSE(Shown(Panel().pMsgEditBox2));
    }
}

// A new game forgets every solved level, efficiency and all-solved flag.
TEST_F(StatusPanel, ResetProgressForgetsTheAllSolvedFlags)
{
    session = std::make_unique<GameSession>(Setup());
    AStatusCalvost& p = Panel();
    // Level 2 at difficulty 1 stands for the tables; a value in each of them makes the reset
    // visible.
    p.SetLevelState(2, 1, 3);
    p.SetLevelScore(2, 1, 777);
    p.rglEfficiency[2] = 60;
    p.rglDifficultyFlags[0] = p.rglDifficultyFlags[1] = p.rglDifficultyFlags[2] = 1;
    p.SetScore(5000);
    p.ResetProgress();
    EXPECT_EQ(0, p.GetLevelState(2, 1) + p.GetLevelScore(2, 1) + p.rglEfficiency[2]);
    EXPECT_EQ(0, p.rglDifficultyFlags[0] + p.rglDifficultyFlags[1] + p.rglDifficultyFlags[2]);
    // The score goes back with the progress it was earned by, so 5000 must not survive into the
    // new game.
    EXPECT_EQ(0, p.GetScore());
}

// --- assets ---------------------------------------------------------------------

// The panel's fifteen chunks of entry 6 follow the game's nine and its music.
// A sound that cannot be made gives 68 but the rest still loads, and the
// file is left at the road links' first chunk either way.
TEST(StatusPanelAssets, LoadsItsChunksEvenPastABrokenSound)
{
    const std::string shipped = std::string(VQ_RUNTIME_DIR) + "/vellquorrassets.mm";
    // The container is kept in memory as raw bytes, for a damaged copy to be written later in this
    // test.
    std::ifstream in(shipped, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    vqtest::HeadlessEngine engine(800, 600);
    vqtest::TestScreen& screen = engine.Screen();
    // There is no game session in this test, so the sound manager is started by hand before the
    // loader makes its sounds.
    ASSERT_EQ(host::S_OK, MSoundManager::GetInstance()->Init(screen.hWnd, host::DSSCL_PRIORITY, 2, 22050, 16));
    // Going into a chunk and out again leaves the file behind that chunk without reading its
    // contents.
    const auto skip = [](CFileMM& file, int chunks) {
        for (int i = 0; i < chunks; ++i) {
            ChunkHeader header;
            file.Descend(&header);
            file.Ascend();
        }
    };
    // The lambda returns nothing because ASSERT_EQ leaves its function with a plain return. The
    // bounded print keeps a long directory within szDir.
    const auto open = [](CFileMM& file, const std::string& dir) {
        MFileSpec spec;
        std::snprintf(spec.szDir, sizeof spec.szDir, "%s", dir.c_str());
        spec.SetName("vellquorrassets.mm");
        ASSERT_EQ(MRES_OK, file.Open(spec, BFILE_READ_EXISTING));
        file.SeekEntry(6);
    };
    long panelStart = 0, panelEnd = 0;
    {
        CFileMM file;
        open(file, VQ_RUNTIME_DIR);
        // Nine chunks of the game and one of music come before the panel's, so its part starts
        // after ten.
        skip(file, 10);
        panelStart = file.Tell();
        EXPECT_EQ(0, AStatusCalvost::LoadAssets(&screen, &file));
        panelEnd = file.Tell();
        file.SeekEntry(6);
        // 10 + 15 = 25 chunks lead to the place where the loader must have stopped.
        skip(file, 25);
        EXPECT_EQ(file.Tell(), panelEnd);
    }

    // The search begins at the panel's part, so it finds the first sound there and leaves the
    // game's own sounds before it whole.
    const size_t riff = bytes.find("RIFF", size_t(panelStart));
    ASSERT_NE(std::string::npos, riff);
    // The new tag is as long as the old one, so no offset in the file moves and panelEnd can be
    // compared again.
    bytes.replace(riff, 4, "XXXX");
    const std::string dir = vqtest::MakeTempDir("brokensound");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before it is opened again.
    std::ofstream(dir + "/vellquorrassets.mm", std::ios::binary) << bytes;
    {
        CFileMM file;
        open(file, dir);
        skip(file, 10);
        EXPECT_EQ(68, AStatusCalvost::LoadAssets(&screen, &file));
        // The loader has to go on past the broken chunk to the end, since whatever is read next
        // relies on this position.
        EXPECT_EQ(panelEnd, file.Tell());
    }
    // The first sound of the panel's part is the best-score sound, so this is the slot that stays
    // null.
    EXPECT_EQ(nullptr, AStatusCalvost::GetSound(AStatusCalvost::SOUND_BEST_SCORE));
    for (int s = AStatusCalvost::SOUND_SOLVED; s < AStatusCalvost::kSoundCount; ++s)
        EXPECT_NE(nullptr, AStatusCalvost::GetSound(Sound(s))) << s;
    EXPECT_NE(nullptr, CStatus::pGameOverPicture);
    EXPECT_NE(nullptr, CStatus::pPausedPicture);
    // The assets are released while the sound manager still exists; it is destroyed last.
    AStatusCalvost::FreeAssets();
    EXPECT_EQ(nullptr, CStatus::pPausedPicture);
    MSoundManager::DestroyInstance();
}

}  // namespace
