#pragma once
// The engine's stand-in main window until the game's screen exists: it
// runs no frames and ends the program when it is closed.
#include "win32/MWindow.h"

class CShellWindow : public MWindow {
public:
    CShellWindow();

    int OnSetCursor() override;
    // Asks the application to quit with 0.
    void OnClose() override;
    void OnSize(int width, int height) override;
    void OnMouseMove(int x, int y) override;
    void OnNcMouseMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnRButtonDblClk(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    int OnKeyDown(int key) override;
    int OnKeyUp(int key) override;
    int OnSysKeyDown(int key) override;
    int OnSysKeyUp(int key) override;
    void InvalidateAll() override;
    void OnActivate(uintptr_t state) override;
    void OnEnterSizeMove() override;
    void OnExitSizeMove() override;
    void Tick() override;
};
