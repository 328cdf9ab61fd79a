/*
 * Runs actors in a scene, frame by frame, and checks how they are sorted by depth, moved, blinked,
 * clamped, killed and deleted. The fixture builds the engine, its screen and one scene. A test
 * adds actors to that scene, sets their state, advances the screen by a fixed time and reads the
 * fields back. Numbers are fixed-point with 256 raw steps to the unit, so the expected values are
 * exact and many are given raw. Setting a velocity or a target does not start an actor: the motion
 * tests call Go before they run a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CActor.h"
#include "common/CScene.h"
#include "support/engine/EngineHarness.h"

namespace {

using vqtest::TestActor;
using vqtest::TestScene;

using vqtest::At;
// A frame of 16/256 s. Being a power of two, it keeps products exact: 256 px/s moves 16 px and 100
// px/s moves 6.25 px.
const CFixed kSixteenth = CFixed::FromRaw(16);

class ActorTest : public testing::Test {
protected:
    // Members are built in the order declared: the screen comes from the engine and the scene
    // takes the screen, so this order must stay.
    vqtest::HeadlessEngine engine;
    vqtest::TestScreen& screen = engine.Screen();
    TestScene* scene = new TestScene(&screen);

    ActorTest() { screen.pScene = scene; }

    // Names from the front of the depth list to its back. The cast holds because the tests put
    // only TestActor objects or types derived from it into this scene.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (CActor* a = scene->pFirstActor; a; a = a->pNext)
            names.push_back(static_cast<TestActor*>(a)->name);
        return names;
    }
};

TEST_F(ActorTest, DepthListKeepsTheNewestOfEqualDepthsInFront)
{
    new TestActor(scene, "far", At(0, 0, 300));
    new TestActor(scene, "a", At(0, 0, 200));
    auto* b = new TestActor(scene, "b", At(0, 0, 200));
    new TestActor(scene, "near", At(0, 0, 100));
    EXPECT_EQ((std::vector<std::string>{"near", "b", "a", "far"}), Order());
    EXPECT_EQ("far", static_cast<TestActor*>(scene->pLastActor)->name);

    // A change that keeps the order does not move the actor.
    b->vPosition.z = CFixed(150);
    // The depth was written straight to the field, so this call is the one that sorts. 150 still
    // lies between near at 100 and a at 200, hence the result 0.
    EXPECT_EQ(0, scene->ResortActor(b));
    // Taking the front neighbour's depth moves it in front of its equal.
    auto* a = static_cast<TestActor*>(b->pNext);
    // a goes from 200 to 100 and so passes b, now at 150, as well as near.
    a->SetZ(CFixed(100));
    EXPECT_EQ((std::vector<std::string>{"a", "near", "b", "far"}), Order());
}

TEST_F(ActorTest, PositionsAreStoredRelativeToTheSceneOrigin)
{
    // With the origin at (3, 13), the constructor and setters take outer coordinates and vPosition
    // holds the difference: 50 - 3 = 47 and 60 - 13 = 47.
    auto* windowed = new TestScene(&screen, CFixed(3), CFixed(13));
    auto* actor = new TestActor(windowed, "x", At(50, 60), 10, 10);
    EXPECT_EQ(CFixed(47), actor->vPosition.x);
    EXPECT_EQ(CFixed(50), actor->GetX());
    actor->SetX(CFixed(100));
    EXPECT_EQ(CFixed(97), actor->vPosition.x);
    EXPECT_EQ(CFixed(100), actor->GetX());
    // No frame has run since SetX, so the setter itself has to bring the rectangle up to date.
    EXPECT_EQ(97, actor->rcBounds.left) << "rectangles are client pixels";
    EXPECT_EQ(47, actor->rcBounds.top);
    actor->MoveTo(CFixed(10), CFixed(20), CFixed(5));
    EXPECT_EQ(CFixed(7), actor->vPosition.x);
    EXPECT_EQ(CFixed(7), actor->vPosition.y);
    // Depth has no origin: 5 is stored as given.
    EXPECT_EQ(CFixed(5), actor->vPosition.z);
}

TEST_F(ActorTest, VelocityMovesByTheFrameTimeRoundingDown)
{
    auto* actor = new TestActor(scene, "x", At(0, 0));
    actor->SetVelocity(CFixed(100), CFixed::FromRaw(-128), CFixed());
    actor->Go();
    screen.RunFrame(kSixteenth);  // the first frame after creation
    EXPECT_EQ(kSixteenth, actor->updates.back());
    // 100 px/s for 1/16 s is 6.25 px; -0.5 px/s gives -1/32 px, exactly.
    EXPECT_EQ(CFixed::FromRaw(1600), actor->vPosition.x);
    EXPECT_EQ(CFixed::FromRaw(-8), actor->vPosition.y);
    // A product that is not a whole raw step rounds toward minus infinity.
    actor->SetVelocity(CFixed(), CFixed::FromRaw(-1), CFixed());
    // Raw -1 times 16/256 is -1/16 of a raw step. Rounded down it moves the actor from -8 to -9;
    // truncation would leave it at -8.
    screen.RunFrame(kSixteenth);
    EXPECT_EQ(CFixed::FromRaw(-9), actor->vPosition.y);
    actor->Stop();
    // Without Stop, the rounding would take one more raw step in each of these frames and end at
    // -12.
    screen.RunFrames(3, kSixteenth);
    EXPECT_EQ(CFixed::FromRaw(-9), actor->vPosition.y);
}

TEST_F(ActorTest, GoToArrivesSnapsAndStops)
{
    auto* actor = new TestActor(scene, "x", At(0, 0));
    actor->GoTo(CFixed(40), CFixed(20), CFixed(100));
    EXPECT_EQ(CFixed(100), actor->vVelocity.x);
    EXPECT_EQ(CFixed(50), actor->vVelocity.y) << "the speed applies to the larger axis";
    actor->Go();
    int frames = 0;
    // At 6.25 px a frame, six frames reach 37.5 and a seventh would pass 40, so the exact position
    // checked below needs the snap. The limit of 100 turns an actor that does not arrive into a
    // failure, not an endless loop.
    while (!actor->bArrived && frames < 100) {
        screen.RunFrame(kSixteenth);
        ++frames;
    }
    EXPECT_TRUE(actor->bArrived);
    EXPECT_FALSE(actor->bToTarget);
    EXPECT_EQ(CFixed(40), actor->GetX());
    EXPECT_EQ(CFixed(20), actor->GetY());

    // Same row: the vertical velocity is cleared.
    actor->SetVelocity(CFixed(), CFixed(30), CFixed());
    actor->GoTo(CFixed(10), CFixed(20), CFixed(50));
    EXPECT_EQ(CFixed(-50), actor->vVelocity.x);
    EXPECT_EQ(CFixed(), actor->vVelocity.y);

    // Same column: vx is left as it was and the next update stops it.
    actor->SetVelocity(CFixed(7), CFixed(), CFixed());
    // No frame has run since the arrival, so the actor still stands at (40, 20) and this target
    // lies in its column.
    actor->GoTo(CFixed(40), CFixed(80), CFixed(50));
    EXPECT_EQ(CFixed(7), actor->vVelocity.x);
    EXPECT_EQ(CFixed(50), actor->vVelocity.y);
    screen.RunFrame(kSixteenth);
    EXPECT_EQ(CFixed(), actor->vVelocity.x);
}

TEST_F(ActorTest, GoToVelocityInEveryQuadrant)
{
    struct Case {
        int tx, ty;
        // 100 px/s is raw 25600. For (30, 7) the slope is 7 * 256 / 30 = 59, giving 5900 raw,
        // about 23.05 px/s. (-30, 7) gives the same 59, where rounding a negative slope down would
        // give 60. With equal distances, as in (-30, -30), both axes get the full speed.
        int32_t vx, vy;  // raw, for a speed of 100 px/s from (0, 0)
    };
    // The speed goes to the larger axis; the other is speed x slope, the
    // slope a truncated fixed-point quotient (7 / 30 is raw 59, not 59.7).
    const Case cases[] = {
        {-40, 20, -25600, 12800}, {20, 40, 12800, 25600},   {20, -40, 12800, -25600},
        {-30, -30, -25600, -25600}, {30, 7, 25600, 59 * 100}, {-30, 7, -25600, 59 * 100},
    };
    for (const Case& c : cases) {
        auto* actor = new TestActor(scene, "x", At(0, 0));
        actor->GoTo(CFixed(c.tx), CFixed(c.ty), CFixed(100));
        EXPECT_EQ(c.vx, actor->vVelocity.x.GetRaw()) << c.tx << "," << c.ty;
        EXPECT_EQ(c.vy, actor->vVelocity.y.GetRaw()) << c.tx << "," << c.ty;
        EXPECT_TRUE(actor->bToTarget);
        EXPECT_FALSE(actor->bMoving) << "GoTo does not start the motion";
        delete actor;
    }
}

// Visibility per update of 1/16 s, as a string of 'v' and 'h'.
std::string BlinkTrace(vqtest::TestScreen& screen, TestActor* actor, int frames)
{
    std::string trace;
    for (int i = 0; i < frames; ++i) {
        screen.RunFrame(kSixteenth);
        // Sampled after the frame, so the first character is the state once one update has passed.
        trace += actor->bHidden ? 'h' : 'v';
    }
    return trace;
}

TEST_F(ActorTest, BlinkFlipsOncePerUpdateAndEndsInItsStartingState)
{
    auto* actor = new TestActor(scene, "x", At(0, 0));
    screen.RunFrame(kSixteenth);
    // Shown for 0.5 s (8 frames), hidden for 0.25 s (4 frames), three times: 36 frames. The trace
    // opens with seven v, not eight, because the eighth frame completes the show time and already
    // hides the actor.
    actor->Blink(3, CFixed::FromRaw(128), CFixed::FromRaw(64));
    // Hidden at frames 8, 20 and 32 for four frames each; visible and done
    // at frame 36 (2.25 s).
    const std::string want = "vvvvvvvhhhhvvvvvvvvhhhhvvvvvvvvhhhhvvvv";
    EXPECT_EQ(want, BlinkTrace(screen, actor, int(want.size())));
    EXPECT_FALSE(actor->bBlinking);
}

TEST_F(ActorTest, BlinkForeverPausedHiddenAndWithoutShowTime)
{
    auto* forever = new TestActor(scene, "forever", At(0, 0));
    forever->Blink(0, CFixed::FromRaw(16), CFixed::FromRaw(16));
    auto* stopped = new TestActor(scene, "stopped", At(0, 0));
    stopped->Blink(0, CFixed::FromRaw(16), CFixed::FromRaw(16));
    // This frame hides the actor for the first time, which is why the trace below starts with v.
    screen.RunFrame(kSixteenth);
    EXPECT_EQ("vhvhvhvhvh", BlinkTrace(screen, forever, 10));
    EXPECT_TRUE(forever->bBlinking);

    // Hide while blinking: hidden and no longer blinking.
    stopped->Hide();
    EXPECT_TRUE(stopped->bHidden);
    EXPECT_FALSE(stopped->bBlinking);

    // A paused scene freezes blinking (its actors get no time either).
    const bool wasHidden = forever->bHidden;
    scene->Pause(0);
    // An odd number of frames: if blinking went on, five flips would end in the opposite state and
    // be noticed.
    screen.RunFrames(5, kSixteenth);
    EXPECT_EQ(wasHidden, bool(forever->bHidden));
    // Needed for the next case too, since actors of a paused scene get no time.
    scene->Resume();

    // A zero show time: shown once and never hidden again.
    auto* once = new TestActor(scene, "once", At(0, 0));
    // Hidden beforehand, so that the v in the trace must come from the blinking. bBlinking stays
    // set although the state no longer changes.
    once->Hide();
    once->Blink(0, CFixed(), kSixteenth);
    EXPECT_EQ("vvvv", BlinkTrace(screen, once, 4));
    EXPECT_TRUE(once->bBlinking);
}

TEST_F(ActorTest, KillOffScreenUsesTheRectangleBeforeTheStep)
{
    auto* missile = new TestActor(scene, "missile", At(780, 100), 10, 10);
    std::vector<std::string> log;
    // The log belongs to the test, so it can still be read once the actor is gone.
    missile->pLog = &log;
    missile->bKillOffScreen = 1;
    missile->SetVelocityX(CFixed(256));  // 16 px per 1/16 s
    missile->Go();
    screen.RunFrame(kSixteenth);  // 780 -> 796: wholly outside, survives
    // An assertion that ends the test, because the next lines read through the pointer, which
    // would dangle if the actor had been deleted.
    ASSERT_EQ(scene->pFirstActor, missile);
    EXPECT_FALSE(missile->bDead);
    EXPECT_EQ(796, missile->rcBounds.left);
    // The rectangle starts this frame at 796, beyond the view's width of 794. Do not use missile
    // after this call.
    screen.RunFrame(kSixteenth);  // tested outside: killed and deleted
    EXPECT_EQ(nullptr, scene->pFirstActor);
    EXPECT_EQ("delete:missile", log.back());
}

// An actor whose SetVelocity override counts the calls the helpers make.
class CountingActor : public TestActor {
public:
    using TestActor::TestActor;
    void SetVelocity(CFixed vx, CFixed vy, CFixed vz) override
    {
        // Counts, then forwards, so a test can check both the number of calls and the resulting
        // velocity.
        ++nSetVelocity;
        TestActor::SetVelocity(vx, vy, vz);
    }
    void Accelerate(CFixed x, CFixed y, CFixed z) override
    {
        ++nAccelerate;
        TestActor::Accelerate(x, y, z);
    }
    int nSetVelocity = 0;
    int nAccelerate = 0;
};

TEST_F(ActorTest, VelocityHelpersGoThroughTheVirtualOperations)
{
    auto* actor = new CountingActor(scene, "x", At(0, 0));
    actor->SetVelocity(CFixed(1), CFixed(2), CFixed(3));
    actor->SetVelocityX(CFixed(5));
    EXPECT_EQ(CFixed(2), actor->vVelocity.y);
    EXPECT_EQ(CFixed(), actor->vVelocity.z) << "SetVelocityX zeroes the depth velocity";
    actor->SetVelocityZ(CFixed(4));
    EXPECT_EQ(CFixed(5), actor->vVelocity.x);
    actor->SetVelocityY(CFixed(6));
    EXPECT_EQ(CFixed(), actor->vVelocity.z);
    actor->SetVelocityVector(CFixVector(CFixed(1), CFixed(1), CFixed(1)));
    // One direct call and four helpers: a subclass that overrides SetVelocity alone sees them all.
    EXPECT_EQ(5, actor->nSetVelocity);
    actor->AccelerateX(CFixed(1));
    actor->AccelerateY(CFixed(1));
    actor->AccelerateZ(CFixed(1));
    actor->AccelerateVector(CFixVector(CFixed(1), CFixed(1), CFixed(1)));
    EXPECT_EQ(4, actor->nAccelerate);
    // From 1, the axis helper and the vector add 1 each. Unlike SetVelocityX, AccelerateX leaves
    // the depth velocity alone, so z also reaches 3.
    EXPECT_EQ(CFixed(3), actor->vVelocity.x);
    EXPECT_EQ(CFixed(3), actor->vVelocity.z);
}

TEST_F(ActorTest, ResetKeepsBlinkingAndTheDestructorReleasesTheCapture)
{
    auto* actor = new TestActor(scene, "x", At(0, 0));
    actor->GoTo(CFixed(5), CFixed(5), CFixed(10));
    actor->Blink(2, CFixed(1), CFixed(1));
    actor->bOutOfPlay = 1;
    // A reset does not cancel a blink: the flag and the hide countdown survive while the toggles
    // and the show time are cleared.
    scene->ResetActors(0, 0);
    EXPECT_FALSE(actor->bToTarget);
    EXPECT_EQ(0, actor->nBlinkToggles);
    EXPECT_EQ(CFixed(), actor->nShowTime);
    EXPECT_EQ(CFixed(1), actor->nHideCountdown);
    EXPECT_FALSE(actor->bOutOfPlay);
    EXPECT_TRUE(actor->bBlinking);

    // Equal in depth and newer, it stands in front of actor. Deleting actor therefore removes the
    // tail, and both ends of the list must then point here.
    auto* other = new TestActor(scene, "y", At(0, 0));
    CScene::SetCapture(actor);
    EXPECT_EQ(scene, pCaptureScene);
    // Both capture pointers must be cleared here, or pCaptureActor would refer to freed memory.
    delete actor;
    EXPECT_EQ(nullptr, pCaptureActor);
    EXPECT_EQ(nullptr, pCaptureScene);
    EXPECT_EQ(other, scene->pFirstActor);
    EXPECT_EQ(other, scene->pLastActor);
}

TEST_F(ActorTest, EdgeClampsStopAtTheViewWhenLeavingIsNotAllowed)
{
    struct Case {
        const char* what;
        int x, y;
        int vx, vy;
        int wantX, wantY;
    };
    // 10 x 10 actors; the view is 794 x 575; one step of 1/16 s.
    const Case cases[] = {
        {"left edge", 3, 100, -160, 0, 0, 100},
        {"already at the left edge", 0, 100, -160, 0, 0, 100},
        {"right edge", 780, 100, 320, 0, 784, 100},
        {"top edge", 100, 4, 0, -160, 100, 0},
        {"bottom edge", 100, 560, 0, 320, 100, 565},
    };
    for (const Case& c : cases) {
        auto* actor = new TestActor(scene, c.what, At(c.x, c.y));
        // With all four flags off the step is cut at the view. Each moving case would overshoot: 3
        // - 10 = -7 becomes 0, and 780 + 20 = 800 becomes 794 - 10 = 784.
        actor->bMayLeaveLeft = actor->bMayLeaveTop = actor->bMayLeaveRight = actor->bMayLeaveBottom = 0;
        actor->SetVelocity(CFixed(c.vx), CFixed(c.vy), CFixed());
        actor->Go();
        screen.RunFrame(kSixteenth);
        EXPECT_EQ(c.wantX, actor->rcBounds.left) << c.what;
        EXPECT_EQ(c.wantY, actor->rcBounds.top) << c.what;
        delete actor;
    }
}

}  // namespace
