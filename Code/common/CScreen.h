#pragma once
// The engine's main window: turns window messages into scene events and
// key calls, holds the current main scene, the music piece and the open
// containers, loads sounds and music from container chunks, freezes time
// and music while the window is inactive or minimised, and carries a
// pending scene change from the request to the next idle step. The game
// derives its screen from it and performs the scene changes.
#include "common/CFixed.h"
#include "common/CScene.h"
#include "win32/MWindow.h"

class CFileMM;
class MMusicSegment;
class MSound;

// The scene end code that quits the program.
inline constexpr int SCENE_END_QUIT = 99;

class CScreen : public MWindow {
public:
    CScreen() = default;
    // Releases the scene's assets, the containers, the scene and the music.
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
    // The music (effects) option is -1.
    virtual int IsMusicOff();
    virtual int IsSfxOff();
    virtual void EmptyHookA();
    virtual void EmptyHookB();
    // One frame (update, draw and collide, scene logic) unless there is no
    // main scene or a change is pending.
    void Tick() override;
    // Draws, presents and collides without updating; the frame's begin
    // result (0 when there is nothing to draw).
    virtual MResult Render();

    // Deletes the main scene and the music, then asks the application to
    // quit with 0.
    void Shutdown() override;
    // Started full screen: the device cursor instead of the system's (1);
    // windowed: 0, the class cursor.
    int OnSetCursor() override;
    // Asks the main scene to end with 99; the window stays.
    void OnClose() override;
    // Minimised (0 x 0): music and the top scene pause; restored: both
    // resume unless the user paused the scene.
    void OnSize(int width, int height) override;
    void OnMove(int x, int y) override;
    // Mouse messages become scene events 1 to 8 (client pixels, signed).
    void OnMouseMove(int x, int y) override;
    void OnNcMouseMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnRButtonDblClk(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    // The top scene's answer; 1 without a scene.
    int OnKeyDown(int key) override;
    int OnKeyUp(int key) override;
    int OnSysKeyDown(int key) override;
    int OnSysKeyUp(int key) override;
    void InvalidateAll() override;
    // Inactive or minimised: music pauses and the application timer stops,
    // so no time passes; active: the timer runs again and music that this
    // paused resumes unless the user paused the scene.
    void OnActivate(uintptr_t state) override;
    void OnEnterSizeMove() override;
    void OnExitSizeMove() override;

    // Started full screen: the device cursor; then the window's cursor shown.
    void InitCursor();
    // The origin of every new scene: (3, 13) windowed, (0, 0) full screen.
    CFixed GetOriginX() const;
    CFixed GetOriginY() const;

    // Reads the container's next chunk ('wave', else CFileException) into a
    // new sound, reading nothing past the chunk; 0, or 62 when it cannot be
    // made (the chunk is left).
    int LoadSound(MSound** sound, CFileMM* container);
    // Replaces the music with the container's next chunk ('midi', else
    // CFileException); 0, or 62 when it cannot be made.
    int LoadMusic(CFileMM* container);
    // Starts a paused piece (for ever with loop) unless music is off; 0 or 71.
    int PlayMusic(int loop);
    void PauseMusic();
    // Plays a piece that is not playing unless music is off.
    void ResumeMusic();
    // The Pause key: stops playing music, replays paused music unless off.
    void ToggleMusic();
    // Stops the piece; music counts as paused even without one.
    void StopMusic();
    // 0.0 to 1.0.
    void SetMusicVolume(float volume);

    int bLButtonDown = 0;
    int bRButtonDown = 0;
    int bSoundAvailable = 0;
    int bSceneChangePending = 0;
    int bEndFlag = 1;
    int bMusicPaused = 1;
    int bMinimised = 0;
    int nEndCode = 0;
    MMusicSegment* pMusic = nullptr;
    CFileMM* pAssetMMFile = nullptr;
    CFileMM* pDataMMFile = nullptr;
    CScene* pScene = nullptr;
    CScene* pEndScene = nullptr;
    SceneEventRecord evMouse;
    // Deactivation or minimising paused the music; only then do
    // reactivation and restore resume it.
    int bMusicPausedBySwitch = 0;

private:
    void SendMouse(int type, int x, int y);
    // Resumes music that deactivation or minimising paused.
    void ResumeSwitchedMusic();
};
