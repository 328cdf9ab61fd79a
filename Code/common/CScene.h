#pragma once
// One layer of the screen: a depth-ordered list of actors (head nearest),
// its collision tester, its clocks, pause state and rectangle. All scenes
// form one list from the bottom (drawn first) to the top (drawn last, gets
// the input). The frame step updates every scene's actors, draws and
// presents, tests collisions, then runs every scene's own logic.
#include <cstdint>

#include "common/CActor.h"
#include "common/CFixed.h"
#include "win32/MResult.h"

class CCollisionMgr;
class CScreen;

enum SceneKind : int {
    SCENE_INTRO = 2,
    SCENE_DIALOG = 3,
    SCENE_OPTIONS = 7,
    SCENE_STATS = 8,
    SCENE_HELP = 9,
    SCENE_GAME = 13,
};

// The mouse events the screen hands to the scenes.
enum SceneEvent : int {
    EV_MOUSEMOVE = 1,
    EV_NCMOUSEMOVE = 2,
    EV_LBUTTONDOWN = 3,
    EV_LBUTTONUP = 4,
    EV_LBUTTONDBLCLK = 5,
    EV_RBUTTONDOWN = 6,
    EV_RBUTTONUP = 7,
    EV_RBUTTONDBLCLK = 8,
};

// A mouse event as the screen hands it on: SceneEvent type 1..8 and the
// pointer in client pixels, signed, so a captured drag left of or above the
// client area stays there.
struct SceneEventRecord {
    int nType = 0;
    int16_t nX = 0;
    int16_t nY = 0;
};

class CScene {
public:
    // Links the scene at the top (onTop) or bottom of the list, takes the
    // screen's client rectangle, releases the mouse capture and restarts the
    // application timer at 0.
    CScene(CScreen* screen, CFixed originX, CFixed originY, int dirtyMode, int onTop, int userValue,
           int collisionOrder);
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    virtual void EmptyHookA();
    // Mouse handlers for events no actor took; base empty.
    virtual void OnLButtonDown(int x, int y);
    virtual void OnLButtonDblClk(int x, int y);
    virtual void OnRButtonDown(int x, int y);
    virtual void OnRButtonDblClk(int x, int y);
    virtual void OnLButtonUp(int x, int y);
    virtual void OnRButtonUp(int x, int y);
    virtual void OnMouseMove(int x, int y);
    virtual void OnNcMouseMove(int x, int y);
    // A dialog scene owned by this one reports its answer (0..3).
    virtual void OnDialogResult(CScene* dialog, int answer);
    // A dialog or overlay scene opened by this one has been deleted.
    virtual void OnChildClosed(CScene* child, int exitCode);
    // The window's move or size loop: no time passes until ResumeTime.
    virtual void SuspendTime();
    virtual void ResumeTime();
    // Key handlers: nonzero means handled.
    virtual int OnSysKeyUp(int key);
    virtual int OnSysKeyDown(int key);
    virtual int OnKeyUp(int key);
    // Pause (19), Escape (27) and the help page keys; 0 for any other key.
    virtual int OnKeyDown(int key);
    virtual void EmptyHookB();
    // Asset loading and start; 0 on success.
    virtual int Load();
    virtual int Start();
    virtual int Unload();
    // The effects volume 0..1 for the scene's sounds.
    virtual void SetSfxVolume(float volume);
    // The scene's own per-frame logic; subclasses call the base first.
    virtual void Update();
    // Draws the whole scene.
    virtual void Draw();
    virtual int ShowOverlay();
    virtual int HelpPageUp();
    virtual int HelpPageDown();
    virtual void HideOverlay();
    virtual void HideHelp();
    // Leaves help when it is shown; 1.
    virtual int OnEscape();
    // Deletes the actors and leaves the scene list.
    virtual ~CScene();
    // True unless the user paused with the Pause key.
    virtual int CanResume();
    virtual void EmptyHookC();
    // No time passes while paused; the flag is for subclasses.
    virtual void Pause(int flag);
    virtual void Resume();
    // Resumes a paused scene, pauses a pausable one.
    virtual void TogglePause(int flag);
    // Whether this scene belongs to the given screen.
    virtual int MatchScreen(const CScreen* screen);

    // Inserts by ascending z, in front of every actor of equal z.
    void InsertActor(CActor* actor);
    void RemoveActor(CActor* actor);
    // After a change of z: re-inserts an actor that is out of order (1).
    int ResortActor(CActor* actor);
    // Deletes every actor, head first.
    void DeleteAllActors();
    // Round reset of every actor, head first.
    void ResetActors(int a, int b);
    // Every scene of this program redraws whole, so nothing is recorded.
    void Invalidate(const ActorRect* rect);
    // Stores the rectangle (client pixels) and the dirty mode (3 keeps it),
    // and the scale against the device's back buffer.
    void SetRect(const ActorRect& rect, int dirtyMode, int invalidate);
    // The scene's rectangle is exactly as large as the device's back buffer.
    int CoversDevice() const;
    // Draws the actors that overlap the clip, back to front; the sprite
    // batch's result (nonzero: nothing drawn).
    int DrawRect(const ActorRect& clip);
    // Frame time of this scene's actors: 0 while frozen, at most
    // MAX_FRAME_TIME, never negative.
    void UpdateActors();

    // The screen fade, made in this scene at (0, 0, 10.0) when none exists
    // yet. FadeIn starts from the last random fade-out colour; FadeOut goes
    // to a random colour or to the given one (0xRRGGBB).
    void FadeIn();
    void FadeOut(int random, uint32_t colour);
    int IsFadingIn();
    int IsFadingOut();
    // 1 when no fade can be made, so that nobody waits for one.
    int IsFadeInDone();
    int IsFadeOutDone();
    // Size in pixels of a text in the font manager's font of that index; 0
    // without such a font.
    int GetTextWidth(const char* text, int font);
    int GetTextHeight(const char* text, int font);

    // Gives the mouse capture to an actor (its scene) or releases it.
    static void SetCapture(CActor* actor);
    // One frame: every scene's actors, draw and collide, every scene's logic.
    static void RunFrame();
    static void UpdateAllActors();
    static void UpdateAll();
    // Begins the device frame (a failure skips drawing, presenting and the
    // collision test), draws bottom to top unless the scene directly above
    // covers the device, presents, then tests collisions bottom to top.
    // The frame's begin result.
    static MResult DrawAll();
    static void InvalidateAll();

    // Input routing. The scene holding the capture, else the top scene,
    // hit-tests the event; 0 without any scene.
    static int DispatchMouse(SceneEventRecord* event);
    // The capture holder's answer, else the first willing actor's under the
    // pointer (front to back, opaque pixels only; moves are never tested),
    // else 1 after the top scene's handler; 0 for a type outside 1..8.
    int HitTestMouse(SceneEventRecord* event);
    // The top scene's handler; button releases only when the top scene saw
    // the press. The held flags are this scene's.
    void RouteLButtonDown(int x, int y);
    void RouteLButtonUp(int x, int y);
    void RouteRButtonDown(int x, int y);
    void RouteRButtonUp(int x, int y);
    void RouteLButtonDblClk(int x, int y);
    void RouteRButtonDblClk(int x, int y);
    void RouteMouseMove(int x, int y);
    void RouteNcMouseMove(int x, int y);
    // Keys go to the top scene (which becomes the key scene); a release
    // only while it is still the key scene, else 1. 1 without any scene.
    static int SendKeyDown(int key);
    static int SendKeyUp(int key);
    static int SendSysKeyDown(int key);
    static int SendSysKeyUp(int key);

    CScene* pBelow = nullptr;
    CScene* pAbove = nullptr;
    int nUserValue;
    CFixed nScaleX = CFixed(1);
    CFixed nScaleY = CFixed(1);
    CFixed nOriginX;
    CFixed nOriginY;
    CActor* pFirstActor = nullptr;  // nearest
    CActor* pLastActor = nullptr;   // farthest
    CCollisionMgr* pCollisionMgr = nullptr;
    CFixed nActorElapsed;
    CFixed nActorLast;
    CFixed nElapsed;
    CFixed nLast;
    CScreen* pScreen;
    ActorRect rcScene{0, 0, 0, 0};
    int nDirtyMode = 0;
    int nKind = 0;
    int bScaled = 0;
    int bPaused = 0;
    int bPausable = 1;
    int bRunning = 0;
    int bHelpShown = 0;
    int bOverlayShown = 0;
    int bTimeSuspended = 0;
    int bLeftHeld = 0;
    int bRightHeld = 0;
    int bFileDialogShown = 0;
    int bUserPaused = 0;
    int bSlidersLive = 1;
    int nOpenDialogs = 0;

protected:
    void InitFields(int onTop);
    // No time passes: paused, suspended, inactive or minimised window.
    int IsFrozen() const;
    // Seconds since *last (0 while frozen), capped; *last := now.
    CFixed Elapsed(CFixed* last) const;
    // Calls the Route function of a mouse event type; 1, or 0 for a type
    // outside 1..8.
    int RouteEvent(int type, int x, int y);
};

// The scene list and the routing state.
extern CScene* pTopScene;
extern CScene* pBottomScene;
extern CActor* pCaptureActor;
extern CScene* pCaptureScene;
extern CScene* pButtonScene;
extern CScene* pKeyScene;
