/*
 * Holds the scene stopped and paused while a derived class builds its controls, then ends it
 * through the screen once it runs and the fade begun by Close is done.
 */
#include "calvost/scenes/ASceneOverlay.h"

#include "common/CScreen.h"

ASceneOverlay::ASceneOverlay(CScreen* screen, SceneKind kind) : CScene(screen, CFixed(), CFixed(), 0, 1, 0, 1)
{
    nKind = kind;
    bPausable = 0;
}

void ASceneOverlay::Update()
{
    CScene::Update();
    if (bRunning && IsFadeOutDone())
        pScreen->EndScene(this, 0, 1);
}

void ASceneOverlay::Close() { FadeOut(1, 0); }

void ASceneOverlay::BeginBuild()
{
    pScreen->StopMusic();
    bRunning = 0;
    Pause(0);
}

void ASceneOverlay::EndBuild()
{
    bRunning = 1;
    Resume();
}
