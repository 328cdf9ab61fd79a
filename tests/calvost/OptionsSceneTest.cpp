// The options scene over the paused game: the choices it shows for the
// options, its groups, Cancel leaving everything as it was, OK writing,
// saving and applying the choices, the volumes through the knobs, the end
// asked of the screen after its fade, and the chunks it reads.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "calvost/scenes/ASceneOptions.h"
#include "common/CActorButton.h"
#include "common/CActorSlider.h"
#include "common/CActorSprite.h"
#include "common/CFileIFF.h"
#include "common/CFileMM.h"
#include "common/COptions.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "OverlaySceneFixture.h"
#include "win32/MRegistry.h"

namespace {

using vqtest::RoundPhase;

const CFixed kLimit = CFixed(30);
constexpr int kFrames = 200;  // more than any fade takes

// Every option the scene writes, for comparisons.
using OptionValues = std::array<int, 7>;
OptionValues ValuesOf(const COptions& o)
{
    // The order is fixed but has no meaning; whole arrays are compared to show that no option
    // moved.
    return {o.nDifficulty, o.nDistractions, o.bFullscreen, o.nMouseMoveMode, o.nEffBonusMode, o.nSfx, o.nMusic};
}

bool IsStored(const char* name)
{
    int32_t value = 0;
    // Only the return code counts, 0 for a value that was found; the default read into `value` is
    // thrown away.
    return MRegistry::ReadLong(&value, name, 0, "Config") == 0;
}

int32_t Stored(const char* name)
{
    // A default no option can hold, so a missing value fails the comparison in the caller too. -1
    // would not do, because it is a valid volume.
    int32_t value = -12345;
    EXPECT_EQ(0, MRegistry::ReadLong(&value, name, -12345, "Config")) << name << " is missing";
    return value;
}

class OptionsScene : public OverlaySceneTest<ASceneOptions> {
protected:
    // As the game opens it: paused by the fixture, its flag set.
    ASceneOptions& OpenOptions()
    {
        Game().bOptionsShown = 1;
        // Open deletes the scene before it, so a test can call this once per table row.
        return Open(&Game());
    }

    AGameCalvost& Game() { return session.Game(); }
    COptions& Options() { return session.Options(); }

    // The letters of the pressed choices, A to N.
    std::string Pressed() const
    {
        // Built in button order, not in the order of input, so a result compares directly with a
        // table's string.
        std::string letters;
        for (int i = 0; i < ASceneOptions::kChoices; ++i)
            if (pScene->rgpChoice[i]->nState == 1)
                letters += char('A' + i);
        return letters;
    }

    void Click(const CActor* actor)
    {
        const ActorRect& r = actor->rcBounds;
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        session.LeftDown(x, y);
        session.LeftUp(x, y);
    }

    // Upper-case letters are typed, lower-case ones clicked.
    void Choose(const std::string& input)
    {
        // 'a' to 'n' are choices 0 to 13; anything else goes to the session as a key. "Cb" types
        // C, then clicks the second choice.
        for (char c : input) {
            if (c >= 'a' && c <= 'n')
                Click(pScene->rgpChoice[c - 'a']);
            else
                session.Press(c);
        }
    }

    // Presses the knob, drags it to x and lets go there.
    void Drag(CActorSlider* slider, int x)
    {
        // The knob is taken at its centre, wherever the current volume has put it. x may lie
        // beyond the track, which the drag test relies on.
        const ActorRect& r = slider->rcBounds;
        const int y = (r.top + r.bottom) / 2;
        session.LeftDown((r.left + r.right) / 2, y);
        session.MouseMove(x, y);
        session.LeftUp(x, y);
    }

    // The game's level starts since the session began.
    size_t LevelStarts() const { return session.LogOf("level").size(); }
};

struct ShownCase {
    int difficulty, distractions, fullscreen, mouse, effBonus;
    const char* pressed;
};
// A to C show the difficulty, D to F the distractions, then come pairs for full screen, mouse mode
// and bonus mode, and M and N for no new game or a new one. In the last row 7 and -1 both fall to
// the last choice of their three, while 5 and -3 count as on, giving C, F, H and J.
const ShownCase kShownCases[] = {
    {0, 0, 0, 0, 0, "ADGIKM"},
    {1, 1, 1, 1, 1, "BEHJLM"},
    {2, 2, 0, 0, 1, "CFGILM"},
    {7, -1, 5, -3, 0, "CFHJKM"},
};

TEST_F(OptionsScene, ShowsTheCurrentOptions)
{
    for (const ShownCase& row : kShownCases) {
        SCOPED_TRACE(row.pressed);
        COptions& options = Options();
        options.nDifficulty = row.difficulty;
        options.nDistractions = row.distractions;
        options.bFullscreen = row.fullscreen;
        options.nMouseMoveMode = row.mouse;
        options.nEffBonusMode = row.effBonus;
        ASceneOptions& scene = OpenOptions();
        EXPECT_EQ(row.pressed, Pressed());
        // The old values are kept as they were, not as shown: for the last row this is 7, though C
        // is pressed.
        EXPECT_EQ(row.difficulty, scene.nOldDifficulty);
        EXPECT_EQ(row.distractions, scene.nOldDistractions);
        EXPECT_EQ(1, scene.bRunning);
        EXPECT_EQ(0, scene.bPaused);
        EXPECT_EQ(1, Screen().bMusicPaused) << "no music under the options";
    }
}

// Repeated input is covered as well: "BB" and "aa" leave the button down, since a choice does not
// toggle.
struct GroupCase {
    const char* input;  // typed (upper case) or clicked (lower case)
    const char* pressed;
};
// The session starts full screen (the stored default), so H is pressed.
const GroupCase kGroupCases[] = {
    {"", "ADHIKM"},
    {"B", "BDHIKM"},
    {"b", "BDHIKM"},
    {"Cb", "BDHIKM"},
    {"cA", "ADHIKM"},
    {"BB", "BDHIKM"},
    {"aa", "ADHIKM"},
    {"F", "AFHIKM"},
    {"eD", "ADHIKM"},
    {"g", "ADGIKM"},
    {"GH", "ADHIKM"},
    {"j", "ADHJKM"},
    {"L", "ADHILM"},
    {"n", "ADHIKN"},
    {"NM", "ADHIKM"},
    {"CfGjLn", "CFGJLN"},
};

TEST_F(OptionsScene, AChoicePressesOneButtonOfItsGroup)
{
    for (const GroupCase& row : kGroupCases) {
        SCOPED_TRACE(std::string("input \"") + row.input + "\"");
        // Choices reach the options only through OK, so each row starts again from the same
        // pressed buttons.
        OpenOptions();
        Choose(row.input);
        EXPECT_EQ(row.pressed, Pressed());
        EXPECT_FALSE(FadingOut()) << "a choice does not close the scene";
    }
}

TEST_F(OptionsScene, CancelEscapeAndXChangeNothing)
{
    // Level 1 rather than 0, so that a reset to the first level would show.
    Game().StartLevel(1);
    const size_t starts = LevelStarts();
    const OptionValues before = ValuesOf(Options());
    for (const char* closer : {"cancel", "Escape", "X"}) {
        SCOPED_TRACE(closer);
        ASceneOptions& scene = OpenOptions();
        // Picks another choice in every group, N for a new game included, so whatever is written
        // by mistake differs from `before`.
        Choose("cfgjln");
        Drag(scene.pSfxSlider, 380);
        Drag(scene.pMusicSlider, 520);
        // The first letter selects the way out: a click on the button, the Escape key (27) or the
        // letter X.
        if (closer[0] == 'c')
            Click(scene.pCancelButton);
        else
            session.Press(closer[0] == 'E' ? 27 : 'X');
        EXPECT_EQ(0, scene.pCancelButton->nState);
        EXPECT_GT(FramesToEnd(kFrames), 0);
        EXPECT_EQ(before, ValuesOf(Options()));
        // OK stores all seven values together, even unchanged ones, so one missing name is enough
        // to show that nothing was saved.
        EXPECT_FALSE(IsStored("Difficulty")) << "nothing saved";
        EXPECT_EQ(1, Game().nLevel);
        EXPECT_EQ(starts, LevelStarts());
        EXPECT_EQ(0, Game().bNewGameRequested);
        // The screen runs no frames while a scene change is pending, so the request is cleared for
        // the next closer.
        Screen().bSceneChangePending = 0;
    }
}

TEST_F(OptionsScene, OkWithTheSameLevelsKeepsTheRoundAndSavesTheRest)
{
    // The fixture has paused the game, and the round cannot get going until it is resumed. It is
    // paused again before the scene opens.
    Game().Resume();
    Game().StartLevel(1);
    ASSERT_TRUE(session.RunUntilPhase(RoundPhase::Running, kLimit));
    Game().Pause(0);
    const size_t starts = LevelStarts();
    OpenOptions();
    Choose("GjL");
    session.Press(13);
    EXPECT_EQ(0, pScene->pOkButton->nState);
    EXPECT_TRUE(FadingOut());
    // The options are written at once on OK, while the scene is still fading.
    EXPECT_EQ(0, Options().bFullscreen);
    EXPECT_EQ(1, Options().nMouseMoveMode);
    EXPECT_EQ(1, Options().nEffBonusMode);
    // The first entry names std::pair to give the list its element type; the braced ones after it
    // convert to that.
    for (const auto& [name, value] :
         {std::pair{"Difficulty", 0}, {"Distractions", 0}, {"Fullscreen", 0}, {"MouseMoveMode", 1},
          {"EffBonusMode", 1}, {"SFX", 100}, {"Music", 100}})
        EXPECT_EQ(value, Stored(name)) << name;
    EXPECT_GT(FramesToEnd(kFrames), 0);
    EXPECT_EQ(starts, LevelStarts()) << "no restart";
    EXPECT_EQ(1, Game().nLevel);
    EXPECT_EQ(0, Game().bNewGameRequested);
}

TEST_F(OptionsScene, ANewDifficultyKeepsTheOldOnesLevelAndGoesToTheNewOnes)
{
    Game().StartLevel(1);
    // The reached levels are indexed by difficulty. With level 1 being played and 2 reached at
    // difficulty 1, a mix-up of the two slots would show.
    Game().rglLevelReached[1] = 2;
    OpenOptions();
    Choose("b");
    Click(pScene->pOkButton);
    EXPECT_EQ(1, Options().nDifficulty);
    EXPECT_EQ(1, Stored("Difficulty"));
    EXPECT_EQ(1, Game().rglLevelReached[0]) << "the level left at the old difficulty";
    EXPECT_EQ(2, Game().nLevel) << "the level reached at the new one";
    // A second OK during the fade changes nothing more.
    session.Press(13);
    // Saving the level a second time for the old difficulty would put 2 here, the level now being
    // played.
    EXPECT_EQ(1, Game().rglLevelReached[0]);
    EXPECT_EQ(2, Game().nLevel);
    EXPECT_GT(FramesToEnd(kFrames), 0);
}

TEST_F(OptionsScene, NewDistractionsRestartTheLevel)
{
    Game().StartLevel(2);
    const size_t starts = LevelStarts();
    OpenOptions();
    Choose("F");
    session.Press(13);
    EXPECT_EQ(2, Options().nDistractions);
    EXPECT_EQ(2, Stored("Distractions"));
    // Exactly one start more, and at the same level.
    EXPECT_EQ(starts + 1, LevelStarts());
    EXPECT_EQ(2, Game().nLevel);
    EXPECT_GT(FramesToEnd(kFrames), 0);
}

// The new game runs in the game's frame while the scene still fades out;
// that level start must leave the shared fade and the music alone.
TEST_F(OptionsScene, NewGameClosesTheSceneAndStartsOverAtLevelZero)
{
    Game().StartLevel(2);
    // The reached level and the level state are set to non-zero values first, so that their reset
    // can be seen.
    Game().rglLevelReached[0] = 2;
    session.Panel().SetLevelState(1, 0, 1);
    OpenOptions();
    Choose("N");
    session.Press(13);
    // OK only leaves a request; the game takes it up in a later frame, and it is cleared by the
    // time the scene ends.
    EXPECT_EQ(1, Game().bNewGameRequested);
    const int frames = FramesToEnd(kFrames);
    EXPECT_GT(frames, 0) << "the scene's fade-out finishes";
    EXPECT_EQ(0, Game().bNewGameRequested);
    EXPECT_EQ(0, Game().nLevel);
    EXPECT_EQ(0, session.Panel().GetLevelState(1, 0));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array<int, 3>{0, 0, 0}), std::to_array(Game().rglLevelReached));
}

TEST_F(OptionsScene, LevelStartsUnderTheSceneLeaveTheMusicOff)
{
    if (!Screen().pMusic)
        GTEST_SKIP() << "no soundfont: the game has no music to play";
    OpenOptions();
    // A new difficulty, new distractions and a new game at once: each of them alone can start a
    // level.
    Choose("CFN");
    session.Press(13);
    ASSERT_EQ(1, Screen().bMusicPaused) << "after OK";
    for (int frame = 1; frame <= kFrames && !EndRequested(); ++frame) {
        session.Step();
        // Checked after every frame, because music that came on briefly and stopped again would be
        // missed at the end.
        ASSERT_EQ(1, Screen().bMusicPaused) << "frame " << frame;
    }
    EXPECT_TRUE(EndRequested());
}

// Volume v -> knob -> OK -> stored volume, both ways rounded to nearest.
struct VolumeCase {
    int volume;
    int knob;
    int stored;
};
// From 357 for volume 0 to 560 for 100 the knob moves 203 px, or 2.03 px a step: 49 lies at 357 +
// 99.47, which rounds to 456. -1 has its own place at 355. Values outside are limited first, -20
// to -1 and 250 to 100.
const VolumeCase kVolumeCases[] = {
    {-1, 355, -1}, {0, 357, 0},     {1, 359, 1},     {49, 456, 49},   {50, 458, 50},
    {99, 558, 99}, {100, 560, 100}, {-20, 355, -1},  {250, 560, 100},
};

TEST_F(OptionsScene, OkKeepsAnUntouchedVolume)
{
    for (const VolumeCase& row : kVolumeCases) {
        SCOPED_TRACE("volume " + std::to_string(row.volume));
        // Set before the scene opens, since the knobs take their places from the options at that
        // point.
        Options().nSfx = row.volume;
        Options().nMusic = row.volume;
        ASceneOptions& scene = OpenOptions();
        EXPECT_EQ(row.knob, scene.pSfxSlider->nPos);
        EXPECT_EQ(row.knob, scene.pMusicSlider->nPos);
        session.Press(13);
        EXPECT_EQ(row.stored, Options().nSfx);
        EXPECT_EQ(row.stored, Options().nMusic);
        EXPECT_EQ(row.stored, Stored("SFX"));
        EXPECT_EQ(row.stored, Stored("Music"));
    }
}

TEST(OptionsVolume, EveryVolumeSurvivesTheKnob)
{
    const int track = ASceneOptions::kTrackHigh - ASceneOptions::kTrackLow;
    // A step of volume is just over 2 px, so no two volumes share a knob position and the way back
    // is exact.
    for (int volume = -1; volume <= 100; ++volume) {
        const int knob = ASceneOptions::KnobOfVolume(volume);
        const float fraction = float(knob - ASceneOptions::kTrackLow) / float(track);
        EXPECT_EQ(volume, ASceneOptions::VolumeOfFraction(fraction)) << "knob " << knob;
    }
}

TEST_F(OptionsScene, DraggingAKnobToAnEndStoresThatEnd)
{
    struct Case {
        int x;
        int stored;
    };
    // 700 and 100 lie beyond the ends, and the knob stops there. Dragging fully left stores 0 and
    // not -1, even when the volume was -1 before.
    for (const Case& row : {Case{ASceneOptions::kTrackHigh, 100}, Case{700, 100}, Case{ASceneOptions::kTrackLow, 0},
                            Case{100, 0}, Case{458, 50}}) {
        SCOPED_TRACE("dragged to " + std::to_string(row.x));
        Options().nSfx = -1;
        Options().nMusic = 50;
        ASceneOptions& scene = OpenOptions();
        Drag(scene.pSfxSlider, row.x);
        Drag(scene.pMusicSlider, row.x);
        Click(scene.pOkButton);
        EXPECT_EQ(row.stored, Options().nSfx);
        EXPECT_EQ(row.stored, Options().nMusic);
    }
}

// The five pictures of entry 3 and nothing more: the background as a
// surface, the three strips and the knob as textures.
TEST_F(OptionsScene, LoadReadsEntryThree)
{
    ASceneOptions& scene = OpenOptions();
    CFileMM* assets = Screen().pAssetMMFile;
    // Load has left the file just after what it read; this is noted before the seek below moves
    // the same file.
    const long after = assets->Tell();
    assets->SeekEntry(3);
    for (int i = 0; i < 5; ++i) {
        ChunkHeader header;
        // Descending and ascending at once steps over a chunk without reading its contents.
        assets->Descend(&header);
        assets->Ascend();
    }
    EXPECT_EQ(assets->Tell(), after);
    // The next entry's offset is where entry 3 ends.
    EXPECT_EQ(assets->rglEPOffset[4], after) << "entry 3 holds nothing more";

    const CSprite* background = scene.pasBackground->pFrame;
    ASSERT_NE(nullptr, background);
    EXPECT_EQ(0, background->bUseTexture);
    EXPECT_EQ(800, background->nWidth);
    EXPECT_EQ(600, background->nHeight);
    for (const CActorButton* button : {scene.pOkButton, scene.pCancelButton, scene.rgpChoice[0]}) {
        ASSERT_NE(nullptr, button->pImages);
        // Each strip is cut into three pictures, and the OK button, the Cancel button and the
        // choices have a strip each.
        EXPECT_EQ(3, button->pImages->nCount);
    }
    EXPECT_NE(scene.pOkButton->pImages, scene.pCancelButton->pImages);
    EXPECT_NE(scene.pOkButton->pImages, scene.rgpChoice[0]->pImages);
    ASSERT_NE(nullptr, scene.pSfxSlider->pFrame);
    EXPECT_EQ(1, scene.pSfxSlider->pFrame->bUseTexture);
    // Both knobs show the same sprite, so a change to it affects both sliders.
    EXPECT_EQ(scene.pSfxSlider->pFrame, scene.pMusicSlider->pFrame);
}

}  // namespace
