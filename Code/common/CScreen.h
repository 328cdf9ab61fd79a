#pragma once
// The engine's main window: holds the current main scene and the open
// containers, carries a pending scene change from the request to the next
// idle step, and runs the frame step from the application's idle step.
// The game derives its screen from it and performs the scene changes.
#include "common/CScene.h"
#include "win32/MWindow.h"

class CFileMM;

class CScreen : public MWindow {
public:
    CScreen() = default;
    // Releases the scene's assets, the containers and the scene.
    ~CScreen() override;

    // Opens the containers, creates and loads the first scene; 0 on success.
    virtual int Open() = 0;
    // Starts the first scene; base 0.
    virtual int Start();
    // The scene's Unload, then deletes the containers and the scene.
    virtual void ReleaseAll();
    // Records a change: the scene (none: the main scene) ends with the code
    // (99 quits); the flag says whether to resume the main scene after it.
    // Nothing else happens until the next idle step. Returns the scene.
    virtual CScene* EndScene(CScene* scene, int code, int flag);
    virtual void EmptyHookA();
    virtual void EmptyHookB();
    // One frame (update, draw and collide, scene logic) unless there is no
    // main scene or a change is pending.
    void Tick() override;
    // Draws, presents and collides without updating; the frame's begin
    // result (0 when there is nothing to draw).
    virtual MResult Render();

    // Deletes the main scene.
    void Shutdown() override;
    // Asks the main scene to end with 99.
    void OnClose() override;
    // Minimised (0 x 0): the top scene pauses; restored: it resumes unless
    // the user paused it.
    void OnSize(int width, int height) override;
    void OnMove(int x, int y) override;
    void InvalidateAll() override;
    // Inactive or minimised: the application timer stops, so no time
    // passes; active: it runs again.
    void OnActivate(uintptr_t state) override;
    void OnEnterSizeMove() override;
    void OnExitSizeMove() override;

    int bLButtonDown = 0;
    int bRButtonDown = 0;
    int bSoundAvailable = 0;
    int bSceneChangePending = 0;
    int bEndFlag = 1;
    int bMusicPaused = 1;
    int bMinimised = 0;
    int nEndCode = 0;
    CFileMM* pAssetMMFile = nullptr;
    CFileMM* pDataMMFile = nullptr;
    CScene* pScene = nullptr;
    CScene* pEndScene = nullptr;
    SceneEventRecord evMouse;
};
