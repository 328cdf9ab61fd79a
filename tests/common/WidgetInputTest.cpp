// A widget scene driven through the window: injected mouse and key events
// pass the window procedure and the screen's routing, and every widget
// reaches the scene as a key code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CActorButton.h"
#include "common/CActorHotspot.h"
#include "common/CActorSlider.h"
#include "common/CClock.h"
#include "common/CScore.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "common/CStatus.h"
#include "host/host_test.h"
#include "host/window.h"
#include "WidgetFixture.h"

namespace {

using vqtest::At;

constexpr int kPlay = 'P', kHint = 'H', kSpeed = 'S';

class WidgetInputTest : public vqtest::WidgetTest {
protected:
    host::Hwnd Window() { return screen.hWnd; }
    static void Pump()
    {
        host::Msg msg;
        while (host::peek_message(msg, true))
            host::dispatch_message(msg);
    }
    void Press(int x, int y)
    {
        host::test::inject_mouse_button(Window(), 1, true, x, y);
        Pump();
    }
    void Release(int x, int y)
    {
        host::test::inject_mouse_button(Window(), 1, false, x, y);
        Pump();
    }
    void MoveTo(int x, int y)
    {
        host::test::inject_mouse_move(Window(), x, y);
        Pump();
    }
    void Type(int vk)
    {
        host::test::inject_key(Window(), vk, true);
        host::test::inject_key(Window(), vk, false);
        Pump();
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> events;
        events.swap(scene->events);
        return events;
    }
};

std::string Down(int key) { return "down:" + std::to_string(key); }
std::string Up(int key) { return "up:" + std::to_string(key); }

TEST_F(WidgetInputTest, ButtonsHotspotAndSliderReachTheSceneAsKeys)
{
    CSpriteArray images(2);
    images.SetFrame(vqtest::MakeSprite(40, 20, {}, -20, -10), 0);
    images.SetFrame(vqtest::MakeSprite(40, 20, {}, -20, -10), 1);
    images.nCount = 2;
    ButtonTextDesc text;
    ButtonBehaviourDesc momentary;
    momentary.nKind = BUTTON_MOMENTARY;
    momentary.nCommand = kPlay;
    momentary.bClickable = 1;
    auto* play = new CActorButton(text, momentary, scene, At(100, 100, 50), &images, 0);
    new CActorHotspot(scene, {300, 300, 340, 320}, CFixed(60), kHint);
    CSprite* knob = vqtest::MakeSprite(10, 10, {}, -5, -5);
    auto* slider = new CActorSlider(scene, At(500, 50, 50), 500, 600, 500, kSpeed, knob, 0);

    // The button and its keyboard shortcut arrive the same way.
    Press(100, 100);
    EXPECT_EQ(1, play->nState);
    Release(105, 102);
    Type(kPlay);
    EXPECT_EQ((std::vector<std::string>{Down(kPlay), Up(kPlay), Down(kPlay), Up(kPlay)}), Take());

    // Dragged off before the release: the press only, and the button pops up.
    Press(100, 100);
    MoveTo(200, 200);
    Release(200, 200);
    EXPECT_EQ(0, play->nState);
    EXPECT_EQ((std::vector<std::string>{Down(kPlay)}), Take());

    // The hotspot sends its press alone; the release goes on to the scene.
    Press(310, 310);
    Release(310, 310);
    EXPECT_EQ((std::vector<std::string>{Down(kHint)}), Take());

    // The slider hands its code to its scene while dragged, within its track.
    Press(500, 50);
    MoveTo(530, 50);
    MoveTo(650, 50);
    Release(650, 50);
    EXPECT_EQ(600, slider->nPos);
    EXPECT_EQ((std::vector<std::string>{Down(kSpeed), "move", Down(kSpeed), "move"}), Take());
    delete knob;
    delete slider;
}

TEST_F(WidgetInputTest, ACountingScoreAndARunningClockOverFrames)
{
    CStatus panel(nullptr);
    ButtonTextDesc text;
    text.nMaxLength = 11;
    ButtonBehaviourDesc plain;
    panel.pScore = new CScore(scene, &panel, At(700, 100), text, plain, 8);
    panel.pClock = new CClock(scene, &panel, At(700, 130), text, plain, 4, nullptr, 1, 55);
    panel.StartClock();
    panel.AddPoints(100, 1, 25);
    scene->onUpdate = [&panel](vqtest::TestScene& s) { panel.Update(s.nElapsed); };
    std::vector<std::string> scores;
    for (int i = 0; i < 5; ++i) {
        Frames(1, CFixed::FromRaw(16));
        scores.push_back(panel.pScore->pButton->GetText());
    }
    EXPECT_EQ((std::vector<std::string>{"25", "50", "75", "100", "100"}), scores);
    Frames(75, CFixed::FromRaw(16));  // 5 s in all
    EXPECT_STREQ("01:00", panel.pClock->pButton->GetText());
    scene->onUpdate = nullptr;
}

}  // namespace
