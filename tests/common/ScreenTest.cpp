// The screen: window messages into scene events and key calls, scene
// change requests, music control, sound and music loading, and freezing
// on deactivation and minimising.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/CException.h"
#include "common/CFileMM.h"
#include "common/COptions.h"
#include "common/CScreen.h"
#include "support/ContainerBuilder.h"
#include "support/TestEnv.h"
#include "support/engine/EngineHarness.h"
#include "win32/AppTimer.h"
#include "host/render.h"
#include "host/input.h"
#include "win32/MApplication.h"
#include "win32/MDevice.h"
#include "win32/MFileSpec.h"
#include "win32/MMusicManager.h"
#include "win32/MMusicSegment.h"
#include "win32/MSound.h"
#include "win32/MSoundManager.h"

namespace {

using Log = std::vector<std::string>;
using vqtest::TestScene;

using vqtest::At;
// The normal frame step, small enough to reach a running scene without being cut by the frame
// limit.
const CFixed kFrame = CFixed::FromRaw(16);

// A 16-bit mono RIFF WAVE of 64 silent frames.
std::string RiffWave()
{
    // The lengths are passed because the text contains zero bytes, which would otherwise end it
    // early. 44100 bytes per second is 22050 frames of 2 bytes each.
    const std::string fmt = std::string("\x01\x00\x01\x00", 4) + vqtest::Le32(22050) + vqtest::Le32(44100) +
                            std::string("\x02\x00\x10\x00", 4);
    // The sample block is 64 frames of 2 bytes, 128 bytes. It comes last, which
    // SoundCannotReadPastItsChunk uses to find the length field in front of it.
    const std::string body = "WAVEfmt " + vqtest::Le32(16) + fmt + "data" + vqtest::Le32(128) + std::string(128, '\0');
    // The outer size counts what follows it, not the 8 bytes of tag and size.
    return "RIFF" + vqtest::Le32(uint32_t(body.size())) + body;
}

// A standard MIDI file with one long note.
std::string MidiNote()
{
    // The track is 13 bytes long. The same number stands in the track header below as 0x0D, so a
    // change to the notes must update both.
    const std::string track("\x00\x90\x3C\x64\x87\x40\x80\x3C\x40\x00\xFF\x2F\x00", 13);
    return std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) + "MTrk" + std::string("\0\0\0\x0D", 4) + track;
}

// An application that only carries the options.
class OptionsApp : public MApplication {
public:
    int Init() override { return 1; }
    void Shutdown() override {}
    // Hands out the member itself, so a test can switch the music off or on by writing to
    // app.options.
    COptions* GetOptions() override { return &options; }
    COptions options;
};

// Takes every mouse event while it holds the capture and logs it.
class Catcher : public vqtest::TestActor {
public:
    // Its position hardly matters, since the capture brings it events from everywhere, including
    // negative positions.
    Catcher(CScene* scene, Log* log) : TestActor(scene, "catcher", At(0, 0)), pEvents(log) {}
    int OnMouse(SceneEventRecord* ev) override
    {
        pEvents->push_back(std::to_string(ev->nType) + "@" + std::to_string(ev->nX) + "," + std::to_string(ev->nY));
        return 1;
    }
    Log* pEvents;
};

// Provides a screen with one scene, an application object that supplies the options, and helpers
// that build small containers to load sound and music from.
class ScreenTest : public testing::Test {
protected:
    vqtest::HeadlessEngine engine;
    vqtest::TestScreen& screen = engine.Screen();
    OptionsApp app;
    TestScene* scene = new TestScene(&screen);

    ScreenTest()
    {
        // The screen's music code depends on options supplied by the application, so the global
        // must be set before a test plays anything.
        g_pApplication = &app;
        screen.pScene = scene;
    }
    ~ScreenTest() override
    {
        // The segment goes before the music manager, and that before the sound manager whose
        // output it was started with. The global is cleared last, before the application object it
        // points to is destroyed.
        delete screen.pMusic;
        screen.pMusic = nullptr;
        MMusicManager::DestroyInstance();
        MSoundManager::DestroyInstance();
        g_pApplication = nullptr;
    }

    // A container whose entry 0 holds the given chunks, opened at entry 0.
    void OpenEntry(CFileMM& file, const std::vector<std::string>& chunks)
    {
        // Each call writes the same file name again, and the caller's file ends up at the first
        // chunk. Loading one chunk after another then walks through the list in order.
        vqtest::ContainerBuilder builder;
        builder.Entry();
        for (const std::string& c : chunks)
            builder.Add(c);
        vqtest::WriteTempFile("screen.mm", builder.Bytes());
        MFileSpec spec;
        std::snprintf(spec.szDir, sizeof spec.szDir, "%s", vqtest::TempRoot().c_str());
        spec.SetName("screen.mm");
        file.Open(spec, BFILE_READ_EXISTING);
        file.SeekEntry(0);
    }
    static std::string Wave() { return vqtest::Chunk(CODE_WAVE, RiffWave()); }
    static std::string Midi() { return vqtest::Chunk(CODE_MIDI, MidiNote()); }

    // Music on the silent output with the installed soundfont.
    bool StartMusic()
    {
        MSoundManager* sound = MSoundManager::GetInstance();
        // Sound has to be started first, because the music manager is given the sound manager's
        // output device.
        sound->Init(screen.hWnd, 2, 2, 22050, 16);
        // A nonzero result means that music cannot run on this machine. The false return lets the
        // test skip itself instead of failing.
        if (MMusicManager::GetInstance()->Init(screen.hWnd, sound->GetDirectSound(), 64, 8) != 0)
            return false;
        CFileMM file;
        OpenEntry(file, {Midi()});
        return screen.LoadMusic(&file) == 0 && screen.pMusic;
    }
    // Needs a loaded piece; call it only after StartMusic has succeeded.
    bool Playing() { return screen.pMusic->IsPlaying() != 0; }
};

TEST_F(ScreenTest, MouseMessagesBecomeSceneEvents)
{
    Log events;
    // Without the capture, moves would go to the scene and presses to whatever lies under the
    // pointer. With it, one log sees all eight event types.
    CScene::SetCapture(new Catcher(scene, &events));
    const std::vector<std::pair<std::function<void()>, std::string>> steps = {
        {[&] { screen.OnMouseMove(10, 20); }, "1@10,20"},
        {[&] { screen.OnNcMouseMove(-4, -9); }, "2@-4,-9"},
        {[&] { screen.OnLButtonDown(1, 2); }, "3@1,2"},
        {[&] { screen.OnLButtonUp(3, 4); }, "4@3,4"},
        {[&] { screen.OnLButtonDblClk(5, 6); }, "5@5,6"},
        {[&] { screen.OnRButtonDown(7, 8); }, "6@7,8"},
        {[&] { screen.OnRButtonUp(9, 10); }, "7@9,10"},
        {[&] { screen.OnRButtonDblClk(11, 12); }, "8@11,12"},
    };
    for (const auto& [step, want] : steps) {
        events.clear();
        step();
        EXPECT_EQ(Log{want}, events);
    }
    // The handler takes client positions but the device cursor works in screen positions, so the
    // expected value is converted first.
    const host::Point cursor = host::client_to_screen(screen.hWnd, host::Point{10, 20});
    screen.OnMouseMove(10, 20);
    EXPECT_EQ(cursor.x, MDevice::GetInstance()->GetDevice()->cursor().x) << "the device cursor follows";
    EXPECT_EQ(cursor.y, MDevice::GetInstance()->GetDevice()->cursor().y);
    // The screen tracks each button separately, and a release clears only after a press has set
    // the flag.
    screen.OnLButtonDown(0, 0);
    screen.OnRButtonDown(0, 0);
    EXPECT_EQ(1, screen.bLButtonDown);
    EXPECT_EQ(1, screen.bRButtonDown);
    screen.OnLButtonUp(0, 0);
    screen.OnRButtonUp(0, 0);
    EXPECT_EQ(0, screen.bLButtonDown);
    EXPECT_EQ(0, screen.bRButtonDown);
}

TEST_F(ScreenTest, KeysAreTheTopScenesAnswer)
{
    // The screen passes the scene's answer on unchanged: 0 for a key nobody handles, 1 for a
    // handled one.
    EXPECT_EQ(0, screen.OnKeyDown('Q'));   // the base scene ignores it
    EXPECT_EQ(1, screen.OnKeyDown(19));    // Pause
    EXPECT_EQ(1, screen.OnKeyUp('Q'));
    EXPECT_EQ(0, screen.OnSysKeyDown(host::VK_F10));
    EXPECT_EQ(0, screen.OnSysKeyUp(host::VK_F10));
    // Without a scene the answer changes to 1, even for 'Q', which the scene had answered with 0.
    delete scene;
    screen.pScene = nullptr;
    EXPECT_EQ(1, screen.OnKeyDown('Q'));
    EXPECT_EQ(1, screen.OnSysKeyDown('Q'));
}

// One frame is run first to have counts to compare with; after the request neither drawing nor
// scene logic may add to them.
TEST_F(ScreenTest, CloseRequestsQuitAndPendingChangesFreezeTheScreen)
{
    screen.RunFrame(kFrame);
    const int draws = scene->nDraws;
    const size_t updates = scene->elapsed.size();
    screen.OnClose();
    EXPECT_EQ(1, screen.bSceneChangePending);
    EXPECT_EQ(99, screen.nEndCode);
    EXPECT_EQ(scene, screen.pEndScene);
    EXPECT_EQ(scene, screen.pScene) << "nothing is deleted by the request";
    screen.RunFrame(kFrame);
    screen.Render();
    EXPECT_EQ(draws, scene->nDraws);
    EXPECT_EQ(updates, scene->elapsed.size());

    // A pending quit is never replaced by a later request.
    auto* other = new TestScene(&screen);
    // The refused call returns the scene of the pending quit, not the one it was given, and both
    // the code 99 and the end flag of 1 stay as they were.
    EXPECT_EQ(scene, screen.EndScene(other, 3, 0));
    EXPECT_EQ(99, screen.nEndCode);
    EXPECT_EQ(1, screen.bEndFlag);
    // Any other pending request is.
    screen.bSceneChangePending = 0;
    // With the flag cleared the request is accepted and returns its own scene. The next one
    // replaces it even though it is still pending, and its null stands for the current scene.
    EXPECT_EQ(other, screen.EndScene(other, 3, 0));
    EXPECT_EQ(scene, screen.EndScene(nullptr, 5, 1));
    EXPECT_EQ(5, screen.nEndCode);
    EXPECT_EQ(1, screen.bEndFlag);
    delete other;
}

// Render and OnMove each draw the whole stack once, which gives the pair of names twice. Neither
// may advance the scenes.
TEST_F(ScreenTest, RenderAndMoveDrawBottomUpWithoutUpdating)
{
    Log draws;
    scene->name = "bottom";
    scene->pDrawLog = &draws;
    auto* top = new TestScene(&screen);
    top->name = "top";
    top->pDrawLog = &draws;
    top->SetRect({0, 0, 100, 100}, 0, 0);  // a device-sized top would hide the bottom
    EXPECT_EQ(MRES_OK, screen.Render());
    screen.OnMove(30, 40);
    EXPECT_EQ((Log{"bottom", "top", "bottom", "top"}), draws);
    EXPECT_EQ(30, screen.nClientX);
    EXPECT_TRUE(scene->elapsed.empty() && top->elapsed.empty()) << "no scene logic ran";
    delete top;
}

TEST_F(ScreenTest, DeactivationFreezesTimeAndReactivationResumes)
{
    screen.RunFrame(kFrame);
    screen.OnActivate(host::WA_INACTIVE);
    EXPECT_EQ(0, screen.bActive);
    // Read after the deactivation, so the comparison shows that the following frame moves the
    // machine's clock but not the application's.
    const double stopped = AppTimer(TIMERCMD_APPTIME);
    screen.RunFrame(kFrame);
    EXPECT_EQ(stopped, AppTimer(TIMERCMD_APPTIME));
    EXPECT_EQ(CFixed(), scene->elapsed.back());
    screen.OnActivate(host::WA_ACTIVE);
    screen.RunFrame(kFrame);
    // The first frame after activation carries one step, not the time that passed while the window
    // was inactive.
    EXPECT_EQ(kFrame, scene->elapsed.back());
}

// Restoring ends the pause made by minimising but not one the user made with the Pause key.
TEST_F(ScreenTest, MinimiseAndRestore)
{
    struct Case {
        bool userPaused;
        int pausedAfterRestore;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& c : cases) {
        // The Pause key toggles, so each case must start from a running scene; Resume also clears
        // the user's pause mark.
        scene->Resume();
        if (c.userPaused)
            screen.OnKeyDown(19);
        screen.OnSize(0, 0);
        EXPECT_EQ(1, screen.bMinimised);
        EXPECT_EQ(1, scene->bPaused);
        screen.OnSize(794, 575);
        EXPECT_EQ(0, screen.bMinimised);
        EXPECT_EQ(c.pausedAfterRestore, scene->bPaused) << c.userPaused;
    }
}

// While the user drags or sizes the window, frames still reach the scene but with a zero step, and
// no pause is involved.
TEST_F(ScreenTest, SizeMoveLoopSuspendsTime)
{
    screen.OnEnterSizeMove();
    EXPECT_EQ(1, scene->bTimeSuspended);
    screen.RunFrame(kFrame);
    EXPECT_EQ(CFixed(), scene->elapsed.back());
    screen.OnExitSizeMove();
    EXPECT_EQ(0, scene->bTimeSuspended);
    screen.RunFrame(kFrame);
    EXPECT_EQ(kFrame, scene->elapsed.back());
}

// Each handler must still record the window's own state when there is no scene to pause, resume or
// draw.
TEST_F(ScreenTest, WindowHandlersWithoutASceneTouchOnlyTheWindow)
{
    delete scene;
    screen.pScene = nullptr;
    screen.OnSize(0, 0);
    EXPECT_EQ(1, screen.bMinimised);
    screen.OnSize(794, 575);
    screen.OnMove(40, 50);
    EXPECT_EQ(40, screen.nClientX);
    screen.OnActivate(host::WA_INACTIVE);
    EXPECT_EQ(0, screen.bActive);
    screen.OnActivate(host::WA_ACTIVE);
    EXPECT_EQ(1, screen.bActive);
}

TEST_F(ScreenTest, OriginAndCursorFollowTheStartMode)
{
    // In a window the origin is offset by 3 and 13, while full screen starts at zero. Full screen
    // is also the only mode that claims the cursor message and uses the device cursor.
    for (const int fullScreen : {0, 1}) {
        COptions::bFullscreenAtStart = fullScreen;
        EXPECT_EQ(fullScreen ? CFixed() : CFixed(3), screen.GetOriginX());
        EXPECT_EQ(fullScreen ? CFixed() : CFixed(13), screen.GetOriginY());
        EXPECT_EQ(fullScreen, screen.OnSetCursor());
        screen.InitCursor();
        EXPECT_EQ(fullScreen, MDevice::GetInstance()->IsHardwareCursorReady()) << "the device cursor";
        EXPECT_EQ(1, screen.bCursorShown);
    }
    // The option is static and outlives the fixture, so it is put back for the tests that follow.
    COptions::bFullscreenAtStart = 0;
}

// Both loaders are given a chunk of the wrong type. The expected numbers are part of the
// exception's recorded position and must match exactly.
TEST_F(ScreenTest, WrongChunksRaiseAtTheScreensLines)
{
    struct Case {
        std::function<int(CFileMM&)> load;
        int line;
    } cases[] = {
        {[this](CFileMM& f) { MSound* s = nullptr; return screen.LoadSound(&s, &f); }, 490},
        {[this](CFileMM& f) { return screen.LoadMusic(&f); }, 545},
    };
    for (const Case& c : cases) {
        // A fresh file for each case, since the failed load leaves the previous one in the middle
        // of its work.
        CFileMM file;
        OpenEntry(file, {vqtest::Chunk(CODE_FILE, "text")});
        try {
            c.load(file);
            // Reached only if the loader returned normally. Without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << "no exception for line " << c.line;
        } catch (const CFileException& e) {
            EXPECT_STREQ("Code/common/CScreen", e.pszFile);
            EXPECT_EQ(c.line, e.nLine);
        }
    }
}

// A sound that cannot be made is reported through the return value 62, not by an exception, and
// the file must then stand at the next chunk. The second load proves that by reading the good
// wave.
TEST_F(ScreenTest, SoundThatCannotBeMadeLeavesItsChunk)
{
    MSoundManager::GetInstance()->Init(screen.hWnd, 2, 2, 22050, 16);
    CFileMM file;
    OpenEntry(file, {vqtest::Chunk(CODE_WAVE, "RIFF broken"), Wave()});
    MSound* broken = nullptr;
    EXPECT_EQ(62, screen.LoadSound(&broken, &file));
    MSound* good = nullptr;
    EXPECT_EQ(0, screen.LoadSound(&good, &file));
    ASSERT_NE(nullptr, good);
    delete good;
}

// A form and its "data" that claim the next chunk's bytes as samples: the
// sound is refused and the next chunk still loads.
TEST_F(ScreenTest, SoundCannotReadPastItsChunk)
{
    MSoundManager::GetInstance()->Init(screen.hWnd, 2, 2, 22050, 16);
    const std::string next = Wave();
    std::string form = RiffWave();
    // The form is 172 bytes long, so its true size field is 164. That field sits at offset 4 and
    // the sample length at 172 - 128 - 4 = 40; both are raised by the size of the next chunk,
    // while the container chunk keeps its real length.
    const uint32_t formSize = uint32_t(form.size()) - 8;
    vqtest::PutLe32(form, 4, formSize + uint32_t(next.size()));
    vqtest::PutLe32(form, form.size() - 128 - 4, 128 + uint32_t(next.size()));
    CFileMM file;
    OpenEntry(file, {vqtest::Chunk(CODE_WAVE, form), next});
    MSound* damaged = nullptr;
    EXPECT_EQ(62, screen.LoadSound(&damaged, &file));
    EXPECT_EQ(nullptr, damaged);
    delete damaged;
    MSound* good = nullptr;
    // Succeeds only if the refused load skipped by the chunk's real length and not by the inflated
    // one inside it.
    EXPECT_EQ(0, screen.LoadSound(&good, &file));
    ASSERT_NE(nullptr, good);
    delete good;
}

TEST_F(ScreenTest, MusicControl)
{
    if (!StartMusic())
        GTEST_SKIP() << "no General MIDI soundfont: music cannot start";
    // A volume of -1 means music is off. PlayMusic still returns 0, so only the playing state
    // tells the difference.
    app.options.nMusic = -1;
    EXPECT_EQ(0, screen.PlayMusic(1));
    EXPECT_FALSE(Playing()) << "music is off";
    screen.ToggleMusic();
    EXPECT_FALSE(Playing()) << "the Pause key starts nothing while off";

    app.options.nMusic = 80;
    EXPECT_EQ(0, screen.PlayMusic(1));
    EXPECT_TRUE(Playing());
    EXPECT_EQ(0, screen.bMusicPaused);
    screen.ToggleMusic();
    EXPECT_FALSE(Playing());
    screen.ToggleMusic();
    EXPECT_TRUE(Playing());

    // Switching away and back resumes what the switch paused...
    screen.OnActivate(host::WA_INACTIVE);
    EXPECT_FALSE(Playing());
    screen.OnActivate(host::WA_ACTIVE);
    EXPECT_TRUE(Playing());
    screen.OnSize(0, 0);
    EXPECT_FALSE(Playing());
    screen.OnSize(794, 575);
    EXPECT_TRUE(Playing());

    // ...but not music the game stopped on purpose.
    screen.StopMusic();
    EXPECT_EQ(1, screen.bMusicPaused);
    screen.OnActivate(host::WA_INACTIVE);
    screen.OnActivate(host::WA_ACTIVE);
    EXPECT_FALSE(Playing());
    screen.OnSize(0, 0);
    screen.OnSize(794, 575);
    EXPECT_FALSE(Playing());

    // A new piece replaces (and stops) the old one.
    EXPECT_EQ(0, screen.PlayMusic(0));
    // Kept only for comparing addresses; the object behind it is replaced by the load below.
    MMusicSegment* first = screen.pMusic;
    CFileMM file;
    OpenEntry(file, {Midi()});
    EXPECT_EQ(0, screen.LoadMusic(&file));
    EXPECT_NE(nullptr, screen.pMusic);
    // A newly loaded piece counts as paused and waits for PlayMusic.
    EXPECT_EQ(1, screen.bMusicPaused);
    // The new segment may be given the old one's address, so equal pointers alone prove nothing.
    // The check fails only if the address is the same and music is still playing.
    EXPECT_FALSE(screen.pMusic == first && Playing());
}

// No piece has been loaded here. StopMusic must still set the flag and PlayMusic must still return
// 0; the remaining calls only have to return without touching a missing segment.
TEST_F(ScreenTest, StopWithoutMusicStillCountsAsPaused)
{
    screen.bMusicPaused = 0;
    screen.StopMusic();
    EXPECT_EQ(1, screen.bMusicPaused);
    EXPECT_EQ(0, screen.PlayMusic(1));
    screen.PauseMusic();
    screen.ResumeMusic();
    screen.ToggleMusic();
    screen.SetMusicVolume(0.5f);
}

}  // namespace
