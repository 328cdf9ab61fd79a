// Who gets the mouse and the keys: the capture holder, else the nearest
// willing actor under the pointer (opaque pixels only), else the top
// scene's handler; keys to the top scene, releases only to the scene that
// saw the press.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/CFileMM.h"
#include "common/CScene.h"
#include "common/CSprite.h"
#include "support/ContainerBuilder.h"
#include "support/TestEnv.h"
#include "support/engine/EngineHarness.h"
#include "win32/MFileSpec.h"

namespace {

using Log = std::vector<std::string>;
using vqtest::TestScene;

using vqtest::At;

// A scene that logs what reaches its handlers.
class LogScene : public TestScene {
public:
    // The base constructor is given no placement argument, and the tests here see the newest scene
    // act as the top one.
    LogScene(CScreen* screen, Log* log, const char* name) : TestScene(screen), pLog(log), sName(name) {}
    void OnLButtonDown(int x, int y) override { Note("ldown", x, y); }
    void OnLButtonUp(int x, int y) override { Note("lup", x, y); }
    void OnRButtonDown(int x, int y) override { Note("rdown", x, y); }
    void OnRButtonUp(int x, int y) override { Note("rup", x, y); }
    void OnMouseMove(int x, int y) override { Note("move", x, y); }
    void OnNcMouseMove(int x, int y) override { Note("ncmove", x, y); }
    // Logs first and then lets the base class answer, so the built-in keys keep working and the
    // base result reaches the caller. BaseSceneKeys relies on that.
    int OnKeyDown(int key) override
    {
        pLog->push_back(sName + ":keydown " + std::to_string(key));
        return CScene::OnKeyDown(key);
    }
    int OnKeyUp(int key) override
    {
        pLog->push_back(sName + ":keyup " + std::to_string(key));
        return CScene::OnKeyUp(key);
    }
    // The entry carries the scene's name, so one log shared by two scenes still tells who was
    // called: a left press on "s" at 20,5 becomes "s:ldown 20,5".
    void Note(const char* what, int x, int y)
    {
        pLog->push_back(sName + ":" + what + " " + std::to_string(x) + "," + std::to_string(y));
    }
    Log* pLog;
    std::string sName;
};

// A box actor that wants the mouse (or not), answers as told and logs.
class MouseActor : public vqtest::TestActor {
public:
    MouseActor(CScene* scene, Log* log, const char* name, CFixVector at, int w = 20, int h = 20)
        : TestActor(scene, name, at, w, h), pMouseLog(log)
    {
    }
    // With no sprite the whole box takes the mouse; with one, the picture's pixel under the
    // pointer decides.
    CSprite* GetSprite() override { return pSprite; }
    int WantsMouse(SceneEventRecord*) override { return bWantsMouse; }
    // Logs the numeric event type, so a left press at 10,10 on "near" reads "near:3 10,10". The
    // answer becomes the result of the dispatch.
    int OnMouse(SceneEventRecord* ev) override
    {
        pMouseLog->push_back(name + ":" + std::to_string(ev->nType) + " " + std::to_string(ev->nX) + "," +
                             std::to_string(ev->nY));
        return nAnswer;
    }
    // The base class sizes the box from the width and height given at construction. With a sprite
    // set, the far edges are pulled in to the picture, so a default 20 x 20 box becomes 2 x 1 for
    // the half-clear picture.
    void UpdateRect() override
    {
        TestActor::UpdateRect();
        if (pSprite) {
            rcBounds.right = rcBounds.left + pSprite->nWidth;
            rcBounds.bottom = rcBounds.top + pSprite->nHeight;
        }
    }
    Log* pMouseLog;
    CSprite* pSprite = nullptr;
    int bWantsMouse = 1;
    int nAnswer = 1;
};

// Every test starts with one logging scene, "s", on a headless engine. The members are public
// because the table's lambdas get the fixture by reference and call its helpers from outside.
class Routing : public testing::Test {
public:  // the case table's set-ups build on the fixture
    vqtest::HeadlessEngine engine;
    vqtest::TestScreen& screen = engine.Screen();
    Log log;
    LogScene* scene = new LogScene(&screen, &log, "s");

    Routing() { screen.pScene = scene; }

    // Goes straight to the scene dispatcher, bypassing the screen's own handlers. The casts match
    // the signed 16-bit position of the event record.
    int Dispatch(int type, int x, int y)
    {
        SceneEventRecord ev;
        ev.nType = type;
        ev.nX = int16_t(x);
        ev.nY = int16_t(y);
        return CScene::DispatchMouse(&ev);
    }
    // The actor belongs to the scene's list; the pointer is for adjusting it. HitTestTable gets
    // rid of its actors through DeleteAllActors.
    MouseActor* Actor(const char* name, CFixVector at, int w = 20, int h = 20)
    {
        return new MouseActor(scene, &log, name, at, w, h);
    }
    // A 2 x 1 picture: left pixel transparent, right one opaque.
    CSprite* HalfClearSprite()
    {
        // The low byte of a pixel is its alpha: 0xFFFFFF00 is fully clear and 0xFF0000FF is
        // opaque.
        const std::string bytes = vqtest::ContainerBuilder()
                                      .Entry()
                                      .Add(vqtest::ImageChunk(vqtest::Targa(2, 1, 0, 0, {0xFFFFFF00, 0xFF0000FF})))
                                      .Bytes();
        vqtest::WriteTempFile("half.mm", bytes);
        MFileSpec spec;
        std::snprintf(spec.szDir, sizeof spec.szDir, "%s", vqtest::TempRoot().c_str());
        spec.SetName("half.mm");
        CFileMM file;
        file.Open(spec, BFILE_READ_EXISTING);
        file.SeekEntry(0);
        // Kept in the fixture so that the table loop and the destructor can free it; the caller
        // must not.
        sprite = LoadSprite(&file, 1);
        return sprite;
    }
    // The half-clear picture at (0, 0), depth 100, as an actor named "pic".
    void Picture(uint32_t mirror)
    {
        // The actor's box was computed before it had a sprite, hence the explicit UpdateRect once
        // the sprite is in place. Depth 100 puts it in front of the "back" actors at 200.
        MouseActor* pic = Actor("pic", At(0, 0, 100));
        pic->pSprite = HalfClearSprite();
        pic->nMirror = mirror;
        pic->UpdateRect();
    }
    ~Routing() override { delete sprite; }
    CSprite* sprite = nullptr;
};

// Each row builds a scene, sends one event and checks both the returned value and the complete
// log, so an extra recipient fails as surely as a missing one.
TEST_F(Routing, HitTestTable)
{
    struct Case {
        const char* what;
        std::function<void(Routing&)> setup;
        int type, x, y;
        int result;
        Log want;
    };
    const Case cases[] = {
        {"nearest willing actor", [](Routing& t) {
             // A smaller z is nearer. Both 20 x 20 boxes contain 10,10, and depth 100 wins over
             // 200.
             t.Actor("far", At(0, 0, 200));
             t.Actor("near", At(5, 5, 100));
         }, 3, 10, 10, 1, {"near:3 10,10"}},
        {"hidden actors and actors at the no-mouse depth are passed by", [](Routing& t) {
             t.Actor("back", At(0, 0, 300));
             t.Actor("hidden", At(0, 0, 100))->bHidden = 1;
             // Placed in front of "back", then sent to the no-mouse depth.
             t.Actor("nomouse", At(0, 0, 50))->vPosition.z = DEPTH_NO_MOUSE;
         }, 6, 1, 1, 1, {"back:6 1,1"}},
        {"outside every rectangle reaches the scene", [](Routing& t) {
             // The box spans x 0 to 19, so 20 is the first column outside it: the right edge is
             // exclusive.
             t.Actor("a", At(0, 0));
         }, 3, 20, 5, 1, {"s:ldown 20,5"}},
        {"an unwilling actor is passed by", [](Routing& t) {
             t.Actor("a", At(0, 0))->bWantsMouse = 0;
         }, 3, 1, 1, 1, {"s:ldown 1,1"}},
        {"a willing actor that answers 0 swallows the event", [](Routing& t) {
             t.Actor("back", At(0, 0, 200));
             // Being willing settles who gets the event. The 0 is returned as the result, and
             // neither "back" nor the scene is asked afterwards.
             t.Actor("front", At(0, 0, 100))->nAnswer = 0;
         }, 3, 1, 1, 0, {"front:3 1,1"}},
        {"moves are never hit-tested", [](Routing& t) {
             // The willing actor lies under the pointer, yet the scene gets the move. Only a
             // capture sends moves to an actor, as the capture test below shows.
             t.Actor("a", At(0, 0));
         }, 1, 1, 1, 1, {"s:move 1,1"}},
        {"frame moves reach the scene", [](Routing&) {}, 2, 7, 8, 1, {"s:ncmove 7,8"}},
        {"an event type outside 1..8", [](Routing&) {}, 9, 1, 1, 0, {}},
        {"a transparent pixel falls through", [](Routing& t) {
             t.Actor("back", At(0, 0, 200));
             t.Picture(MIRROR_NONE);
         }, 3, 0, 0, 1, {"back:3 0,0"}},
        {"an opaque pixel is taken", [](Routing& t) {
             t.Actor("back", At(0, 0, 200));
             t.Picture(MIRROR_NONE);
         }, 3, 1, 0, 1, {"pic:3 1,0"}},
        {"mirrored, the left pixel is the opaque one", [](Routing& t) {
             // Mirroring makes column 0 show the source's column 1, which is opaque. With no actor
             // behind it, a miss would show up as "s:ldown 0,0".
             t.Picture(MIRROR_X);
         }, 3, 0, 0, 1, {"pic:3 0,0"}},
    };
    for (const Case& c : cases) {
        // Actors go before the sprite because the "pic" actor of an earlier row still points at
        // it. The pointer is then cleared so that a row without a picture does not lead to a
        // second delete.
        scene->DeleteAllActors();
        delete sprite;
        sprite = nullptr;
        log.clear();
        c.setup(*this);
        EXPECT_EQ(c.result, Dispatch(c.type, c.x, c.y)) << c.what;
        EXPECT_EQ(c.want, log) << c.what;
    }
}

// The holder's box starts at 100,100, far from each position sent, so only the capture can explain
// its log. Negative positions must arrive as -5,-3 and not wrap to large unsigned values.
TEST_F(Routing, CaptureHolderGetsEverythingWithSignedPositions)
{
    MouseActor* knob = Actor("knob", At(100, 100));
    Actor("front", At(0, 0, 10), 50, 50);
    CScene::SetCapture(knob);
    screen.OnLButtonDown(5, 5);  // over another actor
    screen.OnMouseMove(-5, -3);  // dragged left of and above the client area
    screen.OnLButtonUp(-5, -3);
    EXPECT_EQ((Log{"knob:3 5,5", "knob:1 -5,-3", "knob:4 -5,-3"}), log);
    // The screen clears its own button flag even though the release went to the capture holder.
    EXPECT_EQ(0, screen.bLButtonDown);
}

// A press marks the scene as holding the button and records it in pButtonScene. A release is
// delivered only if the scene now on top is the one that saw the press.
TEST_F(Routing, ButtonReleaseReachesOnlyTheSceneThatSawThePress)
{
    Dispatch(3, 1, 1);
    EXPECT_EQ(1, scene->bLeftHeld);
    EXPECT_EQ(scene, pButtonScene);
    auto* upper = new LogScene(&screen, &log, "u");
    log.clear();
    // The left release is dropped altogether: neither "u", which never saw a press, nor "s", which
    // is no longer on top, logs it.
    Dispatch(4, 1, 1);  // the press went to the scene below
    EXPECT_EQ(Log{}, log);
    EXPECT_EQ(0, upper->bLeftHeld);
    // A right press and release that both happen while "u" is on top pair up normally.
    Dispatch(6, 2, 2);
    Dispatch(7, 2, 2);
    EXPECT_EQ((Log{"u:rdown 2,2", "u:rup 2,2"}), log);
    delete upper;
    EXPECT_EQ(nullptr, pButtonScene) << "a deleted scene is forgotten";
}

// A key press records the receiving scene in pKeyScene, and the release goes there only while that
// scene is still on top. SendKeyUp answers 1 whether or not the release was delivered.
TEST_F(Routing, KeyReleaseIsLostWhenASceneIsPushedBetween)
{
    EXPECT_EQ(0, CScene::SendKeyDown('A'));
    EXPECT_EQ(scene, pKeyScene);
    EXPECT_EQ(1, CScene::SendKeyUp('A'));
    EXPECT_EQ(0, CScene::SendKeyDown('B'));
    auto* upper = new LogScene(&screen, &log, "u");
    EXPECT_EQ(1, CScene::SendKeyUp('B'));
    EXPECT_EQ((Log{"s:keydown 65", "s:keyup 65", "s:keydown 66"}), log);

    log.clear();
    CScene::SendKeyDown('C');
    // After the deletion "s" is on top again, but it did not see the press of 'C', so it gets no
    // release either.
    delete upper;  // the key scene goes away before the release
    EXPECT_EQ(nullptr, pKeyScene);
    EXPECT_EQ(1, CScene::SendKeyUp('C'));
    EXPECT_EQ((Log{"u:keydown 67"}), log);
}

// Rows give the key, the two flags before it, then the answer and the flags after it. Key 19
// pauses only a pausable scene, key 27 closes the help, and 'Q' is not handled and gives 0.
TEST_F(Routing, BaseSceneKeys)
{
    struct Case {
        int key;
        int pausable, helpShown;
        int result, paused, helpAfter;
    } cases[] = {
        {19, 1, 0, 1, 1, 0},  {19, 0, 0, 1, 0, 0},  {27, 1, 1, 1, 0, 0},  {27, 1, 0, 1, 0, 0},
        {33, 1, 0, 1, 0, 0},  {105, 1, 0, 1, 0, 0}, {34, 1, 1, 1, 0, 1},  {99, 1, 0, 1, 0, 0},
        {'Q', 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Key 19 toggles, so a pause left over from the previous row would turn the expected
        // result round.
        scene->bPaused = scene->bUserPaused = 0;
        scene->bPausable = c.pausable;
        scene->bHelpShown = c.helpShown;
        EXPECT_EQ(c.result, CScene::SendKeyDown(c.key)) << c.key;
        EXPECT_EQ(c.paused, scene->bPaused) << c.key;
        EXPECT_EQ(c.helpAfter, scene->bHelpShown) << c.key;
    }
    EXPECT_EQ(1, CScene::SendKeyUp('Q'));
    EXPECT_EQ(0, CScene::SendSysKeyDown(host::VK_F10));
    EXPECT_EQ(0, CScene::SendSysKeyUp(host::VK_F10));
}

// bUserPaused must mark only a pause made with the key, since CanResume refuses while it is set.
// Pause(0) leaves it clear, so the first key press resumes and the second makes a real user pause.
TEST_F(Routing, UserPausedFollowsThePausedState)
{
    scene->Pause(0);  // paused for another reason
    CScene::SendKeyDown(19);
    EXPECT_EQ(0, scene->bPaused);
    EXPECT_EQ(0, scene->bUserPaused) << "the key resumed the scene";
    CScene::SendKeyDown(19);
    EXPECT_EQ(1, scene->bPaused);
    EXPECT_EQ(1, scene->bUserPaused);
    EXPECT_FALSE(scene->CanResume());
    scene->Resume();  // any resume ends the user's pause
    EXPECT_EQ(0, scene->bUserPaused);
    EXPECT_TRUE(scene->CanResume());
}

TEST_F(Routing, NoSceneAtAll)
{
    // The screen's pointer is cleared by hand, as it would otherwise still name the deleted scene.
    delete scene;
    screen.pScene = nullptr;
    // With no scene a mouse event gives 0, while key calls give 1.
    EXPECT_EQ(0, Dispatch(3, 1, 1));
    EXPECT_EQ(1, CScene::SendKeyDown('A'));
    EXPECT_EQ(1, CScene::SendKeyUp('A'));
    EXPECT_EQ(1, screen.OnKeyDown('A'));
    EXPECT_EQ(1, screen.OnSysKeyUp('A'));
}

}  // namespace
