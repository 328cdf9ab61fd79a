/*
 * Feeds mouse events to slider, gauge and hotspot actors, then compares their fields, the scene's
 * event log and the drawn pixels. The log holds commands and mouse input as strings, so it shows
 * whether a widget or the scene took an event. Gauge cases must run a frame before they sample the
 * back buffer. The last test builds its own engine and scene because it needs a shifted origin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/CActorGauge.h"
#include "common/CActorHotspot.h"
#include "common/CActorSlider.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "host/host_test.h"
#include "host/render.h"
#include "WidgetFixture.h"

namespace {

using vqtest::At;

// The log shows a command as its character code: 'S' is 83, so a notification reads "down:83".
constexpr int kNotify = 'S';
const std::string kNotified = "down:" + std::to_string(kNotify);

class SliderTest : public vqtest::WidgetTest {
protected:
    // A knob of 10 x 10 centred on its position, on a track from 100 to 200
    // at y 50 with its mark at 150.
    SliderTest()
    {
        for (int i = 0; i < 4; ++i)
            knobs.SetFrame(vqtest::MakeSprite(10, 10, {}, -5, -5), i);
        knobs.nCount = 4;
    }
    CActorSlider* Make(int start = 120, int limit = 150, int vertical = 0)
    {
        return new CActorSlider(scene, At(start, 50, 50), 100, 200, start, limit, kNotify, &knobs, vertical);
    }
    // Presses exactly on the knob, sends one move per entry of xs and releases at the last; an
    // empty list presses and releases in place.
    void Drag(CActorSlider* slider, std::vector<int> xs)
    {
        const int x = slider->nPos, y = 50;
        Mouse(EV_LBUTTONDOWN, x, y);
        for (int to : xs)
            Mouse(EV_MOUSEMOVE, to, y);
        Mouse(EV_LBUTTONUP, xs.empty() ? x : xs.back(), y);
    }
    int Notifications() const
    {
        int n = 0;
        for (const std::string& e : scene->events)
            n += e == kNotified;
        return n;
    }

    CSpriteArray knobs{4};
};

// The press is 2 px off the knob's centre, yet the move to 130 puts the knob at 130, so the grab
// offset is not kept. The fraction is (130 - 100) / (200 - 100) = 0.3. The second move changes
// only y, hence one notification for two moves.
TEST_F(SliderTest, PressTakesTheCaptureAndMovesFollowThePointer)
{
    CActorSlider* slider = Make();
    EXPECT_EQ(1, Mouse(EV_LBUTTONDOWN, 122, 50));
    EXPECT_EQ(120, slider->nPos) << "the knob does not jump to the pointer";
    EXPECT_EQ(slider, pCaptureActor);
    Mouse(EV_MOUSEMOVE, 130, 80);
    EXPECT_EQ(130, slider->nPos);
    EXPECT_EQ(CFixed(130), slider->GetX());
    EXPECT_FLOAT_EQ(0.3f, slider->fFraction);
    Mouse(EV_MOUSEMOVE, 130, 90);
    EXPECT_EQ(1, Notifications()) << "notified only when the knob moved";
    EXPECT_EQ(1, Mouse(EV_LBUTTONUP, 130, 50));
    EXPECT_EQ(nullptr, pCaptureActor);
    EXPECT_EQ((std::vector<std::string>{kNotified, "move", "move"}), scene->events);
}

// The limit of 201 lies past the track, so the mark does not interfere. At 84 the pointer is 16 px
// before the start: the capture goes, the knob is clamped to 100, and the later move no longer
// reaches it.
TEST_F(SliderTest, LeavingTheTrackEndsTheDragButStillSetsTheKnob)
{
    CActorSlider* slider = Make(120, 201);
    Mouse(EV_LBUTTONDOWN, 120, 50);
    Mouse(EV_MOUSEMOVE, 215, 50);
    EXPECT_EQ(slider, pCaptureActor) << "15 px past the end still drags";
    EXPECT_EQ(200, slider->nPos);
    Mouse(EV_MOUSEMOVE, 110, 50);
    Mouse(EV_MOUSEMOVE, 84, 50);
    EXPECT_EQ(nullptr, pCaptureActor);
    EXPECT_EQ(100, slider->nPos);
    Mouse(EV_MOUSEMOVE, 150, 50);
    EXPECT_EQ(100, slider->nPos);
}

// While locked, a drag to 170 is refused rather than cut to 150, whereas StepUp by 25 from 140 is
// cut from 165 to the mark. Locking again at 175 leaves the knob there, and StepDown works from
// that position.
TEST_F(SliderTest, LockedKnobStopsShortOfTheMarkAndStepsStopAtIt)
{
    CActorSlider* slider = Make();
    Drag(slider, {140, 170});
    EXPECT_EQ(140, slider->nPos) << "a fast drag past the mark stays where it was";
    EXPECT_TRUE(slider->IsWithinLimit());
    slider->StepUp(25);
    EXPECT_EQ(150, slider->nPos);
    slider->StepUp(25);
    EXPECT_EQ(150, slider->nPos);
    slider->SetUnlocked(1);
    slider->StepUp(25);
    EXPECT_EQ(175, slider->nPos);
    EXPECT_FALSE(slider->IsWithinLimit());
    slider->SetUnlocked(0);
    slider->StepDown(10);
    EXPECT_EQ(165, slider->nPos) << "stepping down beyond the mark is allowed";
    slider->StepDown(100);
    EXPECT_EQ(100, slider->nPos);
    slider->StepDown(0);
    slider->StepUp(0);
    EXPECT_EQ(100, slider->nPos);
}

TEST_F(SliderTest, DeadSlidersTakePressAndReleaseOnly)
{
    CActorSlider* slider = Make();
    // This switch stops movement and notification but not the capture, so press and release stay
    // paired.
    scene->bSlidersLive = 0;
    EXPECT_EQ(1, Mouse(EV_LBUTTONDOWN, 120, 50));
    EXPECT_EQ(slider, pCaptureActor);
    EXPECT_EQ(0, Mouse(EV_MOUSEMOVE, 140, 50));
    EXPECT_EQ(120, slider->nPos);
    EXPECT_EQ(1, Mouse(EV_LBUTTONUP, 140, 50));
    EXPECT_TRUE(scene->events.empty());
}

TEST_F(SliderTest, KnobImageByLimitAndLock)
{
    CActorSlider* slider = Make();
    struct Case {
        int unlocked, pos, frame;
    } cases[] = {{0, 140, 0}, {1, 140, 2}, {1, 170, 3}, {0, 170, 1}};
    for (const Case& c : cases) {
        slider->SetUnlocked(c.unlocked);
        // The lock is opened through the field so that SetPosition can reach 170; the SetUnlocked
        // after it restores the case's lock state and picks the image.
        slider->bUnlocked = 1;
        slider->SetPosition(c.pos);
        slider->SetUnlocked(c.unlocked);
        EXPECT_EQ(knobs.GetFrame(c.frame), slider->GetSprite()) << c.unlocked << " at " << c.pos;
    }
    // The knob still stands at 170 from the last case, so unlocking asks for the frame just
    // released.
    knobs.ReleaseFrame(3);
    slider->SetUnlocked(1);
    EXPECT_EQ(nullptr, slider->GetSprite()) << "a missing frame shows none";
}

TEST_F(SliderTest, FractionOfTracks)
{
    // A vertical track is measured from its larger coordinate: (200 - 175) / 100 = 0.25, and
    // StepUp lowers nPos.
    CActorSlider* vertical = Make(175, 100, 1);
    EXPECT_FLOAT_EQ(0.25f, vertical->GetFraction()) << "grows upward";
    vertical->StepUp(25);
    EXPECT_EQ(150, vertical->nPos);
    // This constructor is given no limit, and nLimit comes out one past the track's end. Equal
    // ends give 0 instead of a division by zero.
    auto* flat = new CActorSlider(scene, At(100, 50, 50), 100, 100, 100, kNotify, knobs.GetFrame(0), 0);
    EXPECT_EQ(0.0f, flat->GetFraction()) << "a track of no length";
    EXPECT_EQ(101, flat->nLimit);
}

class GaugeTest : public vqtest::WidgetTest {
protected:
    // 10 x 4 images: empty red, full green.
    CSprite* empty = vqtest::MakeSprite(10, 4, std::vector<uint32_t>(40, 0xFF0000FFu));
    CSprite* full = vqtest::MakeSprite(10, 4, std::vector<uint32_t>(40, 0x00FF00FFu));
    ~GaugeTest() override
    {
        delete empty;
        delete full;
    }
    CActorGauge* Make(int vertical, float fraction)
    {
        auto* gauge = new CActorGauge(scene, At(20, 20, 50), vertical, fraction);
        gauge->SetImages(empty, full);
        return gauge;
    }
    std::string Row(int y, int from, int to)
    {
        // MakeSprite takes RGBA while the back buffer reads as ARGB, so the full image's
        // 0x00FF00FF is looked for as 0xFF00FF00.
        const host::test::FrameView frame = host::test::back_buffer();
        std::string row;
        for (int x = from; x < to; ++x)
            row += frame.at(x, y) == 0xFF00FF00u ? 'F' : frame.at(x, y) == 0xFFFF0000u ? 'E' : '.';
        return row;
    }
};

// NaN compares false with everything, so it needs its own case beside the two ends.
TEST_F(GaugeTest, SetFractionClamps)
{
    CActorGauge* gauge = Make(0, 0.5f);
    struct Case {
        float in, out;
    } cases[] = {{-0.5f, 0.0f}, {1.5f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {0.25f, 0.25f}};
    for (const Case& c : cases) {
        gauge->SetFraction(c.in);
        EXPECT_EQ(c.out, gauge->GetFraction()) << c.in;
    }
    EXPECT_EQ(20, gauge->rcBounds.left);
    EXPECT_EQ(30, gauge->rcBounds.right);
}

// The split rounds down: 0.37 of 10 columns is 3.7 and shows three full ones. The vertical gauge
// covers rows 20 to 23, so at one half row 21 is still empty and row 22 is full.
TEST_F(GaugeTest, FullPartGrowsFromTheLeftOrFromTheBottom)
{
    CActorGauge* gauge = Make(0, 0.0f);
    struct Case {
        float fraction;
        const char* row;
    } cases[] = {{0.0f, "EEEEEEEEEE"}, {0.5f, "FFFFFEEEEE"}, {0.37f, "FFFEEEEEEE"}, {1.0f, "FFFFFFFFFF"}};
    for (const Case& c : cases) {
        gauge->SetFraction(c.fraction);
        Frames(1);
        EXPECT_EQ(c.row, Row(21, 20, 30)) << c.fraction;
    }
    gauge->Kill();
    Make(1, 0.5f);
    Frames(1);
    EXPECT_EQ("EEEEEEEEEE", Row(21, 20, 30));
    EXPECT_EQ("FFFFFFFFFF", Row(22, 20, 30));
}

class HotspotTest : public vqtest::WidgetTest {};

TEST_F(HotspotTest, PressSendsTheCommandAndTheReleaseFallsThrough)
{
    auto* hotspot = new CActorHotspot(scene, {40, 40, 60, 50}, CFixed(9), 'H');
    CFixed x, y;
    hotspot->GetCenter(&x, &y);
    EXPECT_EQ(CFixed(50), x);
    EXPECT_EQ(CFixed(45), y);
    Click(10, 10);  // the scene took a press, so releases reach it
    scene->events.clear();
    Click(45, 45);
    EXPECT_EQ((std::vector<std::string>{"down:72", "lup"}), scene->events);
    scene->events.clear();
    // Once disabled, the hotspot lets the press through as well, so the scene logs "ldown" instead
    // of 72, the code of 'H'.
    hotspot->bEnabled = 0;
    Click(45, 45);
    EXPECT_EQ((std::vector<std::string>{"ldown", "lup"}), scene->events);
}

// The origin (3, 13) is subtracted from the rectangle only: left becomes 40 - 3 = 37, while GetX
// keeps the scene's centre, (40 + 60) / 2 = 50.
TEST(HotspotOrigin, RectangleIsMovedIntoClientPixels)
{
    vqtest::HeadlessEngine engine;
    vqtest::LoggingScene scene(&engine.Screen(), CFixed(3), CFixed(13));
    CActorHotspot hotspot(&scene, {40, 40, 60, 50}, CFixed(9), 'H');
    EXPECT_EQ(37, hotspot.rcBounds.left);
    EXPECT_EQ(27, hotspot.rcBounds.top);
    EXPECT_EQ(57, hotspot.rcBounds.right);
    EXPECT_EQ(37, hotspot.rcBounds.bottom);
    EXPECT_EQ(CFixed(50), hotspot.GetX());
}

}  // namespace
