#pragma once
// Widgets on the headless engine: a scene that logs what reaches its key
// and mouse handlers, font 0 with the stub glyphs' known boxes, mouse
// events handed to the scene routing, and frames on the manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CScene.h"
#include "host/glyphs.h"
#include "host/host_test.h"
#include "support/engine/EngineHarness.h"
#include "win32/MDevice.h"
#include "win32/MFontManager.h"

namespace vqtest {

// Logs "down:k", "up:k", "ldown", "lup", "move" in arrival order.
class LoggingScene : public TestScene {
public:
    using TestScene::TestScene;
    int OnKeyDown(int key) override
    {
        events.push_back("down:" + std::to_string(key));
        return CScene::OnKeyDown(key);
    }
    int OnKeyUp(int key) override
    {
        events.push_back("up:" + std::to_string(key));
        return CScene::OnKeyUp(key);
    }
    void OnLButtonDown(int, int) override { events.push_back("ldown"); }
    void OnLButtonUp(int, int) override { events.push_back("lup"); }
    void OnMouseMove(int, int) override { events.push_back("move"); }

    std::vector<std::string> events;
};

// Font 0 is "Arial" at 12 points (16 px em) drawn from the stub glyphs:
// character c is 8 + (c & 3) px wide, every row 20 px high.
class StubFont {
public:
    StubFont()
    {
        host::test::stub_glyphs(true);
        // A manager that an earlier measurement made without a device
        // would have fonts without glyphs.
        delete MFontManager::GetInstance();
        pFonts = MFontManager::CreateInstance(MDevice::GetInstance()->GetDevice());
        pFonts->AddFont("Arial", 12, 0);
    }
    ~StubFont()
    {
        delete pFonts;
        host::test::stub_glyphs(false);
    }
    StubFont(const StubFont&) = delete;
    StubFont& operator=(const StubFont&) = delete;

    MFont* Font() { return pFonts->rgpFont[0]; }
    MTextSize Extent(const char* text)
    {
        MTextSize size{0, 0};
        Font()->GetTextExtent(text, &size);
        return size;
    }

private:
    MFontManager* pFonts;
};

class WidgetTest : public testing::Test {
protected:
    HeadlessEngine engine{800, 600};
    TestScreen& screen = engine.Screen();
    StubFont font;
    LoggingScene* scene = MakeScene();

    LoggingScene* MakeScene()
    {
        auto* made = new LoggingScene(&screen);
        screen.pScene = made;
        return made;
    }
    static int Mouse(int type, int x, int y)
    {
        SceneEventRecord event;
        event.nType = type;
        event.nX = int16_t(x);
        event.nY = int16_t(y);
        return CScene::DispatchMouse(&event);
    }
    static void Click(int x, int y)
    {
        Mouse(EV_LBUTTONDOWN, x, y);
        Mouse(EV_LBUTTONUP, x, y);
    }
    void Frames(int n, CFixed dt = CFixed::FromRaw(4)) { screen.RunFrames(n, dt); }
};

}  // namespace vqtest
