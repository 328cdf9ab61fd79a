/*
 * Gives window and application tests a headless host whose main window writes down what reaches
 * it. Win32Host starts the host and publishes a TestApp through g_pApplication, and MakeWindow
 * attaches a RecordingWindow to it. Messages sent to that window end in its overrides, which go
 * through Note into the calls list in order of arrival. The host must be up before the application
 * exists and go down after it is deleted.
 */
#pragma once
// A headless host, an application object as g_pApplication, and a main
// window that records every handler call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/host_test.h"
#include "support/TestEnv.h"
#include "win32/MApplication.h"
#include "win32/MWindow.h"

class RecordingWindow : public MWindow {
public:
    // One entry per handler call, written as name and decimal arguments, for example
    // "OnMove(-3,50)".
    std::vector<std::string> calls;
    int handlerResult = 0;  // the answer of OnSetCursor and the key handlers
    int frames = 0;
    // Optional hook that lets a test act from inside a frame; empty means frames are just counted.
    std::function<void(RecordingWindow&)> onFrame;

    int OnSetCursor() override { return Note("OnSetCursor()"); }
    void OnClose() override { Note("OnClose()"); }
    void OnSize(int w, int h) override { Note("OnSize", w, h); }
    void OnMove(int x, int y) override
    {
        // Recorded first, then passed on to MWindow, which no other handler here does, so the base
        // class's own treatment of a move still takes place.
        Note("OnMove", x, y);
        MWindow::OnMove(x, y);
    }
    void OnMouseMove(int x, int y) override { Note("OnMouseMove", x, y); }
    void OnNcMouseMove(int x, int y) override { Note("OnNcMouseMove", x, y); }
    void OnLButtonDown(int x, int y) override { Note("OnLButtonDown", x, y); }
    void OnLButtonDblClk(int x, int y) override { Note("OnLButtonDblClk", x, y); }
    void OnRButtonDown(int x, int y) override { Note("OnRButtonDown", x, y); }
    void OnRButtonDblClk(int x, int y) override { Note("OnRButtonDblClk", x, y); }
    void OnLButtonUp(int x, int y) override { Note("OnLButtonUp", x, y); }
    void OnRButtonUp(int x, int y) override { Note("OnRButtonUp", x, y); }
    int OnKeyDown(int key) override { return Note("OnKeyDown", key); }
    int OnKeyUp(int key) override { return Note("OnKeyUp", key); }
    int OnSysKeyDown(int key) override { return Note("OnSysKeyDown", key); }
    int OnSysKeyUp(int key) override { return Note("OnSysKeyUp", key); }
    void InvalidateAll() override { Note("InvalidateAll()"); }
    // As the screen does: the loop reads the flag.
    void OnActivate(uintptr_t state) override
    {
        Note("OnActivate", static_cast<int>(state));
        // Only the low word tells active from inactive. A state of 65536 has a low word of 0 and
        // so means inactive.
        bActive = (state & 0xFFFF) != 0;
    }
    void OnEnterSizeMove() override { Note("OnEnterSizeMove()"); }
    void OnExitSizeMove() override { Note("OnExitSizeMove()"); }
    void Tick() override
    {
        // Counted before the hook runs, so the hook sees 1 during the first frame.
        ++frames;
        if (onFrame)
            onFrame(*this);
    }

private:
    // Handlers without a result drop the returned value. Being no template, this overload wins for
    // a single string argument, which is also how the template below ends in it.
    int Note(const std::string& call)
    {
        calls.push_back(call);
        return handlerResult;
    }
    template <typename... Args>
    int Note(const std::string& name, Args... args)
    {
        std::string text = name + "(";
        // Empty for the first argument and a comma from then on, so no comma leads or trails.
        const char* sep = "";
        ((text += sep + std::to_string(args), sep = ","), ...);
        return Note(text + ")");
    }
};

class TestApp : public MApplication {
public:
    TestApp()
    {
        // The product name comes from string resource 1; MakeWindow passes it on as the window
        // name.
        LoadString(1, szProductName, sizeof szProductName);
        wLargeIconId = 101;
        wSmallIconId = 107;
    }
    void Shutdown() override {}
    const char* GetCompanyName() override { return "Orlisca"; }
    COptions* GetOptions() override { return nullptr; }
};

class Win32Host : public testing::Test {
protected:
    void SetUp() override
    {
        // If this fails, the test body is skipped but TearDown still runs; app is then null and
        // deleting it does nothing.
        ASSERT_TRUE(host::init(vqtest::HeadlessConfig()));
        app = new TestApp;
        g_pApplication = app;
    }
    void TearDown() override
    {
        // Deleted while the host is still up and g_pApplication still points to it, so code run by
        // the destructor can use both.
        delete app;
        g_pApplication = nullptr;
        host::shutdown();
    }

    // The main window, windowed at 794 x 575 and owned by the application.
    RecordingWindow& MakeWindow(uint32_t flags = 0x11B)
    {
        auto* window = new RecordingWindow;
        // Attached before Create, so code that runs during creation can already find the window
        // through the application.
        app->pScreen = window;
        window->Create(host::module_instance(), app->GetProductName(), 794, 575, flags);
        return *window;
    }

    TestApp* app = nullptr;
};
