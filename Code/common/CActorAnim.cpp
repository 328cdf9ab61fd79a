/*
 * Plays a strip of frames by counting time down: Update takes dt off nFrameCountdown, and once
 * that reaches 0 StepFrame moves nCurrentFrame, handles the ends of the strip and shows the frame.
 * SetAnimation stores the strip, then ApplyParams derives the start frame and the frame time. With
 * bSpeedLinked set, velocity changes, Go and Stop rework the frame time, so playback follows the
 * movement. bFinished ends the stepping while movement goes on.
 */
#include "common/CActorAnim.h"

#include "common/CSpriteA.h"

namespace {
// 65536 / raw rate: the seconds per frame of a rate, 0 for a rate of 0.
CFixed FrameTimeOf(int32_t rawRate) { return CFixed::FromRaw(rawRate ? 65536 / rawRate : 0); }

// Negates in unsigned arithmetic, since negating the lowest int32_t as a signed value would
// overflow.
CFixed Magnitude(CFixed v)
{
    return CFixed::FromRaw(int32_t(v < 0 ? 0u - uint32_t(v.GetRaw()) : uint32_t(v.GetRaw())));
}

const CAnimParams kDefaultParams;
}  // namespace

CActorAnim::CActorAnim(CScene* scene, CFixVector position, CSpriteArray* strip, const CAnimParams* params,
                       int oneShot, int hold)
    : CActorSprite(scene, position, strip ? strip->GetFrame(0) : nullptr, 0)
{
    bHold = hold;
    // Has to precede SetAnimation, whose strip and frame time it would clear. It also clears
    // bPingPong and bSpeedLinked, so those are set after construction.
    InitFields();
    SetAnimation(strip, params, oneShot, 0);
}

CActorAnim::CActorAnim(CScene* scene, CFixVector position, int oneShot, int hold)
    : CActorSprite(scene, position, 0)
{
    bOneShot = oneShot;
    bHold = hold;
    InitFields();
}

void CActorAnim::InitFields()
{
    bFirstTick = 1;
    pStrip = nullptr;
    bSpeedLinked = bFinished = bBackwards = bPingPong = bStopFrameActive = 0;
    nCurrentFrame = nStopFrame = 0;
    nFramesShown = 0;
    nFrameTime = nBaseRate = nRatePerSpeed = CFixed();
}

void CActorAnim::SetAnimation(CSpriteArray* strip, const CAnimParams* params, int oneShot, int continuing)
{
    pStrip = strip;
    bOneShot = oneShot;
    if (!continuing)
        nFramesShown = 0;
    ApplyParams(params, continuing);
    bFirstTick = 1;
}

void CActorAnim::ApplyParams(const CAnimParams* params, int continuing)
{
    const int32_t base = continuing ? nCurrentFrame : 0;
    animParams = params ? *params : kDefaultParams;
    nCurrentFrame = animParams.nFirstFrame + base;
    if (bSpeedLinked)
        UpdateFrameTime();
    else
        nFrameTime = FrameTimeOf(CFixed(animParams.fFramesPerSecond).GetRaw());
    if (!continuing)
        nFrameCountdown = nFrameTime;
}

void CActorAnim::ShowFirst()
{
    if (!pStrip)
        return;
    SetFrame(pStrip->GetFrame(animParams.nFirstFrame));
    nCurrentFrame = animParams.nFirstFrame;
    nFrameCountdown = nFrameTime;
}

void CActorAnim::ShowFrame(int i)
{
    if (!pStrip || i < animParams.nFirstFrame || i >= pStrip->nCount)
        return;
    SetFrame(pStrip->GetFrame(i));
    nCurrentFrame = i;
    nFrameCountdown = nFrameTime;
}

void CActorAnim::SetStopFrame(int i)
{
    nStopFrame = int16_t(i);
    bStopFrameActive = nStopFrame != -1;
}

void CActorAnim::SetFrameRate(CFixed rate) { nFrameTime = FrameTimeOf(rate.GetRaw()); }

void CActorAnim::UpdateFrameTime()
{
    // With a base of 4, 0.5 per px/s and vx = -12 the rate is 4 + 6 = 10; its raw value 2560 gives
    // 65536 / 2560 = 25 raw, about 0.1 s.
    CFixed rate = nBaseRate;
    if (bMoving)
        rate = rate + Magnitude(vVelocity.x) * nRatePerSpeed;
    nFrameTime = FrameTimeOf(rate.GetRaw());
    // A faster rate cuts the wait already running; a slower one counts from the next frame.
    if (nFrameTime < nFrameCountdown)
        nFrameCountdown = nFrameTime;
}

void CActorAnim::SetVelocity(CFixed vx, CFixed vy, CFixed vz)
{
    CActor::SetVelocity(vx, vy, vz);
    if (bSpeedLinked)
        UpdateFrameTime();
}

void CActorAnim::Accelerate(CFixed dvx, CFixed dvy, CFixed dvz)
{
    CActor::Accelerate(dvx, dvy, dvz);
    if (bSpeedLinked)
        UpdateFrameTime();
}

void CActorAnim::Stop()
{
    bMoving = 0;
    if (bSpeedLinked)
        nFrameTime = FrameTimeOf(nBaseRate.GetRaw());
}

void CActorAnim::Go()
{
    bMoving = 1;
    if (bSpeedLinked)
        UpdateFrameTime();
}

int CActorAnim::FrameCount() const { return pStrip ? pStrip->nCount : 0; }

// No frame at the count, beyond the table or in an empty slot; a missing
// strip has none at all.
CSprite* CActorAnim::FrameAt(int i) const
{
    if (!pStrip || i == pStrip->nCount)
        return nullptr;
    return pStrip->GetFrame(i);
}

void CActorAnim::Update(CFixed dt)
{
    CActor::Update(dt);
    nFrameCountdown = nFrameCountdown - dt;
    if (nFrameCountdown > 0)
        return;
    if (!bFinished && !StepFrame())
        return;  // a one-shot ran off its end: no frame, countdown kept
    // Adding keeps the overshoot: 3 raw units late with a frame time of 25 leaves 22. A delay
    // beyond a whole frame is dropped by the clamp to 0.
    nFrameCountdown = nFrameCountdown + nFrameTime;
    if (nFrameCountdown < 0)
        nFrameCountdown = CFixed();
}

bool CActorAnim::StepFrame()
{
    const int count = FrameCount();
    // After SetAnimation the current frame is still unshown, so the first step does not advance.
    if (bFirstTick)
        bFirstTick = 0;
    else
        nCurrentFrame += bBackwards ? -1 : 1;
    if (!bBackwards && !FrameAt(nCurrentFrame)) {
        if (bOneShot) {
            Kill();
            nCurrentFrame = -1;
            return false;
        }
        if (bPingPong) {
            // Skips the end frame just shown: four frames run 0 1 2 3 2 1 0 1.
            nCurrentFrame = count < 2 ? 0 : count - 2;
            bBackwards = 1;
        } else {
            nCurrentFrame = 0;
        }
    }
    if (bBackwards && nCurrentFrame == -1) {
        if (bOneShot) {
            Kill();
            return false;
        }
        if (bPingPong) {
            bBackwards = 0;
            nCurrentFrame = count == 1 ? 0 : 1;
        } else {
            nCurrentFrame = count - 1;
        }
    }
    nMirror = animParams.nMirror;
    SetFrame(FrameAt(nCurrentFrame));
    nFramesShown = int16_t(uint16_t(nFramesShown) + 1u);
    const bool lastShown = !FrameAt(nCurrentFrame + 1);
    // Without ping-pong, a held forward run finishes as its last frame is shown, so even a
    // one-shot stays there and is not killed.
    if ((bStopFrameActive && nCurrentFrame == nStopFrame) || (nCurrentFrame == 0 && bHold && bBackwards) ||
        (lastShown && bHold && !bBackwards && !bPingPong))
        bFinished = 1;
    return true;
}
