/*
 * Moves a knob along one axis, by dragging or by steps, and keeps its fraction and image in line
 * with its position. A press takes the mouse capture, and later moves go through OnDrag to
 * SetPosition, which applies the limit, and on to Place, which does the move. Place checks
 * nothing, so the constructors can start the knob anywhere. Vertical tracks count upward as
 * forward, so their comparisons are reversed.
 */
#include "common/CActorSlider.h"

#include <algorithm>

#include "common/CScene.h"
#include "common/CSpriteA.h"

namespace {
// A drag this far past an end lets go of the knob.
constexpr int kLetGo = 15;
}  // namespace

CActorSlider::CActorSlider(CScene* scene, CFixVector position, int low, int high, int start, int notify,
                           CSprite* knob, int vertical)
    : CActorSprite(scene, position, knob, 0),
      nPos(start),
      nLow(low),
      nHigh(high),
      nLimit(high + 1),
      nNotify(notify),
      bVertical(vertical),
      pKnobImages(nullptr)
{
    Place(start);
}

CActorSlider::CActorSlider(CScene* scene, CFixVector position, int low, int high, int start, int limit,
                           int notify, CSpriteArray* knobImages, int vertical)
    : CActorSprite(scene, position, knobImages ? knobImages->GetFrame(0) : nullptr, 0),
      nPos(start),
      nLow(low),
      nHigh(high),
      nLimit(limit),
      nNotify(notify),
      bVertical(vertical),
      pKnobImages(knobImages)
{
    Place(start);
}

int CActorSlider::IsWithinLimit() const { return bVertical ? nPos >= nLimit : nPos <= nLimit; }

void CActorSlider::SetPosition(int p)
{
    if (!bUnlocked) {
        // Horizontal, locked, limit 60: from 40 a move to 70 is refused outright, not cut to 60. A
        // knob already at 80 may go back to 70 but not on to 90.
        const bool refused = bVertical ? p < nLimit && p <= nPos : p > nLimit && p >= nPos;
        if (refused)
            return;
    }
    Place(p);
}

void CActorSlider::Place(int p)
{
    nPos = p;
    if (bVertical)
        SetY(CFixed(p));
    else
        SetX(CFixed(p));
    fFraction = GetFraction();
    SelectImage();
    Refresh();
}

float CActorSlider::GetFraction() const
{
    const int length = nHigh - nLow;
    if (length == 0)
        return 0.0f;
    // With ends 100 and 300, position 150 gives 50 / 200 = 0.25 across, or 150 / 200 = 0.75 on a
    // vertical track.
    return float(bVertical ? nHigh - nPos : nPos - nLow) / float(length);
}

// The ends may come in either order, but std::clamp needs the smaller bound first.
int CActorSlider::Clamp(int p) const { return std::clamp(p, std::min(nLow, nHigh), std::max(nLow, nHigh)); }

void CActorSlider::StepUp(int d)
{
    if (d == 0)
        return;
    int target = bVertical ? nPos - d : nPos + d;
    // Stops at the limit here because SetPosition would refuse the whole step: with limit 60, a
    // step of 5 from 58 lands on 60.
    if (!bUnlocked)
        target = bVertical ? std::max(target, nLimit) : std::min(target, nLimit);
    SetPosition(Clamp(target));
}

void CActorSlider::StepDown(int d)
{
    if (d == 0)
        return;
    SetPosition(Clamp(bVertical ? nPos + d : nPos - d));
}

void CActorSlider::SetUnlocked(int flag)
{
    bUnlocked = flag;
    SelectImage();
    Refresh();
}

void CActorSlider::ToggleUnlocked() { SetUnlocked(!bUnlocked); }

void CActorSlider::SelectImage()
{
    if (!pKnobImages)
        return;
    const int index = (IsWithinLimit() ? 0 : 1) + (bUnlocked ? 2 : 0);
    // Sets the frame without refreshing; the callers here refresh afterwards, since the new frame
    // may differ in size.
    pFrame = pKnobImages->GetFrame(index);
}

int CActorSlider::WantsMouse(SceneEventRecord* event)
{
    return !bHidden && (event->nType == EV_MOUSEMOVE || event->nType == EV_LBUTTONDOWN ||
                        event->nType == EV_LBUTTONUP);
}

int CActorSlider::OnMouse(SceneEventRecord* event)
{
    switch (event->nType) {
    case EV_LBUTTONDOWN:
        CScene::SetCapture(this);
        return 1;
    case EV_LBUTTONUP:
        if (pCaptureActor == this)
            CScene::SetCapture(nullptr);
        return 1;
    case EV_MOUSEMOVE:
        return OnDrag(event);
    default:
        return 0;
    }
}

int CActorSlider::OnDrag(SceneEventRecord* event)
{
    if (pCaptureActor != this || !pScene->bSlidersLive)
        return 0;
    // Adds the scene's origin so that the pointer is in the same scene-parent pixels as the knob
    // and its ends.
    int p = bVertical ? event->nY + pScene->nOriginY.ToInt() : event->nX + pScene->nOriginX.ToInt();
    // With a high end of 300, a pointer at 316 drops the capture, but this move still goes on with
    // the position clamped to 300.
    if (p < nLow - kLetGo || p > nHigh + kLetGo)
        CScene::SetCapture(nullptr);
    p = Clamp(p);
    if (p != nPos) {
        SetPosition(p);
        // Sent after the move, so the handler reads the updated position and fraction.
        if (nNotify != 0)
            pScene->OnKeyDown(nNotify);
    }
    pScene->OnMouseMove(event->nX, event->nY);
    return 1;
}
