#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CActorAnim.h"
#include "common/CScene.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "host/host_test.h"
#include "host/render.h"
#include "support/engine/EngineHarness.h"

namespace {

const CFixed kSixteenth = CFixed::FromRaw(16);
const CFixVector kAt(CFixed(100), CFixed(100), CFixed(100));

// A strip of textureless frames; frame i is i + 1 pixels wide.
CSpriteArray* NumberedStrip(int count)
{
    auto* strip = new CSpriteArray(count);
    for (int i = 0; i < count; ++i) {
        auto* frame = new CSprite;
        frame->nWidth = i + 1;
        frame->nHeight = 1;
        strip->SetFrame(frame, i);
    }
    strip->nCount = count;
    return strip;
}

int ShownIndex(const CActorAnim* anim) { return anim->pFrame ? anim->pFrame->nWidth - 1 : -1; }

class AnimTest : public testing::Test {
protected:
    vqtest::HeadlessEngine engine;
    vqtest::TestScreen& screen = engine.Screen();
    vqtest::TestScene* scene = new vqtest::TestScene(&screen);
    CAnimParams everyUpdate{0, MIRROR_NONE, 0.0f};  // frame time 0: a step each update

    AnimTest() { screen.pScene = scene; }

    std::string Play(CActorAnim* anim, int updates)
    {
        std::string shown;
        for (int i = 0; i < updates; ++i) {
            screen.RunFrame(kSixteenth);
            shown += char('0' + ShownIndex(anim));
        }
        return shown;
    }
};

TEST_F(AnimTest, SequencesFrameByFrame)
{
    struct Case {
        const char* what;
        int frames;
        int pingPong, hold, stopFrame;
        const char* shown;
    };
    const Case cases[] = {
        {"loop", 4, 0, 0, -1, "0123012"},
        {"ping-pong", 4, 1, 0, -1, "0123210123"},
        {"ping-pong held", 4, 1, 1, -1, "012321000"},
        {"ping-pong of one frame", 1, 1, 0, -1, "0000"},
        {"hold", 4, 0, 1, -1, "012333"},
        {"stop frame", 4, 0, 0, 2, "01222"},
    };
    for (const Case& c : cases) {
        CSpriteArray* strip = NumberedStrip(c.frames);
        auto* anim = new CActorAnim(scene, kAt, strip, &everyUpdate, 0, c.hold);
        anim->bPingPong = c.pingPong;
        anim->SetStopFrame(c.stopFrame);
        EXPECT_EQ(c.shown, Play(anim, int(std::string(c.shown).size()))) << c.what;
        delete anim;
        delete strip;
    }
}

TEST_F(AnimTest, FinishedHoldRestartsFromTheStart)
{
    CSpriteArray* strip = NumberedStrip(3);
    auto* anim = new CActorAnim(scene, kAt, strip, &everyUpdate, 0, 1);
    EXPECT_EQ("0122", Play(anim, 4));
    EXPECT_TRUE(anim->bFinished);
    anim->bFinished = 0;
    EXPECT_EQ("012", Play(anim, 3)) << "the next step wraps to 0";
    delete anim;
    delete strip;
}

TEST_F(AnimTest, OneShotDiesAfterItsLastFrameInTheSameFrame)
{
    CSpriteArray* strip = NumberedStrip(3);
    const CAnimParams tenPerSecond{0, MIRROR_NONE, 10.0f};
    auto* anim = new CActorAnim(scene, kAt, strip, &tenPerSecond, 1, 0);
    EXPECT_EQ(CFixed::FromRaw(25), anim->nFrameTime);
    int updates = 0;
    while (scene->pFirstActor && updates < 20) {
        screen.RunFrame(MAX_FRAME_TIME);
        ++updates;
    }
    EXPECT_EQ(nullptr, scene->pFirstActor) << "killed and deleted";
    EXPECT_EQ(4, updates) << "three frames shown, then off the end";
    delete strip;
}

TEST_F(AnimTest, FrameTimesFromRates)
{
    struct Case {
        float fps;
        int32_t raw;
    };
    CSpriteArray* strip = NumberedStrip(2);
    auto* anim = new CActorAnim(scene, kAt, strip, nullptr, 0, 0);
    EXPECT_EQ(CFixed(1), anim->nFrameTime) << "default parameters: one frame per second";
    for (const Case& c : {Case{10, 25}, Case{4, 64}, Case{1, 256}, Case{3, 85}, Case{2.3f, 111}, Case{0, 0}}) {
        const CAnimParams params{0, MIRROR_NONE, c.fps};
        anim->SetAnimation(strip, &params, 0, 0);
        EXPECT_EQ(CFixed::FromRaw(c.raw), anim->nFrameTime) << c.fps << " fps";
        EXPECT_EQ(anim->nFrameTime, anim->nFrameCountdown);
    }
    anim->SetFrameRate(CFixed(4));
    EXPECT_EQ(CFixed::FromRaw(64), anim->nFrameTime);
    anim->SetFrameRate(CFixed());
    EXPECT_EQ(CFixed(), anim->nFrameTime);
    anim->SetStopFrame(65535);
    EXPECT_FALSE(anim->bStopFrameActive) << "65535 is -1 as 16 bits";

    // Speed-linked: base rate plus a rate per px/s of horizontal speed.
    anim->bSpeedLinked = 1;
    anim->nBaseRate = CFixed(4);
    anim->nRatePerSpeed = FIX_HALF;
    anim->Go();
    anim->SetVelocity(CFixed(-8), CFixed(100), CFixed());
    EXPECT_EQ(CFixed::FromRaw(32), anim->nFrameTime) << "8 frames per second";
    anim->Stop();
    EXPECT_EQ(CFixed::FromRaw(64), anim->nFrameTime);
    delete anim;
    delete strip;
}

TEST_F(AnimTest, AtMostOneStepPerUpdateAndContinuingKeepsThePhase)
{
    CSpriteArray* strip = NumberedStrip(8);
    const CAnimParams fast{0, MIRROR_NONE, 100.0f};  // 2/256 s per frame
    auto* anim = new CActorAnim(scene, kAt, strip, &fast, 0, 0);
    EXPECT_EQ("0123", Play(anim, 4));
    EXPECT_GE(anim->nFrameCountdown, CFixed());

    const int16_t shown = anim->nFramesShown;
    const CFixed countdown = anim->nFrameCountdown;
    const CAnimParams second{2, MIRROR_NONE, 100.0f};
    anim->SetAnimation(strip, &second, 0, 1);
    EXPECT_EQ(5, anim->nCurrentFrame) << "new first frame plus the old current frame";
    EXPECT_EQ(shown, anim->nFramesShown);
    EXPECT_EQ(countdown, anim->nFrameCountdown);
    EXPECT_EQ("56", Play(anim, 2)) << "the first step shows the current frame";
    delete anim;
    delete strip;
}

TEST_F(AnimTest, AMissingOrEmptyStripShowsNothing)
{
    auto* none = new CActorAnim(scene, kAt, nullptr, &everyUpdate, 0, 0);
    CSpriteArray empty(0);
    auto* hollow = new CActorAnim(scene, kAt, &empty, &everyUpdate, 0, 1);
    none->bPingPong = 1;
    screen.RunFrames(5, kSixteenth);
    EXPECT_EQ(nullptr, none->pFrame);
    EXPECT_EQ(nullptr, hollow->pFrame);
    auto* oneShot = new CActorAnim(scene, kAt, nullptr, &everyUpdate, 1, 0);
    screen.RunFrame(kSixteenth);
    EXPECT_NE(scene->pFirstActor, oneShot);
    EXPECT_EQ(hollow, scene->pFirstActor);
    delete hollow;
}

TEST_F(AnimTest, AMirroredAnimationDrawsMirrored)
{
    auto red = uint32_t(0xFF0000FF), green = uint32_t(0x00FF00FF);
    CSpriteArray strip(2);
    strip.SetFrame(vqtest::MakeSprite(2, 1, {red, green}), 0);
    strip.SetFrame(vqtest::MakeSprite(2, 1, {green, red}), 1);
    strip.nCount = 2;
    const CAnimParams mirrored{1, MIRROR_X, 0.0f};
    auto* anim = new CActorAnim(scene, CFixVector(CFixed(20), CFixed(20), CFixed(100)), &strip, &mirrored, 0, 1);
    screen.RunFrame(kSixteenth);
    EXPECT_EQ(1, anim->nCurrentFrame);
    EXPECT_EQ(18, anim->rcBounds.left);
    const host::test::FrameView frame = host::test::back_buffer();
    EXPECT_EQ(0xFFFF0000u, frame.at(18, 20)) << "frame 1 (green, red) reversed";
    EXPECT_EQ(0xFF00FF00u, frame.at(19, 20));
    delete anim;
}

}  // namespace
