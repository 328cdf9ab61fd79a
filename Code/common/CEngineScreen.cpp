/*
 * Opens the two containers, then makes and loads the first scene; Start uses that scene, so it
 * must follow a successful Open. Tick runs the base step or, in its place, consumes a pending
 * scene end.
 */
#include "common/CEngineScreen.h"

#include <cstring>

#include "common/CAssetFile.h"
#include "common/CFileMM.h"

CEngineScreen::CEngineScreen(const char* defaultDir)
{
    // Strictly less leaves room for the terminating zero: 255 characters fit, 256 do not.
    const bool fits = defaultDir && *defaultDir && std::strlen(defaultDir) < sizeof szDefaultDir;
    std::strcpy(szDefaultDir, fits ? defaultDir : ".");
}

int CEngineScreen::Open()
{
    pAssetMMFile = new CFileMM;
    if (const int result = OpenAssetFile(pAssetMMFile, "vellquorrassets.mm", hWnd, szDefaultDir))
        return result;
    pDataMMFile = new CFileMM;
    if (const int result = OpenAssetFile(pDataMMFile, "vellquorrdata00.mm", hWnd, szDefaultDir))
        return result;
    InitCursor();
    pScene = MakeFirstScene();
    pScene->Load();
    return 0;
}

int CEngineScreen::Start() { return pScene->Start(); }

void CEngineScreen::Tick()
{
    if (!bSceneChangePending) {
        CScreen::Tick();
        return;
    }
    bSceneChangePending = 0;
    pEndScene = nullptr;
    if (nEndCode == SCENE_END_QUIT)
        Shutdown();
}
