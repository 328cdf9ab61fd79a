#pragma once
// The platform's window interface: show, hide, title and cursor
// operations, and one handler per routed window message. Mouse handlers
// get signed 16-bit client pixels; key handlers get virtual-key codes and
// answer nonzero when they handled the key.
#include <cstdint>

#include "host/window.h"

class BWindow {
public:
    BWindow() = default;
    BWindow(const BWindow&) = delete;
    BWindow& operator=(const BWindow&) = delete;
    virtual ~BWindow() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    virtual void BringToTop() = 0;
    virtual void Repaint() = 0;
    // Ends the program's use of the window (the screen posts the quit).
    virtual void Shutdown() = 0;
    // The pointer in client pixels when windowed, screen pixels otherwise.
    virtual void GetCursorPos(host::Point* out) = 0;
    virtual void SetCursorPos(int x, int y) = 0;
    // Moves the device cursor to the client point.
    virtual void SetDeviceCursorPos(int x, int y) = 0;
    virtual void ShowCursor(int show) = 0;
    virtual void SetTitle(const char* text) = 0;
    virtual int IsVisible() = 0;

    // Nonzero: the cursor was set, the default procedure is skipped.
    virtual int OnSetCursor() = 0;
    virtual void OnClose() = 0;
    // 0 x 0 when minimised.
    virtual void OnSize(int width, int height) = 0;
    // The client area's new screen position.
    virtual void OnMove(int x, int y) = 0;
    virtual void OnMouseMove(int x, int y) = 0;
    virtual void OnNcMouseMove(int x, int y) = 0;
    virtual void OnLButtonDown(int x, int y) = 0;
    virtual void OnLButtonDblClk(int x, int y) = 0;
    virtual void OnRButtonDown(int x, int y) = 0;
    virtual void OnRButtonDblClk(int x, int y) = 0;
    virtual void OnLButtonUp(int x, int y) = 0;
    virtual void OnRButtonUp(int x, int y) = 0;
    virtual int OnKeyDown(int key) = 0;
    virtual int OnKeyUp(int key) = 0;
    virtual int OnSysKeyDown(int key) = 0;
    virtual int OnSysKeyUp(int key) = 0;
    virtual void InvalidateAll() = 0;
    // state: WA_* in the low word, nonzero high word when minimised.
    virtual void OnActivate(uintptr_t state) = 0;
    virtual void OnEnterSizeMove() = 0;
    virtual void OnExitSizeMove() = 0;
    // The frame operation that the application's idle step runs.
    virtual void Tick() = 0;

    uint32_t dwStyle = 0;
    host::Hwnd hWnd = 0;
    int bActive = 1;  // read by the message loop
    int bCursorShown = 1;
    int nClientX = 0;
    int nClientY = 0;
    int nClientWidth = 0;
    int nClientHeight = 0;
    int nWindowX = 0;
    int nWindowY = 0;
    int nWindowWidth = 0;
    int nWindowHeight = 0;
};
