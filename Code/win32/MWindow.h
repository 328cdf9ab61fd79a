#pragma once
// The main window on the host's windows: registers its class, creates the
// window centred on the screen and routes window messages to the handlers.
#include <cstdint>

#include "host/window.h"
#include "win32/BWindow.h"
#include "win32/MResult.h"

// Flags of MWindow::Create, each adding one window style.
enum MWindowStyle : uint32_t {
    MWS_CAPTION = 0x1,
    MWS_BORDER = 0x2,
    MWS_MAXIMIZEBOX = 0x4,
    MWS_MINIMIZEBOX = 0x8,
    MWS_SYSMENU = 0x10,
    MWS_THICKFRAME = 0x40,
    MWS_VISIBLE = 0x100,
    MWS_MAXIMIZE = 0x200,
    MWS_MINIMIZE = 0x400,
    MWS_POPUP = 0x800,
};

class MWindow : public BWindow {
public:
    MWindow() = default;
    ~MWindow() override;

    // Registers the class "<title> Window Class" and creates the window with
    // a client area of width x height centred on the screen. 0, or
    // MERR_WINDOW_CLASS when the class cannot be registered.
    MResult Create(void* instance, const char* title, int width, int height, uint32_t styleFlags);
    // The window procedure of the class.
    static intptr_t WindowProc(host::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The window styles of a set of MWindowStyle flags.
    static uint32_t StyleFromFlags(uint32_t styleFlags);

    void Show() override;
    void Hide() override;
    void Enable() override;
    void Disable() override;
    void BringToTop() override;
    void Repaint() override;
    void Shutdown() override;
    void GetCursorPos(host::Point* out) override;
    void SetCursorPos(int x, int y) override;
    void SetDeviceCursorPos(int x, int y) override;
    void ShowCursor(int show) override;
    void SetTitle(const char* text) override;
    int IsVisible() override;
    void OnMove(int x, int y) override;

    // Calls the handler of a message; nonzero: handled, the default
    // procedure is skipped.
    virtual int HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

    int bMenu = 0;
    host::WindowClass wcClass;
    void* hInstance = nullptr;

private:
    bool IsWindowed() const;

    char szClassName[96] = {};
};
