/*
 * Gives scene actors their position, movement, visibility and blinking. Positions are stored with
 * the scene origin taken off, while GetX, GetY and MoveTo use layout coordinates and convert.
 * Position changes go through MoveBy, which clamps at the view's edges, re-sorts on a depth change
 * and calls Refresh; ScrollBy alone goes around it. Update applies the velocity while bMoving is
 * set, then checks the target of GoTo, then blinks.
 */
#include "common/CActor.h"

#include "common/CScene.h"

CGame* g_pGame = nullptr;
CStatus* g_pStatus = nullptr;

namespace {
const CFixed kOnePixel = CFixed(1);

// The edge clamp of one axis: low and high are the rectangle's edges, far
// the view's far edge (the near edge is 0). An actor that may not leave
// stops at the edge; one already at or beyond it does not move. 0 refuses
// the step.
int ClampStep(CFixed* step, int mayLeaveLow, int mayLeaveHigh, int32_t low, int32_t high, int32_t far)
{
    // Low 5 with a step of -8 would reach -3, so the step becomes -5. With low already at -2 it
    // would become +2, which is refused: the clamp must not push an actor back in.
    if (!mayLeaveLow && *step <= 0 && low + step->ToInt() < 0) {
        *step = CFixed(-low);
        return *step < 0;
    }
    // High 630, far 640 and a step of 15 do not fit, so the step is cut to 10.
    if (mayLeaveHigh || *step < 0 || high + step->ToInt() <= far)
        return 1;
    *step = CFixed(far - high);
    return *step > 0;
}
}  // namespace

CActor::CActor(CScene* scene, CFixVector position, int collisionClass, int collisionShape)
    : pScene(scene),
      vPosition(position.x - scene->nOriginX, position.y - scene->nOriginY, position.z),
      nCollisionClass(collisionClass),
      nCollisionShape(collisionShape)
{
    scene->InsertActor(this);
}

CActor::~CActor()
{
    // Must come before RemoveActor, while the scene can still be told to repaint the area.
    CActor::Hide();
    // The capture would otherwise keep pointing at a deleted actor.
    if (pCaptureActor == this)
        CScene::SetCapture(nullptr);
    pScene->RemoveActor(this);
}

void CActor::Invalidate() { pScene->Invalidate(&rcBounds); }

void CActor::Kill()
{
    // Only marks the actor and takes it out of collisions; nothing is deleted here.
    bDead = 1;
    nCollisionClass = COLLIDE_NONE;
}

void CActor::Show()
{
    if (!bHidden)
        return;
    bHidden = 0;
    Invalidate();
}

void CActor::Hide()
{
    // A blinking actor may be in its hidden phase, so blinking ends first; otherwise UpdateBlink
    // would show it again.
    if (bBlinking)
        StopBlinking();
    else if (bHidden)
        return;
    bHidden = 1;
    Invalidate();
}

void CActor::ToggleHidden()
{
    bHidden = !bHidden;
    Invalidate();
}

void CActor::Blink(int count, CFixed showTime, CFixed hideTime)
{
    bBlinking = 1;
    // One blink is a hide and a show: count 3 gives 6 flips, and a visible actor ends visible.
    // Count 0 blinks until it is stopped, since UseBlinkToggle ends it only on counting down to 0.
    nBlinkToggles = 2 * count;
    nShowTime = nShowCountdown = showTime;
    nHideTime = nHideCountdown = hideTime;
}

void CActor::StopBlinking() { bBlinking = 0; }
CSprite* CActor::GetSprite() { return nullptr; }
int CActor::CanCollide(CActor*) { return 0; }
void CActor::PostUpdate() {}
void CActor::OnHit(CActor*) {}
void CActor::EmptyHookA(int) {}

void CActor::Reset(int, int)
{
    // Position, velocity, bMoving and bHidden are kept, so a subclass that wants the actor parked
    // must hide and stop it itself, as ATrain does.
    bToTarget = 0;
    bArrived = 0;
    nBlinkToggles = 0;
    nShowTime = nHideTime = CFixed();
    nShowCountdown = nHideCountdown = CFixed(1);
    nTargetX = nTargetY = CFixed();
    bOutOfPlay = 0;
}

void CActor::GetCenter(CFixed* x, CFixed* y) { GetRectCenter(x, y); }
CFixPoint CActor::GetCenterPoint() { return CFixPoint(GetRectCenterX(), GetRectCenterY()); }
CFixed CActor::GetCenterX() { return GetRectCenterX(); }
CFixed CActor::GetCenterY() { return GetRectCenterY(); }
void CActor::SetDirection(int direction) { nDirection = uint32_t(direction); }
void CActor::SetType(int type) { nType = uint32_t(type); }

void CActor::GetRectCenter(CFixed* x, CFixed* y)
{
    *x = GetRectCenterX();
    *y = GetRectCenterY();
}

CFixed CActor::GetRectCenterX() { return RectCentre(rcBounds).x; }
CFixed CActor::GetRectCenterY() { return RectCentre(rcBounds).y; }

void CActor::SetCenter(CFixed x, CFixed y)
{
    CFixed cx, cy;
    GetCenter(&cx, &cy);
    // Moves by the gap between the two centres; an edge clamp can leave the actor short of the
    // wanted one.
    MoveBy(x - cx, y - cy, CFixed());
}

void CActor::SetCenterX(CFixed x)
{
    CFixed cx, cy;
    GetCenter(&cx, &cy);
    SetX(GetX() + (x - cx));
}

void CActor::SetCenterY(CFixed y)
{
    CFixed cx, cy;
    GetCenter(&cx, &cy);
    SetY(GetY() + (y - cy));
}

void CActor::Update(CFixed dt)
{
    if (bMoving)
        MoveBy(vVelocity.x * dt, vVelocity.y * dt, vVelocity.z * dt);
    if (bToTarget) {
        const CFixed x = GetX(), y = GetY();
        CFixed& vx = vVelocity.x;
        CFixed& vy = vVelocity.y;
        // An axis is done within one pixel of the target or past it: moving right to 100, x = 99
        // is enough. Testing the sign of the velocity also catches a step that jumps over the
        // target.
        if ((vx < 0 && x <= nTargetX + kOnePixel) || (vx > 0 && x >= nTargetX - kOnePixel))
            vx = CFixed();
        if ((vy < 0 && y <= nTargetY + kOnePixel) || (vy > 0 && y >= nTargetY - kOnePixel))
            vy = CFixed();
        if (vx == 0 && vy == 0) {
            MoveToXY(nTargetX, nTargetY);
            bToTarget = 0;
            bArrived = 1;
        }
    }
    if (bBlinking && !pScene->bPaused)
        UpdateBlink(dt);
}

// One flip at most per update: the state that is showing counts down.
void CActor::UpdateBlink(CFixed dt)
{
    if (bHidden) {
        // A time of 0 or less holds the actor in this phase.
        if (nHideCountdown <= 0)
            return;
        nHideCountdown = nHideCountdown - dt;
        if (nHideCountdown <= 0) {
            bHidden = 0;
            UseBlinkToggle();
            nHideCountdown = nHideTime;
        }
    } else {
        if (nShowCountdown <= 0)
            return;
        nShowCountdown = nShowCountdown - dt;
        if (nShowCountdown <= 0) {
            bHidden = 1;
            UseBlinkToggle();
            nShowCountdown = nShowTime;
        }
    }
}

void CActor::UseBlinkToggle()
{
    if (nBlinkToggles > 0 && --nBlinkToggles == 0)
        bBlinking = 0;
}

int CActor::ClampDX(CFixed* dx)
{
    return ClampStep(dx, bMayLeaveLeft, bMayLeaveRight, rcBounds.left, rcBounds.right,
                     pScene->rcScene.right);
}

int CActor::ClampDY(CFixed* dy)
{
    return ClampStep(dy, bMayLeaveTop, bMayLeaveBottom, rcBounds.top, rcBounds.bottom,
                     pScene->rcScene.bottom);
}

void CActor::MoveBy(CFixed dx, CFixed dy, CFixed dz)
{
    int changed = 0;
    if (dz != 0) {
        vPosition.z = vPosition.z + dz;
        changed = pScene->ResortActor(this) || bRefreshOnDepth;
    }
    const CFixed oldX = vPosition.x, oldY = vPosition.y;
    // Each axis is clamped or refused alone, so an actor held at a side edge can still move along
    // it.
    if (ClampDX(&dx))
        vPosition.x = vPosition.x + dx;
    if (ClampDY(&dy))
        vPosition.y = vPosition.y + dy;
    // The test sees the rectangle before this step, so an actor that just
    // left the view survives one step.
    if (bKillOffScreen && IsOffScreen())
        Kill();
    if (changed || vPosition.x != oldX || vPosition.y != oldY)
        Refresh();
}

void CActor::MoveTo(CFixed x, CFixed y, CFixed z)
{
    // With origin 20 and vPosition.x 250, x = 300 gives a step of 30: 280 is stored and GetX
    // returns 300.
    MoveBy(x - pScene->nOriginX - vPosition.x, y - pScene->nOriginY - vPosition.y, z - vPosition.z);
}

void CActor::MoveToXY(CFixed x, CFixed y) { MoveTo(x, y, vPosition.z); }

void CActor::GoTo(CFixed tx, CFixed ty, CFixed speed)
{
    // Sets target and velocity only; the actor does not travel until Go has set bMoving.
    nTargetX = tx;
    nTargetY = ty;
    const CFixed dx = tx - GetX(), dy = ty - GetY();
    CFixed& vx = vVelocity.x;
    CFixed& vy = vVelocity.y;
    if (dy == 0)
        vx = dx > 0 ? speed : -speed;
    // The return also keeps dx = dy = 0 away from the division by dy below.
    if (dx == 0) {
        vy = dy > 0 ? speed : -speed;
        bToTarget = 1;
        return;
    }
    const auto magnitude = [](CFixed v) { return v < 0 ? -v : v; };
    if (magnitude(dx) > magnitude(dy)) {
        // The longer axis gets the full speed and the other its share: dx 100, dy 50 and speed 40
        // give (40, 20).
        const CFixed slope = dy / dx;
        vx = dx > 0 ? speed : -speed;
        vy = dx > 0 ? slope * speed : -slope * speed;
    } else {
        const CFixed slope = dx / dy;
        vx = (dy > 0 ? speed : -speed) * slope;
        vy = dy > 0 ? speed : -speed;
    }
    bToTarget = 1;
}

void CActor::SetX(CFixed x) { MoveBy(x - pScene->nOriginX - vPosition.x, CFixed(), CFixed()); }
void CActor::SetY(CFixed y) { MoveBy(CFixed(), y - pScene->nOriginY - vPosition.y, CFixed()); }
void CActor::SetZ(CFixed z) { MoveBy(CFixed(), CFixed(), z - vPosition.z); }

void CActor::SetVelocity(CFixed vx, CFixed vy, CFixed vz) { vVelocity = CFixVector(vx, vy, vz); }
void CActor::SetVelocityVector(CFixVector v) { SetVelocity(v.x, v.y, v.z); }
void CActor::SetVelocityX(CFixed vx) { SetVelocity(vx, vVelocity.y, CFixed()); }
void CActor::SetVelocityY(CFixed vy) { SetVelocity(vVelocity.x, vy, CFixed()); }
void CActor::SetVelocityZ(CFixed vz) { SetVelocity(vVelocity.x, vVelocity.y, vz); }

void CActor::Accelerate(CFixed dvx, CFixed dvy, CFixed dvz)
{
    vVelocity = CFixVector(vVelocity.x + dvx, vVelocity.y + dvy, vVelocity.z + dvz);
}

void CActor::AccelerateVector(CFixVector dv) { Accelerate(dv.x, dv.y, dv.z); }
void CActor::AccelerateX(CFixed d) { Accelerate(d, CFixed(), CFixed()); }
void CActor::AccelerateY(CFixed d) { Accelerate(CFixed(), d, CFixed()); }
void CActor::AccelerateZ(CFixed d) { Accelerate(CFixed(), CFixed(), d); }
// The velocity is kept, so Go resumes the same movement.
void CActor::Stop() { bMoving = 0; }
void CActor::Go() { bMoving = 1; }
int CActor::OnMouse(SceneEventRecord*) { return 0; }
int CActor::WantsMouse(SceneEventRecord*) { return 0; }

void CActor::ScrollBy(CFixed dx, CFixed dy)
{
    if (bPinned)
        return;
    // A scroll of +5 moves the actor 5 to the left, with no clamp, off-screen test or repaint
    // request.
    vPosition.x = vPosition.x - dx;
    vPosition.y = vPosition.y - dy;
    UpdateRect();
}

CFixed CActor::GetX() const { return vPosition.x + pScene->nOriginX; }
CFixed CActor::GetY() const { return vPosition.y + pScene->nOriginY; }

void CActor::Refresh()
{
    // The old rectangle must be marked before UpdateRect replaces it, or the picture at the old
    // place would not be repainted.
    if (!bHidden)
        Invalidate();
    UpdateRect();
    if (!bHidden)
        Invalidate();
}

int CActor::IsOffScreen() const
{
    // A rectangle that just touches the edge, such as one with right = 0, still counts as in view.
    const ActorRect& view = pScene->rcScene;
    return rcBounds.left > view.right || rcBounds.top > view.bottom || rcBounds.right < 0 ||
           rcBounds.bottom < 0;
}
