#pragma once
// The base of the full-screen scenes the game opens over itself (help,
// statistics, options): linked on top at origin (0, 0), not pausable by the
// Pause key, and ended by its own fade-out. The screen deletes it once the
// fade has finished and the game carries on.
#include "common/CScene.h"

class ASceneOverlay : public CScene {
public:
    // On top of the scene list; nKind := kind, bPausable := 0.
    ASceneOverlay(CScreen* screen, SceneKind kind);

    // Once running and faded out: asks the screen to end this scene with
    // code 0 and flag 1.
    void Update() override;

protected:
    // Starts the fade-out that ends the scene.
    void Close();
    // Music stopped, not running and paused while the scene builds.
    void BeginBuild();
    // Running again and resumed.
    void EndBuild();
};
