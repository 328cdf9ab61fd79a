// The game scene's round flow played headless from the generated
// containers: the level start and countdown, wins and losses and what
// follows them, the level reached in the settings store, the puzzle file,
// the asset layout it reads, and the start lights' lifetime.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "calvost/board/AFlag.h"
#include "calvost/scenes/AStartLight.h"
#include "common/CActorAnim.h"
#include "common/CFileIFF.h"
#include "common/CFileMM.h"
#include "common/CSpriteA.h"
#include "host/host_test.h"
#include "support/TestEnv.h"
#include "support/engine/EngineHarness.h"
#include "support/session/GameSession.h"
#include "support/session/Replay.h"
#include "win32/MFileSpec.h"
#include "win32/MRegistry.h"

namespace {

using vqtest::GameSession;
using vqtest::RoundPhase;
using vqtest::SessionSetup;

// Game-time cap on every wait below. The waits are wrapped in ASSERT_TRUE, so a phase that never
// comes fails its test instead of running on.
const CFixed kLimit = CFixed(30);

CFixed Seconds(double s) { return CFixed(s); }

// Game time (1/256 s) of the n-th log entry that begins with `prefix`; -1
// when there is none.
int TimeOf(const GameSession& session, const std::string& prefix, int n = 0)
{
    // rfind with position 0 matches only at the start of the entry. The short circuit lowers n on
    // matching entries alone, so n = 1 skips one match and returns the time of the second.
    for (const vqtest::SessionEvent& event : session.Log())
        if (event.what.rfind(prefix, 0) == 0 && n-- == 0)
            return event.time;
    return -1;
}

// Every level source the build packs.
int ShippedLevelCount() { return int(vqtest::LevelSourceNames().size()); }

TEST(GameScene, LevelStartsWithTheCountdownThenRuns)
{
    GameSession session;
    AGameCalvost& game = session.Game();
    // Other tests take the last level's index from ShippedLevelCount() - 1, which holds only while
    // the loaded table has as many levels as there are sources.
    EXPECT_EQ(ShippedLevelCount(), nLevelCount) << "the shipped levels";
    EXPECT_EQ(0, game.nLevel);
    EXPECT_EQ(0, game.bSlidersLive);
    // The board, the flags and the cars come first; the last car starts
    // the countdown.
    session.Step();
    EXPECT_EQ(RoundPhase::BuildUp, session.Phase());
    ASSERT_TRUE(session.RunUntilPhase(RoundPhase::Countdown, kLimit));
    // Taken at the phase change, before another frame runs, so that the difference below measures
    // the countdown alone.
    const int launched = session.Time();
    EXPECT_TRUE(game.AllCarsLaunched());
    session.Step();  // the countdown's first frame
    EXPECT_EQ("Start your engines!", session.Line(1));
    // An assertion that ends the test, because the next line dereferences the pointer.
    ASSERT_NE(nullptr, game.paaStartLight[0]);
    EXPECT_EQ(0, game.paaStartLight[0]->bFinished) << "released when the countdown starts";

    ASSERT_TRUE(session.RunUntilPhase(RoundPhase::Running, kLimit));
    const int countdown = session.Time() - launched;
    // 435/256 s is about 1.7 s. The 8 units of slack (1/32 s) allow for the phase change being
    // seen only at a frame's end.
    EXPECT_GE(countdown, 435);
    EXPECT_LE(countdown, 435 + 8);
    EXPECT_EQ(1, game.bSlidersLive);
    // The lights play their strip once and are gone; nothing points at them.
    session.RunFor(Seconds(3));
    EXPECT_EQ(nullptr, game.paaStartLight[0]);
    EXPECT_EQ(nullptr, game.paaStartLight[1]);
}

TEST(GameScene, StartLevelKeepsTheLevelInsideTheTable)
{
    GameSession session;
    AGameCalvost& game = session.Game();
    const int last = ShippedLevelCount() - 1;
    // Only the first element names std::pair; the type of the list is deduced from it and the
    // other braces convert. With last = N - 1, asking for N + 4 or N gives N - 1, asking for -4
    // gives 0, and 1 is inside the table and stays 1.
    for (const auto& [asked, started] : {std::pair{last + 5, last}, {last + 1, last}, {-4, 0}, {1, 1}}) {
        game.StartLevel(asked);
        EXPECT_EQ(started, game.nLevel) << "asked for " << asked;
        // A level start also clears the round's flags, whether or not the asked index had to be
        // clamped.
        EXPECT_EQ(0, game.bRoundDecided);
        EXPECT_EQ(0, game.bAdvancePending);
    }
}

TEST(GameScene, LossFadesOutAndRepeatsTheLevel)
{
    GameSession session;
    AGameCalvost& game = session.Game();
    ASSERT_TRUE(session.RunUntilPhase(RoundPhase::Running, kLimit));
    game.PlayerLost(0, FAIL_CRASH);
    // No frame runs between the loss and this reading, so the delays below count from the loss
    // itself.
    const int lost = session.Time();
    EXPECT_EQ(RoundPhase::Decided, session.Phase());
    game.PlayerWon(0);  // a decided round stays decided
    game.PlayerLost(0, FAIL_TRAIN);
    // The whole list is compared: a second entry, or one with the later reason, would show that
    // the decided round had been decided again.
    EXPECT_EQ(std::vector<std::string>{"lost 0 reason 0"}, session.LogOf("lost"));
    EXPECT_TRUE(session.LogOf("won").empty());

    // The session's own start logs the first "level" entry, so the second one is the repeat.
    ASSERT_TRUE(session.RunUntil([&] { return session.LogOf("level").size() == 2; }, kLimit));
    EXPECT_EQ(0, game.nLevel);
    // 2.8 s of end delay, the fade-out, then 0.6 s.
    const int fadeOut = TimeOf(session, "phase advancing");
    // 2.8 s x 256 = 716.8, cut to 716.
    EXPECT_GE(fadeOut - lost, 716);
    EXPECT_LE(fadeOut - lost, 716 + 8);
    // Only a lower bound: 0.6 s x 256 = 153.6, cut to 153, is added to the end delay, while the
    // length of the fade-out between them is left open.
    EXPECT_GE(session.Time() - lost, 716 + 153);
}

TEST(GameScene, WinMovesOnAndTheLastLevelIsHeld)
{
    GameSession session;
    AGameCalvost& game = session.Game();
    ASSERT_TRUE(session.RunUntilPhase(RoundPhase::Running, kLimit));
    game.PlayerWon(0);
    // The win fixes the next level at once; nLevel itself changes only later, which is why the
    // next line has to wait for it.
    EXPECT_EQ(1, game.nNextLevel);
    ASSERT_TRUE(session.RunUntil([&] { return game.nLevel == 1; }, kLimit));

    const int last = ShippedLevelCount() - 1;
    // Jumps straight to the last level, as the step from one level to the next has been shown
    // above.
    game.StartLevel(last);
    ASSERT_TRUE(session.RunUntilPhase(RoundPhase::Running, kLimit));
    game.PlayerWon(0);
    EXPECT_EQ(RoundPhase::Held, session.Phase());
    // Far longer than the 2.8 s end delay, so a pending advance would have started its fade by
    // now.
    session.RunFor(Seconds(8));
    EXPECT_EQ(last, game.nLevel) << "the last level stays until the player picks one";
    EXPECT_EQ(0, game.IsFadingOut());
    EXPECT_EQ(RoundPhase::Held, session.Phase());
}

TEST(GameScene, ALevelButtonDuringItsFadeIsNotOverriddenByAWin)
{
    GameSession session;
    AGameCalvost& game = session.Game();
    ASSERT_TRUE(session.RunUntilPhase(RoundPhase::Running, kLimit));
    session.Press('8');  // restart
    // The win below must arrive while the button's level change is already pending; without this
    // check it could pass as a win in an ordinary running round.
    ASSERT_EQ(1, game.bAdvancePending);
    game.PlayerWon(0);  // a flag completing while the screen fades
    EXPECT_TRUE(session.LogOf("won").empty());
    ASSERT_TRUE(session.RunUntil([&] { return session.LogOf("level").size() == 2; }, kLimit));
    EXPECT_EQ(0, game.nLevel);
    EXPECT_EQ(0, session.Panel().GetLevelState(0, 0)) << "nothing was solved";
}

TEST(GameScene, LevelButtonsFadeToThePreviousSameOrNextLevel)
{
    // One button press: the level it is made on, the key, and the level expected after the fade.
    // '7' goes back, '8' repeats and '9' goes on.
    struct Case {
        int from;
        int key;
        int to;
    };
    for (const Case& c : {Case{0, '9', 1}, Case{1, '8', 1}, Case{2, '7', 1}, Case{1, '9', 2}}) {
        // A new session for each row, since the wait below counts log entries from the session's
        // start.
        GameSession session;
        AGameCalvost& game = session.Game();
        game.StartLevel(c.from);
        ASSERT_TRUE(session.RunUntilPhase(RoundPhase::Running, kLimit));
        session.Press(c.key);
        // Three entries: the session's own start, StartLevel(c.from), and the start caused by the
        // button. Waiting for two would return before the button had any effect.
        ASSERT_TRUE(session.RunUntil([&] { return session.LogOf("level").size() == 3; }, kLimit))
            << "from " << c.from << " by " << char(c.key);
        EXPECT_EQ(c.to, game.nLevel) << "from " << c.from << " by " << char(c.key);
    }
}

TEST(GameScene, NewGameFromTheOptionsStartsOverAtLevelZero)
{
    GameSession session;
    AGameCalvost& game = session.Game();
    game.StartLevel(2);
    ASSERT_TRUE(session.RunUntilPhase(RoundPhase::Running, kLimit));
    // This and the next line put non-zero values where the new game must leave zeros; otherwise
    // the checks at the end would pass without any reset.
    session.Panel().SetLevelState(1, 0, 1);
    game.rglLevelReached[0] = 2;
    game.Pause(0);
    // The request is just a flag. The next frame acts on it and clears it, even though Pause was
    // called before.
    game.bNewGameRequested = 1;
    session.Step();
    EXPECT_EQ(0, game.bNewGameRequested);
    EXPECT_EQ(0, game.nLevel);
    EXPECT_EQ(0, game.bPaused);
    EXPECT_EQ(0, session.Panel().GetLevelState(1, 0));
    EXPECT_EQ(0, game.rglLevelReached[0]);
}

TEST(GameScene, TheEfficiencyTableHoldsTheEndUntilAClick)
{
    SessionSetup setup;
    setup.difficulty = 2;
    // Together with the difficulty above, this makes the win bring up the table that waits for a
    // click.
    setup.effBonusMode = 1;
    GameSession session(setup);
    AGameCalvost& game = session.Game();
    ASSERT_TRUE(session.RunUntilPhase(RoundPhase::Running, kLimit));
    game.PlayerWon(0);
    ASSERT_EQ(1, session.Panel().bTableWaiting);
    // Well past the 2.8 s after which a decided round otherwise fades, so it is the table that
    // holds the round in Decided.
    session.RunFor(Seconds(10));
    EXPECT_EQ(RoundPhase::Decided, session.Phase());
    EXPECT_EQ(0, game.IsFadingOut());

    session.LeftDown(300, 300);
    session.LeftUp(300, 300);
    EXPECT_EQ(0, session.Panel().bTableWaiting);
    const int click = session.Time();
    ASSERT_TRUE(session.RunUntilPhase(RoundPhase::Advancing, kLimit));
    // 51/256 s is about 0.2 s: after the click the round goes on almost at once and does not wait
    // out the full end delay again.
    EXPECT_LE(session.Time() - click, 51 + 8);
}

TEST(GameScene, TheLevelReachedIsStoredAndReadBack)
{
    {
        SessionSetup setup;
        setup.difficulty = 1;
        // The three names fill rglLevelReached[0], [1] and [2] in this order. Difficulty 1
        // therefore starts at level 2, and 99 lies beyond the table to exercise the clamp.
        setup.stored = {{"RoundEasy", 1}, {"RoundChal", 2}, {"RoundExp", 99}};
        GameSession session(setup);
        EXPECT_EQ(2, session.Game().nLevel) << "play starts at the difficulty's stored level";
        EXPECT_EQ(1, session.Game().rglLevelReached[0]);
        EXPECT_EQ(ShippedLevelCount() - 1, session.Game().rglLevelReached[2]) << "clamped to the last level";
        session.Game().StartLevel(1);
        // The session's end destroys the scene, which stores the levels.
    }
    // This setup lists no stored levels, so the levels reached in the session above must not show
    // here.
    GameSession session;
    EXPECT_EQ(0, session.Game().nLevel) << "nothing stored: level 0";
}

TEST(GameScene, SaveProgressWritesEveryDifficulty)
{
    SessionSetup setup;
    setup.difficulty = 1;
    GameSession session(setup);
    AGameCalvost& game = session.Game();
    game.rglLevelReached[0] = 2;
    // Starting level 1 at difficulty 1 raises that difficulty's entry to 1. With the 2 set by hand
    // and the untouched third entry, the store must hold 2, 1 and 0.
    game.StartLevel(1);
    game.SaveProgress();
    for (const auto& [name, expected] : {std::pair{"RoundEasy", 2}, {"RoundChal", 1}, {"RoundExp", 0}}) {
        // No row expects -1, so a value that was never written cannot pass as a match.
        int32_t value = -1;
        EXPECT_EQ(0, MRegistry::ReadLong(&value, name, -1, "Config")) << name;
        EXPECT_EQ(expected, value) << name;
    }
}

TEST(GameScene, KeysTheSceneTakesOrPasses)
{
    GameSession session;
    AGameCalvost& game = session.Game();
    // The cast keeps the braced list to one type, which the range-for needs to deduce it.
    for (int key : {9, 27, int('X')})
        EXPECT_EQ(0, game.OnKeyDown(key)) << key;
    EXPECT_EQ(0, game.OnKeyUp(9));
    EXPECT_EQ(0, game.OnSysKeyDown('F'));
    EXPECT_EQ(0, game.OnSysKeyUp('F'));
    session.KeyDown('J');
    session.KeyDown('F');
    // Both keys are down together, so each must have its own flag; the flags last only until the
    // matching key-up.
    EXPECT_EQ(1, game.bJHeld);
    EXPECT_EQ(1, game.bFHeld);
    session.KeyUp('J');
    session.KeyUp('F');
    EXPECT_EQ(0, game.bJHeld);
    EXPECT_EQ(0, game.bFHeld);
}

TEST(GameScene, MouseOverThePanelShowsTheSystemCursor)
{
    GameSession session;
    ASSERT_TRUE(session.RunUntilPhase(RoundPhase::Running, kLimit));
    session.MouseMove(300, 300);
    EXPECT_EQ(0, bUseSystemCursor);
    // The panel begins at x = 650. The move back to 649 checks the last column before it and shows
    // that the flag is also cleared again on leaving.
    session.MouseMove(650, 300);
    EXPECT_EQ(1, bUseSystemCursor);
    session.MouseMove(649, 300);
    EXPECT_EQ(0, bUseSystemCursor);
}

// Builds the spec from its two parts, directory and file name. snprintf cuts a directory that is
// too long for szDir and still terminates it.
MFileSpec PuzzleSpec(const std::string& dir, const char* name)
{
    MFileSpec spec;
    std::snprintf(spec.szDir, sizeof spec.szDir, "%s", dir.c_str());
    spec.SetName(name);
    return spec;
}

TEST(GameScene, PuzzleFileReplacesLevelZeroOnlyWhenAccepted)
{
    const std::string puzzles = std::string(VQ_FIXTURE_DIR) + "/../../data/puzzles";
    GameSession session;
    AGameCalvost& game = session.Game();
    // Held as a string of its own, because the name of level 0 is replaced further down.
    const std::string shipped = game.GetLevelName(0);
    // The flag is a global that outlives a session; it is cleared here and again at the end so
    // that tests do not see each other's value.
    bPuzzleFileLoaded = 0;

    // A name that is not exactly "*.puz" restarts level 0 unchanged.
    for (const char* name : {"wait-for-it.PUZ", "wait-for-it.puz.txt", "missing.puz"}) {
        MFileSpec spec = PuzzleSpec(puzzles, name);
        // LoadPuzzle returns 1 for a refused file and 0 for an accepted one. The third name has
        // the right ending and is refused all the same.
        EXPECT_EQ(1, game.LoadPuzzle(spec)) << name;
        EXPECT_EQ(shipped, game.GetLevelName(0)) << name;
        EXPECT_EQ(0, bPuzzleFileLoaded) << name;
    }
    // Leaves level 0 first, so that nLevel being 0 after the load proves that the load itself
    // started it.
    game.StartLevel(1);
    session.Step();
    MFileSpec spec = PuzzleSpec(puzzles, "wait-for-it.puz");
    EXPECT_EQ(0, game.LoadPuzzle(spec));
    EXPECT_EQ(0, game.nLevel);
    EXPECT_STREQ("Wait\rfor It", game.GetLevelName(0));
    EXPECT_EQ(1, bPuzzleFileLoaded);
    EXPECT_STREQ("wait-for-it", game.GetPuzzleName());
    bPuzzleFileLoaded = 0;
}

TEST(GameScene, KeyLOpensThePuzzleDialogOnlyWhenAllowed)
{
    const std::string puzzle = std::string(VQ_FIXTURE_DIR) + "/../../data/puzzles/wait-for-it.puz";
    {
        // The default setup does not allow the dialog. The inner scope ends this session before
        // the next one is made.
        GameSession session;
        session.Press('L');
        EXPECT_TRUE(host::test::file_dialogs_shown().empty());
    }
    SessionSetup setup;
    setup.file1LoadEnabled = 1;
    GameSession session(setup);
    AGameCalvost& game = session.Game();
    // The answer is queued before the key press, as the dialog is answered while the press is
    // being handled; nullopt stands for a cancel.
    host::test::push_file_dialog_answer(std::nullopt);
    session.Press('L');
    ASSERT_EQ(1u, host::test::file_dialogs_shown().size());
    EXPECT_EQ(1u, session.LogOf("level").size()) << "a cancel changes nothing";
    EXPECT_EQ(0, game.bPaused);
    EXPECT_EQ(0, game.bFileDialogShown);

    host::test::push_file_dialog_answer(puzzle);
    session.Press('L');
    // The accepted file starts level 0 again, which adds one entry to the one the session began
    // with.
    EXPECT_EQ(2u, session.LogOf("level").size());
    EXPECT_STREQ("Wait\rfor It", game.GetLevelName(0));
    EXPECT_EQ(0, game.bPaused);
    bPuzzleFileLoaded = 0;
}

// The game and its panel read exactly their chunks of entry 6: the next
// chunk is the board's first sound. The whole load ends with the
// launcher's chunks, the last of the entry.
TEST(GameScene, LoadReadsItsPartOfTheAssetEntry)
{
    GameSession session;
    CFileMM* assets = session.Game().pScreen->pAssetMMFile;
    // Where the load left the container; it must be read before SeekEntry moves the position.
    const long after = assets->Tell();
    assets->SeekEntry(6);
    // Descend followed by Ascend passes over one chunk without reading its contents.
    const auto skip = [assets](int chunks) {
        for (int i = 0; i < chunks; ++i) {
            ChunkHeader header;
            assets->Descend(&header);
            assets->Ascend();
        }
    };
    // The first 25 chunks of the entry belong to the game and its panel.
    skip(9 + 1 + 15);
    // Remembered so that the look into the next chunk can be undone and the count below starts
    // from the same place.
    const long board = assets->Tell();
    ChunkHeader next;
    assets->Descend(&next);
    EXPECT_EQ(CODE_WAVE, next.nCode) << "the road links' first sound";
    assets->Ascend();
    assets->Seek(board, 0);
    // The remaining 154 chunks. One chunk more or less read by the load would make the two
    // positions differ.
    skip(7 + 142 + 5);
    EXPECT_EQ(assets->Tell(), after);
}

// A broken music piece leaves the game silent; the levels and the panel
// still load and the result names the music.
TEST(GameScene, ABrokenMusicPieceStillLoadsTheRest)
{
    std::ifstream in(std::string(VQ_RUNTIME_DIR) + "/vellquorrassets.mm", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The replacement is as long as the tag, so every offset and size in the container stays valid
    // and only the music itself becomes unreadable. The search resumes behind each hit.
    for (size_t at = bytes.find("MThd"); at != std::string::npos; at = bytes.find("MThd", at + 4))
        std::memcpy(&bytes[at], "XXXX", 4);
    const std::string dir = vqtest::MakeTempDir("brokenmusic");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the session opens it.
    std::ofstream(dir + "/vellquorrassets.mm", std::ios::binary) << bytes;

    SessionSetup setup;
    setup.assetDir = dir;
    GameSession session(setup);
    EXPECT_EQ(std::vector<std::string>{"load 69"}, session.LogOf("load"));
    EXPECT_EQ(ShippedLevelCount(), nLevelCount);
    EXPECT_NE(nullptr, session.Panel().pNameBox);
    ASSERT_TRUE(session.RunUntilPhase(RoundPhase::Running, kLimit));
}

// With every sound spoilt the oil and mud strips still load, so the pieces
// after them read their own chunks: the flags get their strips.
TEST(GameScene, BrokenSoundsLeaveTheLaterPiecesTheirChunks)
{
    std::ifstream in(std::string(VQ_RUNTIME_DIR) + "/vellquorrassets.mm", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Spoils every WAVE header in the same way, again without moving any chunk.
    for (size_t at = bytes.find("RIFF"); at != std::string::npos; at = bytes.find("RIFF", at + 4))
        std::memcpy(&bytes[at], "XXXX", 4);
    const std::string dir = vqtest::MakeTempDir("brokensounds");
    std::ofstream(dir + "/vellquorrassets.mm", std::ios::binary) << bytes;

    SessionSetup setup;
    setup.assetDir = dir;
    GameSession session(setup);
    // The flags load after the sounds, so a strip here shows that the failed sounds did not shift
    // the reading position.
    EXPECT_NE(nullptr, AFlag::StripFor(0, 3));
    ASSERT_TRUE(session.RunUntilPhase(RoundPhase::Running, kLimit));
}

// A light whose strip ends inside the countdown is deleted by the scene;
// its slot is cleared, so the game never touches it again.
TEST(StartLight, ClearsItsSlotWhenTheSceneDeletesIt)
{
    vqtest::HeadlessEngine engine(800, 600);
    auto* scene = new vqtest::TestScene(&engine.Screen());
    // The screen steps the scene set here, and with it the light.
    engine.Screen().pScene = scene;
    auto* strip = new CSpriteArray(2);
    for (int i = 0; i < 2; ++i)
        strip->SetFrame(vqtest::MakeSprite(4, 4), i);
    CActorAnim* slot = nullptr;
    // The light gets the slot's address and enters itself there, which the next line checks;
    // through that address it can clear the slot when it is deleted.
    auto* light = new AStartLight(scene, vqtest::At(10, 10, 1000), strip, &slot);
    EXPECT_EQ(light, slot);
    // 20 frames of 25/256 s are about 1.95 s, during which an unreleased light must neither play
    // nor go away.
    engine.Screen().RunFrames(20, CFixed::FromRaw(25));
    EXPECT_EQ(light, slot) << "a held light stands still";
    light->Release();
    // About 3.9 s, enough for the two frames to play out. From here on light may point to a
    // deleted actor, so only slot is looked at.
    engine.Screen().RunFrames(40, CFixed::FromRaw(25));
    EXPECT_EQ(nullptr, slot);
    // The screen lets go of the scene before it is deleted. The strip goes last and is freed by
    // the test, since the light only borrows it.
    engine.Screen().pScene = nullptr;
    delete scene;
    delete strip;
}

}  // namespace
