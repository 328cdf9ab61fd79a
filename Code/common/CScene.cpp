/*
 * Runs a stack of scenes, each with its own actors, clocks and collision manager. RunFrame updates
 * the actors from the bottom scene up, draws the scenes in the same order, runs the collision
 * tests and then calls the scenes' Update. Input takes the other way: it goes to the capture
 * holder or the top scene, which offers clicks to its actors, nearest first, before its own
 * handlers. The stack, the capture and the scenes that saw the last press and key are globals
 * shared by all scenes, so the constructor and destructor must keep them consistent.
 */
#include "common/CScene.h"

#include <algorithm>

#include "common/CActorFade.h"
#include "common/CCollisionMgr.h"
#include "common/CScreen.h"
#include "common/CSprite.h"
#include "win32/AppTimer.h"
#include "win32/MDevice.h"
#include "win32/MFontManager.h"

// The scenes form one list, linked by pAbove and pBelow. Both ends are null when it is empty and
// are the same scene when it holds one.
CScene* pTopScene = nullptr;
CScene* pBottomScene = nullptr;
CActor* pCaptureActor = nullptr;
CScene* pCaptureScene = nullptr;
// The scenes that got the last button press and the last key press. A release is delivered only
// while that scene is still on top.
CScene* pButtonScene = nullptr;
CScene* pKeyScene = nullptr;

namespace {
// Application time in CFixed seconds, truncated.
CFixed Now() { return CFixed(AppTimer(TIMERCMD_APPTIME)); }

ActorRect DeviceRect()
{
    MDevice* device = MDevice::GetInstance();
    return {0, 0, device->GetBackBufferWidth(), device->GetBackBufferHeight()};
}

// Device width x 256 / width, 256 for a width of 0.
CFixed Scale(int deviceSize, int size)
{
    if (size == 0)
        return CFixed(1);
    // A device width of 800 over a scene width of 640 gives raw 320, which is 1.25. The product is
    // formed on 64 bits so that it cannot overflow.
    return CFixed::FromRaw(int32_t(int64_t(deviceSize) * 256 / size));
}
}  // namespace

CScene::CScene(CScreen* screen, CFixed originX, CFixed originY, int dirtyMode, int onTop, int userValue,
               int collisionOrder)
    : nUserValue(userValue), nOriginX(originX), nOriginY(originY), pScreen(screen)
{
    SetRect({0, 0, screen->nClientWidth, screen->nClientHeight}, dirtyMode, 1);
    pCollisionMgr = new CCollisionMgr(this, collisionOrder);
    InitFields(onTop);
}

void CScene::InitFields(int onTop)
{
    bPausable = 1;
    bSlidersLive = 1;
    bPaused = bRunning = bHelpShown = bOverlayShown = bTimeSuspended = 0;
    bLeftHeld = bRightHeld = bFileDialogShown = bUserPaused = 0;
    nOpenDialogs = 0;
    nActorElapsed = nActorLast = nElapsed = nLast = CFixed();
    // A scene joins the stack at the top or at the bottom. The first scene becomes both ends,
    // whichever side was asked for.
    if (onTop) {
        pBelow = pTopScene;
        if (pTopScene)
            pTopScene->pAbove = this;
        pTopScene = this;
        if (!pBottomScene)
            pBottomScene = this;
    } else {
        pAbove = pBottomScene;
        if (pBottomScene)
            pBottomScene->pBelow = this;
        pBottomScene = this;
        if (!pTopScene)
            pTopScene = this;
    }
    pFirstActor = pLastActor = nullptr;
    // A new scene ends any capture, including one held by an actor of another scene.
    SetCapture(nullptr);
    // The application clock restarts to match the zero times set above. Other scenes still hold
    // times of the old clock, which Elapsed has to cope with.
    AppTimer(TIMERCMD_RESET);
    AppTimer(TIMERCMD_START);
}

CScene::~CScene()
{
    // The actors go first, while the scene is still linked and its collision manager still exists.
    DeleteAllActors();
    // A later scene may be made at this address: it must not inherit the
    // press, key or capture this one saw.
    if (pCaptureScene == this)
        SetCapture(nullptr);
    if (pButtonScene == this)
        pButtonScene = nullptr;
    if (pKeyScene == this)
        pKeyScene = nullptr;
    // Closes the gap in the stack; where there is no neighbour, the end pointer moves instead.
    if (pBelow)
        pBelow->pAbove = pAbove;
    else
        pBottomScene = pAbove;
    if (pAbove)
        pAbove->pBelow = pBelow;
    else
        pTopScene = pBelow;
    if (pBelow)
        pBelow->Invalidate(nullptr);
    delete pCollisionMgr;
}

void CScene::EmptyHookA() {}
void CScene::OnLButtonDown(int, int) {}
void CScene::OnLButtonDblClk(int, int) {}
void CScene::OnRButtonDown(int, int) {}
void CScene::OnRButtonDblClk(int, int) {}
void CScene::OnLButtonUp(int, int) {}
void CScene::OnRButtonUp(int, int) {}
void CScene::OnMouseMove(int, int) {}
void CScene::OnNcMouseMove(int, int) {}
void CScene::OnDialogResult(CScene*, int) {}
void CScene::OnChildClosed(CScene*, int) {}
void CScene::SuspendTime() { bTimeSuspended = 1; }

void CScene::ResumeTime()
{
    // Both clocks jump to the present, so the suspended time is not counted as elapsed.
    nActorLast = nLast = Now();
    bTimeSuspended = 0;
}

int CScene::OnSysKeyUp(int) { return 0; }
int CScene::OnSysKeyDown(int) { return 0; }
int CScene::OnKeyUp(int) { return 1; }

int CScene::OnKeyDown(int key)
{
    switch (key) {
    case 19:  // Pause
        if (bPausable) {
            // The flag follows the outcome, so a scene paused for another
            // reason and resumed by the key is not marked as paused by the user.
            TogglePause(1);
            bUserPaused = bPaused;
            pScreen->ToggleMusic();
        }
        return 1;
    case 27:  // Escape
        return OnEscape();
    case 33:   // Page Up
    case 105:  // keypad 9
        if (bHelpShown)
            HelpPageUp();
        return 1;
    case 34:  // Page Down
    case 99:  // keypad 3
        if (bHelpShown)
            HelpPageDown();
        return 1;
    default:
        return 0;
    }
}

void CScene::EmptyHookB() {}
int CScene::Load() { return 0; }
int CScene::Start() { return 0; }
int CScene::Unload() { return 0; }
void CScene::SetSfxVolume(float) {}
// nLast is separate from the nActorLast used by UpdateActors, so reading one clock does not use up
// the time of the other.
void CScene::Update() { nElapsed = Elapsed(&nLast); }

void CScene::Draw()
{
    // Every scene redraws the whole device each frame, whatever its dirty
    // mode says.
    DrawRect(DeviceRect());
}

int CScene::ShowOverlay()
{
    bOverlayShown = 1;
    return 0;
}

int CScene::HelpPageUp()
{
    bHelpShown = 1;
    return 0;
}

int CScene::HelpPageDown()
{
    bHelpShown = 1;
    return 0;
}

void CScene::HideOverlay() { bOverlayShown = 0; }
void CScene::HideHelp() { bHelpShown = 0; }

int CScene::OnEscape()
{
    // Escape closes the help and lets music and scene go on. Without help it changes nothing, but
    // still returns 1 as handled.
    if (bHelpShown) {
        HideHelp();
        pScreen->ResumeMusic();
        Resume();
    }
    return 1;
}

int CScene::CanResume() { return !bUserPaused; }
void CScene::EmptyHookC() {}
void CScene::Pause(int) { bPaused = 1; }
void CScene::Resume()
{
    bPaused = 0;
    bUserPaused = 0;  // whatever resumed the scene ended the user's pause
}

void CScene::TogglePause(int flag)
{
    // A paused scene can be resumed even when bPausable is 0; the flag blocks just the way into
    // the pause.
    if (bPaused)
        Resume();
    else if (bPausable)
        Pause(flag);
}

int CScene::MatchScreen(const CScreen* screen) { return screen == pScreen; }

// Keeps the list in ascending z, nearest first. An actor goes before others of equal z: a new 20
// in 10, 20, 30 lands right after the 10. As drawing runs from the tail, it appears over its
// equals, and it is also asked first for clicks.
void CScene::InsertActor(CActor* actor)
{
    CActor* next = pFirstActor;
    while (next && next->vPosition.z < actor->vPosition.z)
        next = next->pNext;
    // No next means the actor has the largest z and goes to the tail.
    CActor* prev = next ? next->pPrev : pLastActor;
    actor->pNext = next;
    actor->pPrev = prev;
    (prev ? prev->pNext : pFirstActor) = actor;
    (next ? next->pPrev : pLastActor) = actor;
}

void CScene::RemoveActor(CActor* actor)
{
    (actor->pPrev ? actor->pPrev->pNext : pFirstActor) = actor->pNext;
    (actor->pNext ? actor->pNext->pPrev : pLastActor) = actor->pPrev;
    actor->pPrev = actor->pNext = nullptr;
}

// Moves an actor whose z has changed to its new place; returns 1 if it was relinked, 0 if its
// place was still right.
int CScene::ResortActor(CActor* actor)
{
    const CFixed z = actor->vPosition.z;
    // The two tests mirror InsertActor: strictly smaller before, equal or larger after. An actor
    // with the same z as its predecessor is therefore moved ahead of it.
    const bool frontInOrder = !actor->pPrev || actor->pPrev->vPosition.z < z;
    const bool backInOrder = !actor->pNext || actor->pNext->vPosition.z >= z;
    if (frontInOrder && backInOrder)
        return 0;
    RemoveActor(actor);
    InsertActor(actor);
    return 1;
}

void CScene::DeleteAllActors()
{
    // Each destructor unlinks its actor, so the head moves on.
    while (pFirstActor)
        delete pFirstActor;
    pFirstActor = pLastActor = nullptr;
}

void CScene::ResetActors(int a, int b)
{
    // The next link is read after Reset, so a Reset must not delete its own actor.
    for (CActor* actor = pFirstActor; actor; actor = actor->pNext)
        actor->Reset(a, b);
}

void CScene::Invalidate(const ActorRect*) {}

void CScene::SetRect(const ActorRect& rect, int dirtyMode, int invalidate)
{
    rcScene = rect;
    // Mode 3 means keep the present dirty mode.
    if (dirtyMode != 3)
        nDirtyMode = dirtyMode;
    const ActorRect device = DeviceRect();
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // A rectangle of the device's size, or an empty one, counts as unscaled.
    if ((width == device.right && height == device.bottom) || (width == 0 && height == 0)) {
        bScaled = 0;
        nScaleX = nScaleY = CFixed(1);
    } else {
        bScaled = 1;
        // A scaled scene gets mode 0, whatever mode was passed in.
        nDirtyMode = 0;
        nScaleX = Scale(device.right, width);
        nScaleY = Scale(device.bottom, height);
    }
    if (invalidate)
        Invalidate(nullptr);
}

int CScene::CoversDevice() const
{
    const ActorRect device = DeviceRect();
    // Compares sizes only; the position of the rectangle plays no part.
    return rcScene.right - rcScene.left == device.right && rcScene.bottom - rcScene.top == device.bottom;
}

int CScene::IsFrozen() const
{
    return bPaused || bTimeSuspended || !pScreen->bActive || pScreen->bMinimised;
}

CFixed CScene::Elapsed(CFixed* last) const
{
    const CFixed now = Now();
    // A frozen scene gets 0, but its time still moves along, so the first frame afterwards does
    // not receive the whole pause at once. The upper limit does the same for a long stall between
    // frames.
    if (IsFrozen())
        *last = now;
    // A scene made meanwhile restarted the clock: the difference may be
    // negative, and no time runs backwards.
    const CFixed elapsed = std::clamp(now - *last, CFixed(), MAX_FRAME_TIME);
    *last = now;
    return elapsed;
}

void CScene::UpdateActors()
{
    // Works in two passes: the first updates living actors, the second deletes the dead and
    // prepares the others for the next frame. An actor should die by setting bDead: deleting a
    // neighbour during Update could leave the saved next pointer dangling.
    nActorElapsed = Elapsed(&nActorLast);
    // The flag keeps an actor that an update moved within the list from
    // being updated twice.
    for (CActor *actor = pFirstActor, *next; actor; actor = next) {
        next = actor->pNext;
        if (!actor->bDead && !actor->bUpdated) {
            actor->Update(nActorElapsed);
            actor->bUpdated = 1;
        }
    }
    for (CActor *actor = pFirstActor, *next; actor; actor = next) {
        next = actor->pNext;
        // Also catches actors that were marked dead by another actor's update in the first pass.
        // Next is read beforehand because the delete destroys the link.
        if (actor->bDead) {
            delete actor;
        } else {
            actor->PostUpdate();
            actor->bUpdated = 0;
            actor->bDrawn = 0;
        }
    }
    // Starts the count anew; DrawRect raises it for the actors it draws later in the frame.
    pCollisionMgr->nDrawnCount = 0;
}

// Draws the visible actors that touch clip, and returns the device's result. A failed SpriteBegin
// returns at once, so SpriteEnd is called only for a batch that was begun.
int CScene::DrawRect(const ActorRect& clip)
{
    MDevice* device = MDevice::GetInstance();
    const MResult begun = device->SpriteBegin();
    if (begun != MRES_OK)
        return begun;
    // From the tail to the head, so that nearer actors cover farther ones. An actor with z of 0 or
    // less is left out.
    for (CActor* actor = pLastActor; actor; actor = actor->pPrev) {
        if (actor->bHidden || actor->vPosition.z <= 0 || !RectsOverlap(clip, actor->rcBounds))
            continue;
        actor->Draw(OverlapRect(clip, actor->rcBounds));
        actor->bDrawn = 1;
        ++pCollisionMgr->nDrawnCount;
    }
    // The fade covers every scene, so only the top one draws it, last.
    CActorFade* fade = CActorFade::Instance();
    if (this == pTopScene && fade && RectsOverlap(clip, fade->rcBounds))
        fade->Draw(OverlapRect(clip, fade->rcBounds));
    return device->SpriteEnd();
}

void CScene::SetCapture(CActor* actor)
{
    // The scene is derived from the actor, so the two globals change together; null clears both.
    pCaptureActor = actor;
    pCaptureScene = actor ? actor->pScene : nullptr;
}

// The order matters: actors move before they are drawn, and the scenes' Update comes after the
// collision tests in DrawAll, so it sees this frame's state.
void CScene::RunFrame()
{
    UpdateAllActors();
    DrawAll();
    UpdateAll();
}

void CScene::UpdateAllActors()
{
    for (CScene* scene = pBottomScene; scene; scene = scene->pAbove)
        scene->UpdateActors();
}

void CScene::UpdateAll()
{
    for (CScene* scene = pBottomScene; scene; scene = scene->pAbove)
        scene->Update();
}

MResult CScene::DrawAll()
{
    if (!pBottomScene)
        return MRES_OK;
    MDevice* device = MDevice::GetInstance();
    // If the frame cannot begin, the drawing and the collision tests are both skipped for this
    // frame.
    const MResult begun = device->BeginFrame();
    if (begun != MRES_OK)
        return begun;
    // A scene is skipped when the one directly above it has the device's size.
    for (CScene* scene = pBottomScene; scene; scene = scene->pAbove)
        if (!scene->pAbove || !scene->pAbove->CoversDevice())
            scene->Draw();
    device->EndFrame();
    // The tests run after the frame has ended, and also for scenes that were not drawn.
    for (CScene* scene = pBottomScene; scene; scene = scene->pAbove)
        if (scene->pCollisionMgr)
            scene->pCollisionMgr->Test();
    return MRES_OK;
}

void CScene::InvalidateAll()
{
    for (CScene* scene = pBottomScene; scene; scene = scene->pAbove)
        scene->Invalidate(nullptr);
}

// Input routing: the capture holder, else the nearest willing actor under
// the pointer, else the top scene's handler.

int CScene::DispatchMouse(SceneEventRecord* event)
{
    CScene* scene = pCaptureActor ? pCaptureScene : pTopScene;
    return scene ? scene->HitTestMouse(event) : 0;
}

int CScene::HitTestMouse(SceneEventRecord* event)
{
    // The capture holder gets the event wherever the pointer is, moves included, without a test of
    // bounds or transparency.
    if (this == pCaptureScene && pCaptureActor)
        return pCaptureActor->OnMouse(event);
    // Without a capture, moves skip the actors and go straight to the top scene's handler.
    if (event->nType != EV_MOUSEMOVE) {
        const int x = event->nX, y = event->nY;
        // The list starts with the nearest actor, so the first one that passes all tests is the
        // one seen under the pointer.
        for (CActor* actor = pFirstActor; actor; actor = actor->pNext) {
            if (actor->bHidden || actor->vPosition.z >= DEPTH_NO_MOUSE)
                continue;
            const ActorRect& r = actor->rcBounds;
            if (!RectContainsPoint(r, x, y) || !actor->WantsMouse(event))
                continue;
            CSprite* sprite = actor->GetSprite();
            // The point is made relative to the actor's bounds, and the mirroring is passed along
            // so that the pixel tested is the one shown. A click on a transparent pixel goes
            // through to the actors behind.
            if (sprite && sprite->IsTransparentAt(x - r.left, y - r.top, MirrorsY(actor->nMirror),
                                                  MirrorsX(actor->nMirror)))
                continue;
            return actor->OnMouse(event);
        }
    }
    return RouteEvent(event->nType, event->nX, event->nY);
}

// Calls the handler for the event type on the top scene. The result is 1 for a known type even if
// the handler does nothing, and 0 for others. The Route functions use pTopScene unchecked, so a
// scene must exist.
int CScene::RouteEvent(int type, int x, int y)
{
    switch (type) {
    case EV_MOUSEMOVE: RouteMouseMove(x, y); return 1;
    case EV_NCMOUSEMOVE: RouteNcMouseMove(x, y); return 1;
    case EV_LBUTTONDOWN: RouteLButtonDown(x, y); return 1;
    case EV_LBUTTONUP: RouteLButtonUp(x, y); return 1;
    case EV_LBUTTONDBLCLK: RouteLButtonDblClk(x, y); return 1;
    case EV_RBUTTONDOWN: RouteRButtonDown(x, y); return 1;
    case EV_RBUTTONUP: RouteRButtonUp(x, y); return 1;
    case EV_RBUTTONDBLCLK: RouteRButtonDblClk(x, y); return 1;
    default: return 0;
    }
}

void CScene::RouteLButtonDown(int x, int y)
{
    bLeftHeld = 1;
    // Remembered before the handler runs, as the handler may open another scene.
    pButtonScene = pTopScene;
    pTopScene->OnLButtonDown(x, y);
}

void CScene::RouteLButtonUp(int x, int y)
{
    bLeftHeld = 0;
    // If the press opened or closed a scene, the release is dropped, so the new top scene does not
    // get a release without its press. The held flag is cleared in either case.
    if (pTopScene == pButtonScene)
        pTopScene->OnLButtonUp(x, y);
}

void CScene::RouteRButtonDown(int x, int y)
{
    bRightHeld = 1;
    // Both buttons share pButtonScene, so it names the scene of the latest press of either.
    pButtonScene = pTopScene;
    pTopScene->OnRButtonDown(x, y);
}

void CScene::RouteRButtonUp(int x, int y)
{
    bRightHeld = 0;
    if (pTopScene == pButtonScene)
        pTopScene->OnRButtonUp(x, y);
}

void CScene::RouteLButtonDblClk(int x, int y)
{
    // A double click leaves the button marked as not held, but records the scene so that the
    // release that follows is still delivered.
    bLeftHeld = 0;
    pButtonScene = pTopScene;
    pTopScene->OnLButtonDblClk(x, y);
}

void CScene::RouteRButtonDblClk(int x, int y)
{
    bRightHeld = 0;
    pButtonScene = pTopScene;
    pTopScene->OnRButtonDblClk(x, y);
}

void CScene::RouteMouseMove(int x, int y) { pTopScene->OnMouseMove(x, y); }
void CScene::RouteNcMouseMove(int x, int y) { pTopScene->OnNcMouseMove(x, y); }

int CScene::SendKeyDown(int key)
{
    // With no scene the result is 1, the same as for a key that OnKeyDown handled.
    if (!pTopScene)
        return 1;
    pKeyScene = pTopScene;
    return pTopScene->OnKeyDown(key);
}

int CScene::SendKeyUp(int key)
{
    // A key released after the top scene has changed is swallowed, so a scene does not react to a
    // key pressed in another. Plain and system keys share pKeyScene.
    if (!pTopScene || pTopScene != pKeyScene)
        return 1;
    return pTopScene->OnKeyUp(key);
}

int CScene::SendSysKeyDown(int key)
{
    if (!pTopScene)
        return 1;
    pKeyScene = pTopScene;
    return pTopScene->OnSysKeyDown(key);
}

int CScene::SendSysKeyUp(int key)
{
    if (!pTopScene || pTopScene != pKeyScene)
        return 1;
    return pTopScene->OnSysKeyUp(key);
}

namespace {
const CFixVector kFadePosition(CFixed(), CFixed(), CFixed(10));

MTextSize TextExtent(const char* text, int font)
{
    MTextSize size{0, 0};
    MFontManager* fonts = MFontManager::GetInstance();
    // An unknown font number or an empty slot leaves the size at 0 x 0.
    if (fonts && font >= 0 && font < fonts->nFontCount && fonts->rgpFont[font])
        fonts->rgpFont[font]->GetTextExtent(text, &size);
    return size;
}
}  // namespace

void CScene::FadeIn()
{
    // Without a fade object no fade starts; the queries below then report it as done and not
    // running, so code that waits for the end of a fade is not held up.
    if (CActorFade* fade = CActorFade::Get(this, kFadePosition))
        fade->StartFadeIn(1);
}

void CScene::FadeOut(int random, uint32_t colour)
{
    if (CActorFade* fade = CActorFade::Get(this, kFadePosition))
        fade->StartFadeOut(random, colour);
}

int CScene::IsFadingIn()
{
    CActorFade* fade = CActorFade::Get(this, kFadePosition);
    return fade && fade->bFadingIn;
}

int CScene::IsFadingOut()
{
    CActorFade* fade = CActorFade::Get(this, kFadePosition);
    return fade && fade->bFadingOut;
}

int CScene::IsFadeInDone()
{
    CActorFade* fade = CActorFade::Get(this, kFadePosition);
    return !fade || fade->bFadeInDone;
}

int CScene::IsFadeOutDone()
{
    CActorFade* fade = CActorFade::Get(this, kFadePosition);
    return !fade || fade->bFadeOutDone;
}

int CScene::GetTextWidth(const char* text, int font) { return TextExtent(text, font).cx; }
int CScene::GetTextHeight(const char* text, int font) { return TextExtent(text, font).cy; }
