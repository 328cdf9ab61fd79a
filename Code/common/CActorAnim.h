#pragma once
// An actor that plays an animation strip (not owned): one frame step at
// most per update, looping, one-shot (the actor dies at the end),
// ping-pong, hold (finish at the end) and a stop frame. A missing strip
// shows no frame.
#include "common/CActorSprite.h"

class CSpriteArray;

class CActorAnim : public CActorSprite {
public:
    // Starts on the strip's frame 0 with the given parameters (none: the
    // defaults).
    CActorAnim(CScene* scene, CFixVector position, CSpriteArray* strip, const CAnimParams* params,
               int oneShot, int hold);
    // Without a strip; the caller sets one later.
    CActorAnim(CScene* scene, CFixVector position, int oneShot, int hold);

    // Movement, then one frame step when the frame's time is up.
    void Update(CFixed dt) override;
    void SetVelocity(CFixed vx, CFixed vy, CFixed vz) override;
    void Accelerate(CFixed dvx, CFixed dvy, CFixed dvz) override;
    void Stop() override;
    void Go() override;
    ~CActorAnim() override = default;

    void InitFields();
    // Plays a strip from params' first frame (continuing: offset by the
    // current frame, keeping countdown and shown count); the next step shows
    // the current frame.
    void SetAnimation(CSpriteArray* strip, const CAnimParams* params, int oneShot, int continuing);
    void ApplyParams(const CAnimParams* params, int continuing);
    void ShowFirst();
    // Shows frame i when nFirstFrame <= i < the strip's count.
    void ShowFrame(int i);
    // Finishes when frame i is shown; -1 (or 65535) disables it.
    void SetStopFrame(int i);
    // Frame time from a rate in frames per second (0: a step every update).
    void SetFrameRate(CFixed rate);
    // Speed-linked frame time: base rate plus rate per px/s of |vx|.
    void UpdateFrameTime();

    CFixed nFrameCountdown;
    int16_t nFramesShown = 0;
    int bBackwards = 0;
    int32_t nCurrentFrame = 0;
    int32_t nStopFrame = 0;
    CSpriteArray* pStrip = nullptr;
    CAnimParams animParams;
    CFixed nFrameTime;
    CFixed nBaseRate;
    CFixed nRatePerSpeed;
    int bFirstTick = 1;
    int bSpeedLinked = 0;
    int bOneShot = 0;
    int bPingPong = 0;
    int bHold = 0;
    int bFinished = 0;
    int bStopFrameActive = 0;

private:
    // One frame step; false when a one-shot ran off its end.
    bool StepFrame();
    CSprite* FrameAt(int i) const;
    int FrameCount() const;
};
