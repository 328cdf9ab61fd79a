/*
 * Answers the window's events with nothing, or with 0 where a result is due, so that closing the
 * window is the one event with an effect: it asks the application to quit.
 */
#include "common/CShellWindow.h"

#include "win32/MApplication.h"

// With no frames to run the loop only waits for messages.
CShellWindow::CShellWindow() { bActive = 0; }

int CShellWindow::OnSetCursor() { return 0; }

void CShellWindow::OnClose()
{
    // The global application pointer can be null, and closing then does nothing here.
    if (g_pApplication)
        g_pApplication->Quit(0);
}

void CShellWindow::OnSize(int, int) {}
void CShellWindow::OnMouseMove(int, int) {}
void CShellWindow::OnNcMouseMove(int, int) {}
void CShellWindow::OnLButtonDown(int, int) {}
void CShellWindow::OnLButtonDblClk(int, int) {}
void CShellWindow::OnRButtonDown(int, int) {}
void CShellWindow::OnRButtonDblClk(int, int) {}
void CShellWindow::OnLButtonUp(int, int) {}
void CShellWindow::OnRButtonUp(int, int) {}
int CShellWindow::OnKeyDown(int) { return 0; }
int CShellWindow::OnKeyUp(int) { return 0; }
int CShellWindow::OnSysKeyDown(int) { return 0; }
int CShellWindow::OnSysKeyUp(int) { return 0; }
void CShellWindow::InvalidateAll() {}
void CShellWindow::OnActivate(uintptr_t) {}
void CShellWindow::OnEnterSizeMove() {}
void CShellWindow::OnExitSizeMove() {}
void CShellWindow::Tick() {}
