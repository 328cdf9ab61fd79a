/*
 * Plays CGame, its CStatus panel and the dialogs on top of them as a user would, with keys, clicks
 * and frames sent through the same static CScene calls. A small game scene, panel and screen stand
 * in for the program's own, and the options come through the global application object. The game
 * reports wins, losses and pauses to the panel, which runs the score, clock and message lines.
 * Scene changes are only requested by the scenes; the screen carries them out at its next tick, so
 * tests run a frame before they look at the result.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/CActorButton.h"
#include "common/CActorSprite.h"
#include "common/CClock.h"
#include "common/CEditBox.h"
#include "common/CGame.h"
#include "common/COptions.h"
#include "common/CSceneDialog.h"
#include "common/CScore.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "common/CStatus.h"
#include "WidgetFixture.h"
#include "support/OptionsFixture.h"
#include "win32/MApplication.h"

namespace {

using vqtest::At;

// The button's command arrives at the scene as a key code, so OnKeyUp recognises it by this value.
constexpr int kQuitCommand = 'Q';
constexpr int kKeyPause = 19;

ButtonTextDesc LineText()
{
    ButtonTextDesc text;
    text.nMaxLength = 40;
    text.nHAlign = 2;
    return text;
}

// A panel with a score, a 4-digit clock counting up, three message lines
// and a paused picture, all actors of the game scene.
class TestStatus : public CStatus {
public:
    TestStatus(CGame* game, CSprite* pausedPicture) : CStatus(game)
    {
        ButtonBehaviourDesc plain;
        pScore = new CScore(game, this, At(700, 100), LineText(), plain, 8);
        // The last two arguments are direction and start value: 1, 0 counts up from 0, while the
        // time-out test uses 0, 2 to count down from 2.
        pClock = new CClock(game, this, At(700, 130), LineText(), plain, 4, nullptr, 1, 0);
        pMsgEditBox1 = new CEditBox(game, At(660, 400), LineText(), plain);
        pMsgEditBox2 = new CEditBox(game, At(660, 420), LineText(), plain);
        pMsgEditBox3 = new CEditBox(game, At(660, 440), LineText(), plain);
        pasPaused = new CActorSprite(game, At(300, 300, 20), pausedPicture, 0);
        pasPaused->Hide();
    }
    // Awards count on the score and on the round, as the game's panel does.
    void Award(int points)
    {
        // AddPoints does not touch nRoundPoints. The second line records what a lost round has to
        // take back.
        AddPoints(points, 0, 0);
        nRoundPoints += points;
    }
};

// A game scene with a panel, a momentary quit button that opens a
// two-choice dialog, and the answers it got.
class TestGame : public CGame {
public:
    TestGame(CScreen* screen, CSprite* picture, CSpriteArray* buttonImages)
        : CGame(screen, CFixed(), CFixed(), 0, 1, 0, 1), pPicture(picture), pButtonImages(buttonImages)
    {
        nKind = SCENE_GAME;
        // The base class works through pStatus; pPanel is the same object under its own type, for
        // the tests.
        pStatus = pPanel = new TestStatus(this, picture);
        ButtonBehaviourDesc momentary;
        momentary.nKind = BUTTON_MOMENTARY;
        momentary.nCommand = kQuitCommand;
        momentary.bClickable = 1;
        pQuitButton = new CActorButton(LineText(), momentary, this, At(720, 500, 50), buttonImages, 0);
    }
    int OnKeyUp(int key) override
    {
        // Only the quit command is handled here. The base must see all other keys, as it clears
        // the held flags and handles the Pause key.
        if (key != kQuitCommand)
            return CGame::OnKeyUp(key);
        // The game is paused before the dialog opens; the screen's Tick resumes it once the dialog
        // is gone.
        Pause(0);
        ButtonBehaviourDesc choice;
        choice.nKind = BUTTON_MOMENTARY;
        choice.nCommand = 48;
        choice.bClickable = 1;
        pDialog = new CSceneDialog(pScreen, this, pPicture, pButtonImages, nullptr, texts, choice, 2, -1, -1, 0, 0);
        pDialog->Load();
        pDialog->Start();
        return 0;
    }
    void OnDialogResult(CScene* dialog, int answer) override
    {
        answers.push_back(answer);
        // The dialog is still busy reporting its answer and cannot be deleted here, so its end is
        // only requested. Answer 1 asks with code 99 for the whole program to end, any other
        // answer just closes the dialog.
        pScreen->EndScene(dialog, answer == 1 ? 99 : 0, 1);
    }
    void OnChildClosed(CScene* child, int code) override
    {
        closed.push_back(code);
        // The child has already been deleted, so its address may be compared but not followed.
        if (child == pDialog)
            pDialog = nullptr;
    }

    TestStatus* pPanel;
    CActorButton* pQuitButton;
    CSceneDialog* pDialog = nullptr;
    // The picture and the button images belong to the fixture, which frees them after the scenes
    // that draw them.
    CSprite* pPicture;
    CSpriteArray* pButtonImages;
    ButtonTextDesc texts[3];
    std::vector<int> answers;
    std::vector<int> closed;
};

// Performs scene changes as the game's screen does: a dialog is deleted, its
// owner told and resumed when no dialog is left; code 99 deletes the top
// scene per idle step until one is left, then shuts down.
class GameScreen : public vqtest::TestScreen {
public:
    void Tick() override
    {
        if (!bSceneChangePending) {
            CScreen::Tick();
            return;
        }
        // bSceneChangePending stays set while scenes are being deleted, so the next tick comes
        // back here and takes the next one. With a dialog over the game, the first tick deletes
        // the dialog and the second shuts the screen down.
        if (nEndCode == 99) {
            if (pTopScene != pBottomScene) {
                delete pTopScene;
                return;
            }
            // Cleared before Shutdown so that no later tick tries to continue the change.
            bSceneChangePending = 0;
            Shutdown();
            return;
        }
        bSceneChangePending = 0;
        // The cast holds because in these tests only dialogs are ended with a code other than 99.
        auto* dialog = static_cast<CSceneDialog*>(pEndScene);
        // Read before the deletion, after which the dialog's fields are gone.
        CScene* owner = dialog->pOwner;
        delete dialog;
        owner->OnChildClosed(dialog, nEndCode);
        // Checked after the deletion, so the closed dialog no longer counts. With another dialog
        // still open the owner stays paused.
        if (bEndFlag && owner->nOpenDialogs == 0)
            owner->Resume();
    }
};

// The options come from an application object, as in the program.
class OptionsGuard {
public:
    OptionsGuard()
    {
        // Has to be in place before a CGame is constructed, since its constructor reads the
        // options.
        app.pOptions = &options;
        g_pApplication = &app;
    }
    // Runs before the members are destroyed, so the global never points to a dead application.
    ~OptionsGuard() { g_pApplication = nullptr; }
    // A copy's application would still point to the options of the original.
    OptionsGuard(const OptionsGuard&) = delete;
    OptionsGuard& operator=(const OptionsGuard&) = delete;

    // Declared before app and therefore destroyed after it, because app holds a pointer to it.
    COptions options;
    vqtest::OptionsApp app;
};

// The order of the members matters: the engine comes first and goes last, and settings exist
// before the constructor body makes the game, which reads the options.
class GameTest : public testing::Test {
protected:
    vqtest::HeadlessEngine engine{800, 600};
    vqtest::StubFont font;
    OptionsGuard settings;
    GameScreen screen;
    CSprite* picture = vqtest::MakeSprite(200, 100);
    CSpriteArray buttonImages{2};
    TestGame* game = nullptr;

    GameTest()
    {
        screen.nClientWidth = 800;
        screen.nClientHeight = 600;
        // The offsets are half the size, so the image is centred on the button's position: at 720,
        // 500 it spans 700 to 740 and 490 to 510.
        buttonImages.SetFrame(vqtest::MakeSprite(40, 20, {}, -20, -10), 0);
        buttonImages.SetFrame(vqtest::MakeSprite(40, 20, {}, -20, -10), 1);
        buttonImages.nCount = 2;
        game = new TestGame(&screen, picture, &buttonImages);
        screen.pScene = game;
        // Set by hand, because the scene is attached directly and not started by the screen.
        game->bRunning = 1;
    }
    ~GameTest() override
    {
        // Deleting a scene moves pTopScene to the one below, so open dialogs go before the game
        // that owns them. After a test that quit, the list is already empty and nothing happens.
        while (pTopScene)
            delete pTopScene;
        // The screen is destroyed after this body and must not find a deleted scene.
        screen.pScene = nullptr;
        delete picture;
    }
    // 16 raw units are 1/16 s, so 16 frames advance the clock by one second and 32 by two.
    void Frames(int n, CFixed dt = CFixed::FromRaw(16)) { screen.RunFrames(n, dt); }
    static void Mouse(int type, int x, int y)
    {
        SceneEventRecord event;
        event.nType = type;
        event.nX = int16_t(x);
        event.nY = int16_t(y);
        CScene::DispatchMouse(&event);
    }
    static void Click(int x, int y)
    {
        Mouse(EV_LBUTTONDOWN, x, y);
        Mouse(EV_LBUTTONUP, x, y);
    }
    static void Key(int key)
    {
        CScene::SendKeyDown(key);
        CScene::SendKeyUp(key);
    }
    void ClickButton(CActor* button)
    {
        const ActorRect& r = button->rcBounds;
        // The middle of the bounds is sure to lie on the button, wherever its image is offset to.
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    TestStatus& Panel() { return *game->pPanel; }
};

TEST_F(GameTest, ARoundPlayedLostAndQuitThroughThePanel)
{
    game->NewGame(3);
    Panel().OnLevelStart(3, 0);
    Panel().StartClock();
    EXPECT_EQ(3, CGame::nLevel);

    Panel().Award(110);
    // The score is passed on to its text during a frame, so one is needed before the text is
    // compared.
    Frames(1);
    EXPECT_STREQ("110", Panel().pScore->pButton->GetText());

    // Lost: the round's points go back 25 a frame, overshooting by 15.
    game->PlayerLost(0, 1);
    // The panel already knows of the loss from the game. The repeated calls show that the 110
    // points are not queued for removal again.
    Panel().OnPlayerLost(0, 1);
    Panel().OnPlayerLost(0, 1);
    EXPECT_TRUE(Panel().IsLost());
    std::vector<int> scores;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        scores.push_back(Panel().GetScore());
    }
    // Four frames take 110 down to 10. The fifth takes 25 where only 10 are owed, which stops at 0
    // and leaves 15 too many taken; the sixth gives those 15 back.
    EXPECT_EQ((std::vector<int>{85, 60, 35, 10, 0, 15}), scores) << "taken back once, clamped at 0 on the way";

    // The clock runs while playing: one second after 16 frames of 1/16 s.
    game->StartLevel(3);
    Panel().OnLevelStart(3, 0);
    Panel().StartClock();
    Frames(16);
    EXPECT_EQ(1, Panel().GetClockValue());
    // Skips the first two characters, the part before the colon.
    EXPECT_STREQ(":01", Panel().pClock->pButton->GetText() + 2);

    // The Pause key stops it and shows the paused picture; a click resumes.
    Key(kKeyPause);
    EXPECT_TRUE(game->bPaused);
    EXPECT_FALSE(Panel().pasPaused->bHidden);
    // A pause made by the user blocks CanResume, so events such as restoring the window cannot end
    // it.
    EXPECT_FALSE(game->CanResume());
    Frames(32);
    EXPECT_EQ(1, Panel().GetClockValue());
    // This point is away from the quit button, so the click reaches the scene itself.
    Click(100, 100);
    EXPECT_FALSE(game->bPaused);
    EXPECT_FALSE(game->bUserPaused) << "the click ended the user's pause";
    EXPECT_TRUE(Panel().pasPaused->bHidden);
    // So a minimise and restore resume the game again.
    screen.OnSize(0, 0);
    // A size of 0 by 0 is what a minimised window reports. This pause is not the user's, so the
    // restore may end it.
    EXPECT_TRUE(game->bPaused);
    screen.OnSize(800, 600);
    EXPECT_FALSE(game->bPaused);
    Frames(16);
    EXPECT_EQ(2, Panel().GetClockValue());

    // The momentary quit button opens the dialog on its release; "no" closes
    // it and resumes the game.
    ClickButton(game->pQuitButton);
    ASSERT_NE(nullptr, game->pDialog);
    // The dialog is opened within the click itself, while closing it has to wait for a frame.
    EXPECT_EQ(game->pDialog, pTopScene);
    EXPECT_TRUE(game->bPaused);
    EXPECT_EQ(1, game->nOpenDialogs);
    CScene::SendKeyDown('n');
    CScene::SendKeyUp('n');
    Frames(1);
    EXPECT_EQ(nullptr, game->pDialog);
    EXPECT_EQ(game, pTopScene);
    EXPECT_FALSE(game->bPaused);
    EXPECT_EQ((std::vector<int>{0}), game->answers);
    EXPECT_EQ((std::vector<int>{0}), game->closed);

    // Again, now answering with the first choice: quit, scene by scene.
    ClickButton(game->pQuitButton);
    ASSERT_NE(nullptr, game->pDialog);
    // The first choice gives answer 1, which the scene turns into code 99.
    ClickButton(game->pDialog->pdmDialog->rgpChoice[0]);
    EXPECT_EQ((std::vector<int>{0, 1}), game->answers);
    EXPECT_EQ(99, screen.nEndCode);
    Frames(1);
    EXPECT_EQ(game, pTopScene) << "the dialog went first";
    Frames(1);
    EXPECT_EQ(nullptr, screen.pScene) << "then the game scene, and the screen shut down";
    EXPECT_EQ(nullptr, pTopScene);
    // The shutdown deleted the game. The fixture cleans up through pTopScene, so it does not need
    // this pointer.
    game = nullptr;
}

TEST_F(GameTest, ATimeOutLosesOnlyAnUndecidedRound)
{
    Panel().OnLevelStart(1, 0);
    // The round counts as won, so a time-out that comes too late must not turn it into a loss.
    Panel().SetWon(0, 1);
    Panel().OnTimeOut();
    EXPECT_FALSE(Panel().IsLost());
    Panel().SetWon(0, 0);
    // With the flag off, the game ignores the time-out although the round is open again. It is
    // switched back on below for the real count-down.
    game->bTimeOutLoses = 0;
    game->OnTimeOut();
    EXPECT_FALSE(Panel().IsLost());
    game->bTimeOutLoses = 1;

    // The clock's direction is given at construction, so the panel gets a new one. The old one is
    // deleted first, since the pointer to it is overwritten.
    delete Panel().pClock;
    Panel().pClock = new CClock(game, &Panel(), At(700, 130), LineText(), ButtonBehaviourDesc(), 4, nullptr, 0, 2);
    Panel().StartClock();
    // 32 frames are the two seconds this clock starts with.
    Frames(32);
    EXPECT_TRUE(Panel().IsLost()) << "the count-down ran out";
    EXPECT_FALSE(Panel().IsActive());
}

TEST_F(GameTest, KeysMarkTheFirstPressAndHoldArrowsAndCtrl)
{
    EXPECT_FALSE(game->bKeyPressed);
    // Pairs a key code with a pointer to the flag that it holds. Several codes share a flag, four
    // for the side arrows and two each for up and down.
    struct Case {
        int key;
        int CGame::*held;
    } cases[] = {{17, &CGame::bCtrlHeld},   {37, &CGame::bSideArrowHeld}, {39, &CGame::bSideArrowHeld},
                 {100, &CGame::bSideArrowHeld}, {102, &CGame::bSideArrowHeld}, {38, &CGame::bUpArrowHeld},
                 {104, &CGame::bUpArrowHeld},   {40, &CGame::bDownArrowHeld}, {98, &CGame::bDownArrowHeld}};
    for (const Case& c : cases) {
        // A handled press returns 1 but its release returns 0, and the flag follows the key in
        // both directions.
        EXPECT_EQ(1, CScene::SendKeyDown(c.key)) << c.key;
        EXPECT_TRUE(game->bKeyPressed);
        EXPECT_EQ(1, game->*c.held) << c.key;
        EXPECT_EQ(0, CScene::SendKeyUp(c.key)) << c.key;
        EXPECT_EQ(0, game->*c.held) << c.key;
    }
    EXPECT_EQ(0, CScene::SendKeyDown('A')) << "other keys reach the base";
}

TEST_F(GameTest, AClickResumesUnlessHelpOrAnOverlayIsShown)
{
    game->Pause(0);
    game->bHelpShown = 1;
    Click(100, 100);
    // The click is swallowed while help is shown, even though the game is paused and not by the
    // user.
    EXPECT_TRUE(game->bPaused);
    game->bHelpShown = 0;
    game->bOverlayShown = 1;
    Click(100, 100);
    EXPECT_TRUE(game->bPaused);
    game->bOverlayShown = 0;
    Click(100, 100);
    EXPECT_FALSE(game->bPaused);

    // The options and statistics flags are checked through CanResume directly, without a click.
    game->bOptionsShown = 1;
    EXPECT_FALSE(game->CanResume());
    game->bOptionsShown = 0;
    game->bStatsShown = 1;
    EXPECT_FALSE(game->CanResume());
    game->bStatsShown = 0;
    EXPECT_TRUE(game->CanResume());
}

TEST_F(GameTest, ResumeLeavesTheClockOfADecidedRoundStopped)
{
    Panel().OnLevelStart(1, 0);
    game->Pause(1);
    EXPECT_FALSE(Panel().pClock->bRunning);
    game->Resume();
    // The round is still open here, so resuming also restarts the clock; after the win below it
    // must not.
    EXPECT_TRUE(Panel().pClock->bRunning);
    game->PlayerWon(2);
    EXPECT_TRUE(Panel().IsWon());
    EXPECT_FALSE(Panel().rgbWon[2]) << "only the current player is marked";
    game->Pause(1);
    game->Resume();
    EXPECT_FALSE(Panel().pClock->bRunning);
    // The start message holds the clock back as well. The win is cleared first so that the message
    // is the only reason left.
    game->bStartMessageShown = 1;
    Panel().SetWon(0, 0);
    game->Resume();
    EXPECT_FALSE(Panel().pClock->bRunning);
}

TEST_F(GameTest, CheckpointsSaveAndRestoreTheLevelStart)
{
    settings.options.nPlayers = 3;
    // The fixture's game was built before nPlayers changed, so a second scene is needed to see the
    // constructor read the options. It takes the constructor of CGame as it is and shows the
    // defaults before any level has begun.
    struct Plain : CGame {
        using CGame::CGame;
    } bare(&screen, CFixed(), CFixed(), 0, 1, 0, 1);
    EXPECT_EQ(3, bare.nPlayers) << "the options value Players";
    EXPECT_EQ(0, bare.checkpoint.nScore);
    EXPECT_EQ(100, bare.checkpoint.nGaugePercent);
    EXPECT_EQ(1, bare.checkpoint.nCounter);
    EXPECT_EQ(CFixed(3), bare.nTimer);
    EXPECT_EQ(1, bare.nNextLevel);
    EXPECT_EQ(1, bare.bTimeOutLoses);

    GetOptions()->nDifficulty = 1;
    Panel().SetScore(500);
    // Starting a level is what fills the checkpoint, with the score and difficulty set just above.
    game->StartLevel(7);
    EXPECT_EQ(7, game->checkpoint.nLevel);
    EXPECT_EQ(1, game->checkpoint.nDifficulty);
    EXPECT_EQ(500, game->checkpoint.nScore);
    EXPECT_EQ(-1, game->checkpoint.nCounter) << "one counter less unless won";
    EXPECT_EQ(0, game->checkpoint.nGaugePercent) << "no gauge link";

    // A copy is needed, because starting level 9 overwrites the game's own checkpoint.
    GameCheckpoint record = game->checkpoint;
    // Score, player, difficulty and level are all moved away from the saved state, so that each
    // check below can only pass through the restore.
    Panel().SetScore(900);
    game->nCurrentPlayer = 2;
    GetOptions()->nDifficulty = 0;
    game->StartLevel(9);
    game->RestoreCheckpoint(record);
    EXPECT_EQ(7, CGame::nLevel);
    EXPECT_EQ(0, game->nCurrentPlayer);
    EXPECT_EQ(1, GetOptions()->nDifficulty);
    EXPECT_EQ(500, Panel().GetScore());
    }

TEST_F(GameTest, PuzzleNameIsTheFileNameBeforeItsFirstDot)
{
    // Without a loaded puzzle file the name is "0".
    EXPECT_STREQ("0", game->GetPuzzleName());
    CGame::SetPuzzleFileName("my.first.puz");
    EXPECT_STREQ("my", game->GetPuzzleName());
    const std::string longName(60, 'x');
    CGame::SetPuzzleFileName((longName + ".puz").c_str());
    // The name is cut to 39 of its 60 characters, and the cut comes before the dot.
    EXPECT_EQ(std::string(39, 'x'), game->GetPuzzleName());
    // The flag is global and would otherwise give the loaded name to later tests.
    bPuzzleFileLoaded = 0;
}

// The same fixture under another name, so that the panel's tests form a suite of their own.
class StatusTest : public GameTest {};

TEST_F(StatusTest, ThresholdStepsOncePerAddition)
{
    struct Case {
        int set, threshold;
    } cases[] = {{0, 0}, {100000, 0}, {100001, 100000}, {200000, 100000}, {250000, 200000}};
    for (const Case& c : cases) {
        Panel().SetScore(c.set);
        // SetScore picks the highest multiple of 100000 strictly below the score: 200000 gives
        // 100000, and 250000 gives 200000.
        EXPECT_EQ(c.threshold, Panel().nNextThreshold) << c.set;
    }
    Panel().SetScore(100000);
    Panel().AddPoints(1, 0, 0);
    // 100000 itself had not passed the mark; the one added point does.
    EXPECT_EQ(100000, Panel().nNextThreshold);
    Panel().SetScore(90000);
    Panel().AddPoints(220000, 0, 0);
    // 90000 + 220000 = 310000 lies beyond three marks, yet each call moves the threshold by a
    // single 100000. The next call catches up by one more, even when it adds nothing.
    EXPECT_EQ(100000, Panel().nNextThreshold) << "one step, even for a jump of two";
    Panel().AddPoints(0, 0, 0);
    EXPECT_EQ(200000, Panel().nNextThreshold);
}

TEST_F(StatusTest, EndRoundTakesBackUnlessWon)
{
    Panel().OnLevelStart(1, 0);
    Panel().Award(100);
    Panel().SetWon(0, 1);
    Panel().EndRound();
    // Four frames at 25 points would be enough to take back 100, so ten leave no doubt that
    // nothing was queued.
    Frames(10);
    EXPECT_EQ(100, Panel().GetScore());
    Panel().SetWon(0, 0);
    Panel().EndRound();
    Frames(10);
    EXPECT_EQ(0, Panel().GetScore());
}

TEST_F(StatusTest, LevelStartClearsTheRoundAndResetsTheClockWhenThePlayerChanged)
{
    Panel().OnLevelStart(1, 0);
    Panel().StartClock();
    Frames(32);
    Panel().Award(50);
    Panel().SetLost(0, 1);
    Panel().bWinnerShown = 1;
    Panel().OnLevelStart(2, 0);
    EXPECT_EQ(0, Panel().nRoundPoints);
    EXPECT_FALSE(Panel().IsLost());
    EXPECT_FALSE(Panel().bWinnerShown);
    // The clock had reached 2 before the level start.
    EXPECT_EQ(0, Panel().GetClockValue()) << "one player: always back to the start";
    EXPECT_FALSE(Panel().pClock->bRunning);

    // With several players the clock is only reset when the turn passes to someone else.
    game->nPlayers = 2;
    Panel().StartClock();
    Frames(32);
    Panel().OnLevelStart(3, 0);
    EXPECT_EQ(2, Panel().GetClockValue()) << "the same player goes on";
    game->nCurrentPlayer = 1;
    Panel().OnLevelStart(3, 0);
    EXPECT_EQ(0, Panel().GetClockValue());
    // The panel remembers whose round it is and compares that player at the next level start.
    EXPECT_EQ(1, Panel().nRoundPlayer);
}

TEST_F(StatusTest, MessagesAndWinnerLines)
{
    auto line = [this](int i) {
        CEditBox* lines[] = {Panel().pMsgEditBox1, Panel().pMsgEditBox2, Panel().pMsgEditBox3};
        // A hidden line reads as "-", so one comparison covers both text and visibility.
        return std::string(lines[i]->bHidden ? "-" : lines[i]->GetText());
    };
    Panel().ShowMessage3("a", "b", "0042");
    // The third line shows its text as a number, without the leading zeros.
    EXPECT_EQ("a b 42", line(0) + " " + line(1) + " " + line(2));
    Panel().ShowMessage2("c", "d");
    EXPECT_EQ("c d -", line(0) + " " + line(1) + " " + line(2));
    Panel().ShowCongratulations();
    EXPECT_EQ("Congratulations!! d", line(0) + " " + line(1)) << "line 1 alone";
    Panel().ShowNotThisTime();
    EXPECT_EQ("Oh, no!  Not this time!", line(0));

    Panel().ShowNoWinner();
    // Although nothing is written, the call still marks the result as shown, and that blocks
    // ShowWinner until the next level start.
    EXPECT_EQ("Oh, no!  Not this time!", line(0)) << "one player: no text";
    Panel().ShowWinner();
    EXPECT_EQ("Oh, no!  Not this time!", line(0)) << "blocked for the round";
    Panel().OnLevelStart(1, 0);
    Panel().ShowWinner();
    EXPECT_EQ("Winner!  Way to go!", line(0));

    struct Case {
        int players;
        const char* text;
    } cases[] = {{2, "No winner.  You both need work!"}, {3, "No winner.  You all need work!"}};
    for (const Case& c : cases) {
        game->nPlayers = c.players;
        // Lifts the block left by the row before; without it the second text would not appear.
        Panel().OnLevelStart(1, 0);
        Panel().ShowNoWinner();
        EXPECT_EQ(c.text, line(0));
    }
    Panel().pMsgEditBox1->SetReadOnly(1);
    Panel().ShowMessage("changed");
    EXPECT_EQ("No winner.  You all need work!", line(0)) << "a read-only line keeps its text";
}

TEST_F(StatusTest, TablesCheckTheirIndices)
{
    Panel().SetLevelState(100, 2, 5);
    Panel().SetLevelScore(100, 2, 700);
    EXPECT_EQ(5, Panel().GetLevelState(100, 2));
    EXPECT_EQ(700, Panel().GetLevelScore(100, 2));
    // Levels run from 0 to 100 and difficulties from 0 to 2. The pairs step just past each end,
    // and one lies far outside.
    const std::pair<int, int> outside[] = {{101, 0}, {-1, 0}, {0, 3}, {0, -1}, {1000000, 1}};
    for (auto [level, difficulty] : outside) {
        Panel().SetLevelState(level, difficulty, 9);
        Panel().SetLevelScore(level, difficulty, 9);
        Panel().ClearLevelState(level, difficulty);
        Panel().RemoveLevelScore(level, difficulty);
        // Writes outside the tables are dropped and reads give 0, not the 9 just passed in.
        EXPECT_EQ(0, Panel().GetLevelState(level, difficulty));
        EXPECT_EQ(0, Panel().GetLevelScore(level, difficulty));
    }
    Panel().SetScore(1000);
    Panel().RemoveLevelScore(100, 2);
    // The level's 700 points leave the score without a frame in between: 1000 - 700 = 300.
    EXPECT_EQ(300, Panel().GetScore()) << "at once, not queued";
    Panel().ResetProgress();
    EXPECT_EQ(0, Panel().GetLevelScore(100, 2));
    EXPECT_EQ(0, Panel().GetScore());

    // There is room for players 0 to 3, so 4 is the first index past the end.
    for (int player : {-1, 4, 100}) {
        Panel().SetWon(player, 1);
        Panel().SetLost(player, 1);
        game->nCurrentPlayer = player;
        EXPECT_FALSE(Panel().IsWon());
        EXPECT_FALSE(Panel().IsActive());
        // There is no result to check here; the calls only have to return for a player outside the
        // table.
        game->PlayerWon(player);
        game->PlayerLost(player, 0);
    }
}

TEST_F(StatusTest, SpeedWithoutASliderAndRandom)
{
    EXPECT_EQ(1.0f, Panel().GetSpeed());
    EXPECT_TRUE(Panel().IsSpeedWithinMark());
    // A limit of zero or less gives 0, so callers may pass an empty count.
    EXPECT_EQ(0, CStatus::Random(0));
    EXPECT_EQ(0, CStatus::Random(-7));
    CStatus::SeedRandom(11);
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        first.push_back(CStatus::Random(5));
        seen.insert(first.back());
    }
    // 200 draws are plenty to meet all five values; the limit itself must not appear.
    EXPECT_EQ((std::set<int>{0, 1, 2, 3, 4}), seen);
    CStatus::SeedRandom(11);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(first[size_t(i)], CStatus::Random(5)) << "a seed repeats the sequence";
    // The generator is our own: these are the same on every platform.
    CStatus::SeedRandom(1);
    std::vector<int> golden;
    for (int i = 0; i < 5; ++i)
        golden.push_back(CStatus::Random(32768));
    // Fixed values catch a change in the generator that the repeated-seed check would miss,
    // because a changed generator still repeats itself.
    EXPECT_EQ((std::vector<int>{16838, 5758, 10113, 17515, 31051}), golden);
}

}  // namespace
