#pragma once
// The base of every object on the screen. An actor belongs to one scene and
// sits in its depth-ordered list; it has a position, depth and velocity, a
// whole-pixel rectangle in client pixels (right and bottom exclusive) for
// drawing, mouse hits and collisions, visibility with blinking, and virtual
// operations that game pieces override. Positions given to and taken from
// actors are in the 800 x 600 layout; the actor stores them minus its
// scene's origin.
#include <cstdint>

#include "common/ActorRect.h"
#include "common/CFixed.h"

class CScene;
class CSprite;
struct SceneEventRecord;

// The code that collision filters and responses switch on.
enum ActorKind : int16_t {
    KIND_NONE = -1,
    KIND_CAR = 0,
    KIND_VELLQUORR = 1,
    KIND_CORNER = 2,
    KIND_FLAG = 3,
    KIND_MISSILE = 4,
    KIND_LAUNCHER = 5,
    KIND_MOTORCYCLE = 6,
    KIND_TRAIN = 7,
    KIND_TRACK = 8,
    KIND_TRACK_CROSSING = 9,
    KIND_RIVER = 11,
    KIND_RIVER_CROSSING = 12,
    KIND_BRIDGE = 13,
    KIND_OIL_SPILL = 14,
    KIND_MUD = 15,
    KIND_GAS_STATION = 16,
    KIND_GAS_GAUGE = 17,
    KIND_CONSTRUCTION = 18,
    KIND_STOP_SIGN = 19,
};

// Active actors are tested against active and passive ones, passive ones
// only against active ones.
enum CollisionClass : int32_t {
    COLLIDE_ACTIVE = 0,
    COLLIDE_PASSIVE = 1,
    COLLIDE_NONE = 2,
};

enum CollisionShape : int32_t {
    SHAPE_CIRCLE = 0,
    SHAPE_BOX = 1,
    SHAPE_PIXELS = 2,
};

// Mirror flags of nMirror: left-right, top-bottom, both.
enum : uint32_t {
    MIRROR_NONE = 0,
    MIRROR_X = 1,
    MIRROR_Y = 16,
    MIRROR_XY = 17,
};

// Whether the flags reflect left-right (top-bottom): exactly 1 or 17 (16 or 17).
inline bool MirrorsX(uint32_t mirror) { return mirror == MIRROR_X || mirror == MIRROR_XY; }
inline bool MirrorsY(uint32_t mirror) { return mirror == MIRROR_Y || mirror == MIRROR_XY; }

// Actors at this depth or farther get no mouse events.
inline constexpr CFixed DEPTH_NO_MOUSE = CFixed(10000);

// The sprite drawer's 0..1 depth of an actor depth: z / 32767.
inline float SpriteDepth(CFixed z) { return float(double(z.GetRaw()) / 256.0 / 32767.0); }

class CActor {
public:
    // Stores the position minus the scene's origin and inserts the actor
    // into the scene's list; the rectangle stays 0 until UpdateRect.
    CActor(CScene* scene, CFixVector position, int collisionClass, int collisionShape);
    CActor(const CActor&) = delete;
    CActor& operator=(const CActor&) = delete;

    // Marks the actor dead (the scene deletes it after the update pass) and
    // takes it out of collision testing.
    virtual void Kill();
    virtual void Show();
    // Stops blinking; hides a visible actor.
    virtual void Hide();
    virtual void ToggleHidden();
    // Blinks count hides and shows (0: for ever), times in seconds.
    virtual void Blink(int count, CFixed showTime, CFixed hideTime);
    // Visibility stays as it is.
    virtual void StopBlinking();
    // The current frame, or none.
    virtual CSprite* GetSprite();
    // Whether this actor wants a collision test with the other; base 0.
    virtual int CanCollide(CActor* other);
    // Overlap test by the two shapes; 1 on a hit.
    virtual int Collides(CActor* other);
    // After every update of the frame, for each live actor; base nothing.
    virtual void PostUpdate();
    // Collision response; base nothing.
    virtual void OnHit(CActor* other);
    virtual void EmptyHookA(int value);
    // Round reset: target and blink timers cleared, back in play; the
    // blinking flag is kept.
    virtual void Reset(int a, int b);
    // Centre of the rectangle in client pixels (sprite actors: of the frame,
    // scene-parent coordinates).
    virtual void GetCenter(CFixed* x, CFixed* y);
    virtual CFixPoint GetCenterPoint();
    virtual CFixed GetCenterX();
    virtual CFixed GetCenterY();
    virtual void SetDirection(int direction);
    virtual void SetType(int type);
    // Centre of the rectangle in client pixels, never overridden.
    virtual void GetRectCenter(CFixed* x, CFixed* y);
    virtual CFixed GetRectCenterX();
    virtual CFixed GetRectCenterY();
    // Moves so that the GetCenter centre lands on the point; z kept.
    virtual void SetCenter(CFixed x, CFixed y);
    virtual void SetCenterX(CFixed x);
    virtual void SetCenterY(CFixed y);
    // One frame of dt seconds: velocity, target arrival, blinking.
    virtual void Update(CFixed dt);
    // Edge clamps of a step against the scene view; 0 refuses the step.
    virtual int ClampDX(CFixed* dx);
    virtual int ClampDY(CFixed* dy);
    // The one primitive that moves an actor (re-sorts on a depth change).
    virtual void MoveBy(CFixed dx, CFixed dy, CFixed dz);
    // Moves to a scene-parent position.
    virtual void MoveTo(CFixed x, CFixed y, CFixed z);
    virtual void MoveToXY(CFixed x, CFixed y);
    // Heads for a scene-parent point at speed px/s on the larger axis; the
    // caller also calls Go.
    virtual void GoTo(CFixed tx, CFixed ty, CFixed speed);
    virtual void SetX(CFixed x);
    virtual void SetY(CFixed y);
    virtual void SetZ(CFixed z);
    // Velocities in pixels (and depth units) per second. The helpers below
    // reach SetVelocity and Accelerate virtually.
    virtual void SetVelocity(CFixed vx, CFixed vy, CFixed vz);
    virtual void SetVelocityVector(CFixVector v);
    virtual void SetVelocityX(CFixed vx);  // also zeroes vz
    virtual void SetVelocityY(CFixed vy);  // also zeroes vz
    virtual void SetVelocityZ(CFixed vz);
    virtual void Accelerate(CFixed dvx, CFixed dvy, CFixed dvz);
    virtual void AccelerateVector(CFixVector dv);
    virtual void AccelerateX(CFixed d);
    virtual void AccelerateY(CFixed d);
    virtual void AccelerateZ(CFixed d);
    virtual void Stop();
    virtual void Go();
    // A mouse event; whether it was taken. Base 0.
    virtual int OnMouse(SceneEventRecord* event);
    // Asked by the hit test before OnMouse. Base 0.
    virtual int WantsMouse(SceneEventRecord* event);
    // Recomputes rcBounds.
    virtual void UpdateRect() = 0;
    // Hides, releases a mouse capture it holds, leaves the scene's list.
    virtual ~CActor();
    // Moves the stored position by (-dx, -dy) unless pinned, without
    // invalidation.
    virtual void ScrollBy(CFixed dx, CFixed dy);
    // Draws the part of the actor inside the clip (client pixels).
    virtual void Draw(const ActorRect& clip) = 0;

    // Scene-parent position.
    CFixed GetX() const;
    CFixed GetY() const;
    // Invalidates the old rectangle, recomputes it, invalidates the new.
    void Refresh();
    // Wholly outside the scene view (tested on the current rectangle).
    int IsOffScreen() const;
    // (width + height of rcBounds) / 4 - 0.25.
    CFixed GetRadius() const;
    // (width + height) / 4 of a rectangle.
    static CFixed GetRectRadius(const ActorRect& rect);
    // Shape tests of the collision manager.
    int CircleHitsRect(const ActorRect& rect);
    int PixelsHitRect(const ActorRect& rect);
    int PixelsHitCircle(const ActorRect& circle);
    int PixelsHitPixels(CActor* other);

    CActor* pPrev = nullptr;  // nearer the head (the front)
    CActor* pNext = nullptr;
    CScene* pScene;
    CFixVector vPosition;  // client pixels and depth
    CFixVector vVelocity;
    ActorRect rcBounds{0, 0, 0, 0};
    int16_t nKind = KIND_NONE;
    int32_t nCollisionClass;
    int32_t nCollisionShape;
    int bDead = 0;
    int bOutOfPlay = 0;
    int bHidden = 0;
    int bPinned = 0;
    int bUpdated = 0;
    int bMoving = 0;
    int bRefreshOnDepth = 0;
    int bKillOffScreen = 0;
    int bDrawn = 0;
    int bBlinking = 0;
    int bToTarget = 0;
    int bArrived = 0;
    int bMayLeaveLeft = 1;
    int bMayLeaveTop = 1;
    int bMayLeaveRight = 1;
    int bMayLeaveBottom = 1;
    int32_t nBlinkToggles = 0;
    CFixed nShowTime;
    CFixed nShowCountdown = CFixed(1);
    CFixed nHideTime;
    CFixed nHideCountdown = CFixed(1);
    CFixed nTargetX;
    CFixed nTargetY;
    uint32_t nMirror = MIRROR_NONE;
    uint32_t nType = 10;
    uint32_t nDirection = DIR_NONE;

private:
    void Invalidate();
    void UpdateBlink(CFixed dt);
    void UseBlinkToggle();
};

// The running game scene and status panel, set by the game for its actors;
// the engine never reads them.
class CGame;
class CStatus;
extern CGame* g_pGame;
extern CStatus* g_pStatus;
