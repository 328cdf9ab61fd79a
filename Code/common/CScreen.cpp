#include "common/CScreen.h"

#include "common/CFileMM.h"
#include "win32/AppTimer.h"
#include "win32/MApplication.h"

CScreen::~CScreen() { CScreen::ReleaseAll(); }

int CScreen::Start() { return 0; }

void CScreen::ReleaseAll()
{
    if (pScene)
        pScene->Unload();
    delete pAssetMMFile;
    delete pDataMMFile;
    delete pScene;
    pAssetMMFile = pDataMMFile = nullptr;
    pScene = nullptr;
}

CScene* CScreen::EndScene(CScene* scene, int code, int flag)
{
    nEndCode = code;
    bSceneChangePending = 1;
    bEndFlag = flag;
    pEndScene = scene ? scene : pScene;
    return pEndScene;
}

void CScreen::EmptyHookA() {}
void CScreen::EmptyHookB() {}

void CScreen::Tick()
{
    if (!pScene || bSceneChangePending)
        return;
    CScene::RunFrame();
}

MResult CScreen::Render()
{
    if (!pScene || bSceneChangePending || !pBottomScene)
        return MRES_OK;
    return CScene::DrawAll();
}

void CScreen::Shutdown()
{
    delete pScene;
    pScene = nullptr;
    if (g_pApplication)
        g_pApplication->Quit(0);
}

void CScreen::OnClose() { EndScene(pScene, 99, 1); }

void CScreen::OnSize(int width, int height)
{
    if (width == 0 && height == 0) {
        if (pTopScene)
            pTopScene->Pause(0);
        bMinimised = 1;
        return;
    }
    if (pTopScene && pTopScene->CanResume())
        pTopScene->Resume();
    bMinimised = 0;
}

void CScreen::OnMove(int x, int y)
{
    Render();
    MWindow::OnMove(x, y);
}

void CScreen::InvalidateAll() { CScene::InvalidateAll(); }

void CScreen::OnActivate(uintptr_t state)
{
    bActive = (state & 0xFFFF) != 0;
    const bool minimised = (state >> 16 & 0xFFFF) != 0 || bMinimised;
    if (!bActive || minimised) {
        AppTimer(TIMERCMD_STOP);
        return;
    }
    AppTimer(TIMERCMD_START);
    if (pTopScene)
        pTopScene->Invalidate(nullptr);
}

void CScreen::OnEnterSizeMove()
{
    if (pTopScene)
        pTopScene->SuspendTime();
    Render();
}

void CScreen::OnExitSizeMove()
{
    if (pTopScene)
        pTopScene->ResumeTime();
}
