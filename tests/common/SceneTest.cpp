/*
 * Checks how scenes are stacked, timed, updated, drawn and destroyed by running frames on a
 * headless engine and reading back a shared log. A frame first updates the actors and lets scene
 * logic run from bottom to top, then draws scenes from bottom to top with their actors from far to
 * near. Scenes and actors write draw, delete and hit entries into that log, so one comparison
 * checks both what happened and in which order. Making a scene has side effects that the tests
 * rely on: it restarts the application clock and drops the mouse capture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/CActorSprite.h"
#include "common/CCollisionMgr.h"
#include "common/CScene.h"
#include "common/CSprite.h"
#include "host/host_test.h"
#include "host/render.h"
#include "support/engine/EngineHarness.h"
#include "win32/AppTimer.h"

namespace {

using vqtest::TestActor;
using vqtest::TestScene;

using vqtest::At;
// The usual frame step. It is below MAX_FRAME_TIME, so a running actor receives it unchanged.
const CFixed kSixteenth = CFixed::FromRaw(16);

class SceneTest : public testing::Test {
protected:
    std::vector<std::string> log;  // outlives the actors that write to it
    // Members are built in this order: the engine must exist before the screen reference is taken
    // and before "main" is made.
    vqtest::HeadlessEngine engine;
    vqtest::TestScreen& screen = engine.Screen();
    TestScene* main = NewScene("main");

    SceneTest() { screen.pScene = main; }

    // A nonzero onTop links the scene above the others, and 0 puts it below them.
    TestScene* NewScene(const char* name, int onTop = 1)
    {
        auto* scene = new TestScene(&screen, CFixed(), CFixed(), onTop);
        scene->name = name;
        scene->pDrawLog = &log;
        return scene;
    }
    // Depth comes before x and y because it matters more here: a smaller z is nearer to the viewer
    // and is drawn later.
    TestActor* NewActor(CScene* scene, const char* name, int z = 100, int x = 0, int y = 0)
    {
        auto* actor = new TestActor(scene, name, At(x, y, z));
        actor->pLog = &log;
        return actor;
    }
    std::vector<std::string> SceneOrder() const
    {
        std::vector<std::string> names;
        // Follows the pAbove links from the bottom. The cast holds because the scenes in these
        // tests are all TestScene objects made by the fixture.
        for (CScene* s = pBottomScene; s; s = s->pAbove)
            names.push_back(static_cast<TestScene*>(s)->name);
        return names;
    }
};

TEST_F(SceneTest, ConstructionLinksTopOrBottomAndRestartsTime)
{
    EXPECT_EQ(main, pTopScene);
    EXPECT_EQ(main, pBottomScene);
    NewScene("top");
    NewScene("bottom", 0);
    EXPECT_EQ((std::vector<std::string>{"bottom", "main", "top"}), SceneOrder());

    // Capture and clock are both given a state that the next scene must wipe: a holder, and a time
    // of 3 seconds.
    CScene::SetCapture(NewActor(main, "holder"));
    vqtest::AdvanceClock(CFixed(3));
    EXPECT_EQ(3.0, AppTimer(TIMERCMD_APPTIME));
    NewScene("later");
    EXPECT_EQ(0.0, AppTimer(TIMERCMD_APPTIME));
    EXPECT_EQ(nullptr, pCaptureActor);
    EXPECT_EQ(nullptr, pCaptureScene);
}

TEST_F(SceneTest, RectangleScalesAgainstTheDevice)
{
    EXPECT_FALSE(main->bScaled);
    EXPECT_TRUE(main->CoversDevice());
    // The scale is the device size over the rectangle size: 794 / 397 = 2 across and 575 / 115 = 5
    // down.
    main->SetRect({0, 0, 397, 115}, 1, 0);
    EXPECT_TRUE(main->bScaled);
    EXPECT_EQ(0, main->nDirtyMode) << "a scaled scene redraws whole";
    EXPECT_EQ(CFixed(2), main->nScaleX);
    EXPECT_EQ(CFixed(5), main->nScaleY);
    EXPECT_FALSE(main->CoversDevice());
    // An empty rectangle returns the scene to its unscaled state.
    main->SetRect({0, 0, 0, 0}, 3, 0);
    EXPECT_FALSE(main->bScaled);
}

// Each way of freezing must hand out a time step of zero without stopping the update or draw calls
// themselves.
TEST_F(SceneTest, FrozenScenesGiveZeroTimeButStillUpdateAndDraw)
{
    struct Case {
        const char* what;
        std::function<void(bool)> freeze;
    };
    const Case cases[] = {
        {"paused", [&](bool on) { on ? main->Pause(0) : main->Resume(); }},
        {"time suspended", [&](bool on) { on ? main->SuspendTime() : main->ResumeTime(); }},
        {"inactive", [&](bool on) { screen.bActive = !on; }},
        {"minimised", [&](bool on) { screen.bMinimised = on; }},
    };
    TestActor* actor = NewActor(main, "a");
    // One normal frame first, so that each freeze interrupts a scene that is already running.
    screen.RunFrame(kSixteenth);
    for (const Case& c : cases) {
        c.freeze(true);
        log.clear();
        screen.RunFrame(kSixteenth);
        EXPECT_EQ(CFixed(), actor->updates.back()) << c.what;
        EXPECT_EQ(CFixed(), main->elapsed.back()) << c.what;
        EXPECT_EQ((std::vector<std::string>{"main", "draw:a"}), log) << c.what;
        c.freeze(false);
        // The first frame after the freeze gets exactly one step; the time spent frozen is not
        // delivered late.
        screen.RunFrame(kSixteenth);
        EXPECT_EQ(kSixteenth, actor->updates.back()) << c.what << ": time runs again";
    }
}

TEST_F(SceneTest, FrameTimeIsCappedAndNeverNegative)
{
    TestActor* actor = NewActor(main, "a");
    // Two seconds in a single frame exceed the limit, and actor and scene both see the limit
    // instead.
    screen.RunFrame(CFixed(2));  // a long stall
    EXPECT_EQ(MAX_FRAME_TIME, actor->updates.back());
    EXPECT_EQ(MAX_FRAME_TIME, main->elapsed.back());

    // A scene made while this one runs restarts the clock behind it.
    screen.RunFrames(4, kSixteenth);
    // The new scene sets the clock back to zero while "main" remembers a time several steps on.
    // After one more frame the clock stands at one step, so the difference for "main" is negative
    // and is given as zero, while "dialog" gets its full step.
    TestScene* dialog = NewScene("dialog");
    TestActor* other = NewActor(dialog, "b");
    screen.RunFrame(kSixteenth);
    EXPECT_EQ(CFixed(), actor->updates.back());
    EXPECT_EQ(CFixed(), main->elapsed.back());
    EXPECT_EQ(kSixteenth, other->updates.back());
    screen.RunFrame(kSixteenth);
    EXPECT_EQ(kSixteenth, actor->updates.back()) << "caught up with the new clock";
}

// Counts PostUpdate calls.
class PostActor : public TestActor {
public:
    using TestActor::TestActor;
    // Does not call the base version; only the number of calls matters here.
    void PostUpdate() override { ++nPost; }
    int nPost = 0;
};

// The update pass must survive a list that changes under it: one actor moves itself behind the
// others and one kills itself.
TEST_F(SceneTest, UpdatePassVisitsEachActorOnceAndDeletesTheDead)
{
    TestActor* front = NewActor(main, "front", 100);
    TestActor* middle = NewActor(main, "middle", 200);
    auto* back = new PostActor(main, "back", At(0, 0, 300));
    back->pLog = &log;
    // Sent behind the cursor by its own update: no second update.
    front->onUpdate = [](TestActor& self) { self.SetZ(CFixed(400)); };
    // The killed actor is deleted before drawing starts, so its delete entry comes first in the
    // log and it has no draw entry.
    middle->onUpdate = [](TestActor& self) { self.Kill(); };
    log.clear();
    screen.RunFrame(kSixteenth);
    EXPECT_EQ(1u, front->updates.size());
    EXPECT_EQ(1, back->nPost);
    // With "front" now at depth 400 and "back" at 300, far-to-near drawing puts "front" first. The
    // list runs the other way, so its first actor is the nearest, "back".
    EXPECT_EQ((std::vector<std::string>{"delete:middle", "main", "draw:front", "draw:back"}), log);
    EXPECT_EQ(back, main->pFirstActor);
    EXPECT_EQ(front, main->pLastActor);
}

// Three actors must be left out: a hidden one, one at depth 0, and one at x 900, beyond the 794
// wide device.
TEST_F(SceneTest, DrawOrderSkipsAndCoveredScenes)
{
    NewActor(main, "near", 100);
    NewActor(main, "far", 200);
    TestActor* hidden = NewActor(main, "hidden", 150);
    hidden->Hide();
    NewActor(main, "behind", 0);
    NewActor(main, "outside", 50, 900, 0);
    TestScene* small = NewScene("small");
    // Smaller than the device, so "main" stays visible around it and must still be drawn.
    small->SetRect({0, 0, 200, 100}, 0, 0);
    NewActor(small, "s");
    log.clear();
    screen.RunFrame(kSixteenth);
    EXPECT_EQ((std::vector<std::string>{"main", "draw:far", "draw:near", "small", "draw:s"}), log);
    EXPECT_EQ(2, main->pCollisionMgr->nDrawnCount);
    // By depth the list is behind 0, outside 50, near 100, hidden 150, far 200, so the one before
    // "hidden" is "near", which was drawn.
    EXPECT_TRUE(hidden->pPrev->bDrawn);
    EXPECT_FALSE(hidden->bDrawn);

    // A device-sized scene on top hides only the scene directly below it.
    NewScene("full");
    log.clear();
    screen.RunFrame(kSixteenth);
    EXPECT_EQ((std::vector<std::string>{"main", "draw:far", "draw:near", "full"}), log);
}

// With the device lost nothing may be drawn, presented or tested for collisions, but time and game
// logic must go on.
TEST_F(SceneTest, AFrameThatCannotBeginDrawsPresentsAndTestsNothing)
{
    TestActor* a = NewActor(main, "a", 100);
    TestActor* b = NewActor(main, "b", 200);
    // The first frame has to report a hit; without that, the empty log later on would prove
    // nothing about collisions.
    a->nCollisionClass = b->nCollisionClass = COLLIDE_ACTIVE;
    a->bWants = 1;
    screen.RunFrame(kSixteenth);
    ASSERT_NE(std::find(log.begin(), log.end(), "hit:a>b"), log.end());

    host::test::set_device_lost(host::test::DeviceLoss::Lost);
    const int presented = host::test::presented_frames();
    const size_t sceneUpdates = main->elapsed.size();
    log.clear();
    screen.RunFrame(kSixteenth);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(presented, host::test::presented_frames());
    // One update for each of the two frames, the second with the device lost.
    EXPECT_EQ(2u, a->updates.size()) << "actors were updated";
    EXPECT_EQ(sceneUpdates + 1, main->elapsed.size()) << "scene logic still ran";
}

// The scenes are made in the order main, top, bottom, so the expected order can come only from the
// stacking, not from creation.
TEST_F(SceneTest, SceneLogicRunsBottomToTopAndPauseFollowsThePausableFlag)
{
    std::vector<std::string> order;
    main->onUpdate = [&](TestScene&) { order.push_back("main"); };
    NewScene("top")->onUpdate = [&](TestScene&) { order.push_back("top"); };
    NewScene("bottom", 0)->onUpdate = [&](TestScene&) { order.push_back("bottom"); };
    screen.RunFrame(kSixteenth);
    EXPECT_EQ((std::vector<std::string>{"bottom", "main", "top"}), order);

    main->TogglePause(0);
    EXPECT_TRUE(main->bPaused);
    main->TogglePause(0);
    EXPECT_FALSE(main->bPaused);
    // A scene that is not pausable ignores TogglePause, and the Pause key then leaves bUserPaused
    // clear as well, so a later resume is not blocked.
    main->bPausable = 0;
    main->TogglePause(0);
    EXPECT_FALSE(main->bPaused);
    EXPECT_EQ(1, main->OnKeyDown(19)) << "the Pause key is handled even when it does nothing";
    EXPECT_FALSE(main->bUserPaused);
    main->bPausable = 1;
    main->OnKeyDown(19);
    EXPECT_TRUE(main->bPaused);
    EXPECT_TRUE(main->bUserPaused);
    EXPECT_FALSE(main->CanResume());
}

// Removing a scene from the middle must join its neighbours in both directions, free its actors
// and forget a capture held by one of them.
TEST_F(SceneTest, DestructorDeletesActorsUnlinksAndReleasesTheCapture)
{
    TestScene* middle = NewScene("middle");
    TestScene* top = NewScene("top");
    CScene::SetCapture(NewActor(middle, "holder"));
    NewActor(middle, "other");
    delete middle;
    EXPECT_EQ(nullptr, pCaptureActor);
    // Both actors have the same depth, and the one made later is deleted first.
    EXPECT_EQ((std::vector<std::string>{"delete:other", "delete:holder"}), log);
    EXPECT_EQ((std::vector<std::string>{"main", "top"}), SceneOrder());
    EXPECT_EQ(main, top->pBelow);
    delete top;
    EXPECT_EQ(main, pTopScene);
    EXPECT_EQ(nullptr, main->pAbove);
}

// A change request only sets a flag and records the scene; until the flag is cleared no frame
// runs. A null scene stands for the current one, so "main" comes back.
TEST_F(SceneTest, ScreenChangesWaitForTheGameScreenAndWindowStatePauses)
{
    TestActor* actor = NewActor(main, "a");
    EXPECT_EQ(main, screen.EndScene(nullptr, 5, 0));
    EXPECT_TRUE(screen.bSceneChangePending);
    screen.RunFrame(kSixteenth);
    EXPECT_TRUE(actor->updates.empty()) << "no frame while a change is pending";
    EXPECT_EQ(MRES_OK, screen.Render());
    // Cleared by hand so that the next request and the later frames are not held back.
    screen.bSceneChangePending = 0;

    screen.OnClose();
    EXPECT_EQ(99, screen.nEndCode);
    EXPECT_EQ(main, screen.pEndScene);
    screen.bSceneChangePending = 0;

    screen.OnSize(0, 0);
    EXPECT_TRUE(main->bPaused);
    screen.OnSize(794, 575);
    EXPECT_FALSE(main->bPaused);
    // Only the user flag is set; minimising does the actual pausing. Restoring then finds the flag
    // and leaves the scene paused.
    main->bUserPaused = 1;
    screen.OnSize(0, 0);
    screen.OnSize(794, 575);
    EXPECT_TRUE(main->bPaused) << "the user's pause survives a restore";
    main->bUserPaused = 0;
    main->Resume();

    // Deactivation stops the timer: frames pass, no time does.
    screen.RunFrame(kSixteenth);
    screen.OnActivate(0);
    screen.RunFrames(3, kSixteenth);
    EXPECT_EQ(CFixed(), actor->updates.back());
    screen.OnActivate(1);
    screen.RunFrame(kSixteenth);
    EXPECT_EQ(kSixteenth, actor->updates.back());
}

TEST_F(SceneTest, ACoveredSceneLeavesNoPixels)
{
    // Sprite pixels keep alpha in the low byte, while the back buffer keeps it in the high byte.
    // Opaque red is therefore 0xFF0000FF here and 0xFFFF0000 when read back, and the same digits
    // in the buffer mean the blue clear colour.
    CSprite* red = vqtest::MakeSprite(4, 4, std::vector<uint32_t>(16, 0xFF0000FFu));
    new CActorSprite(main, At(10, 10), red, 0);
    screen.RunFrame(kSixteenth);
    host::test::FrameView frame = host::test::back_buffer();
    // The 4 x 4 sprite at 10,10 covers 10 to 13 both ways, so 11,11 lies inside it and 20,20
    // outside.
    EXPECT_EQ(0xFFFF0000u, frame.at(11, 11));
    EXPECT_EQ(0xFF0000FFu, frame.at(20, 20)) << "the clear colour where nothing is drawn";

    // A device-sized scene with no actors: the pixel shows the clear colour again because "main"
    // was not drawn at all.
    NewScene("cover");
    screen.RunFrame(kSixteenth);
    EXPECT_EQ(0xFF0000FFu, host::test::back_buffer().at(11, 11));
    delete red;
}

}  // namespace
