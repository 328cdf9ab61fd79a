/*
 * Turns a missile's hit on a road link into a push or a refusal. OnHit tests the link's own lock
 * and orientation first, then asks the shared manager about the board; on success the link hides
 * before the manager moves the road. The strips, the blocked sound and the manager are static and
 * shared by the links, so LoadAssets has to run before links are made and SetManager before they
 * are hit.
 */
#include "calvost/board/AVellquorr.h"

#include <algorithm>

#include "calvost/board/AVellquorrMgr.h"
#include "common/CFileMM.h"
#include "common/CScreen.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"
#include "win32/MSound.h"

namespace {

constexpr int kSoundFailed = 68;
const CAnimParams kParams{0, MIRROR_NONE, 5.0f};

MSound* s_pBlockedSound = nullptr;
// Horizontal, vertical, and two strips that are loaded and never shown.
CSpriteArray* s_rgpStrip[4] = {};
AVellquorrMgr* s_pManager = nullptr;

}  // namespace

AVellquorr::AVellquorr(CScene* scene, CFixVector position, int orientation, int row, int col)
    : CActorAnim(scene, position, s_rgpStrip[orientation == 0 ? 0 : 1], &kParams, 0, 0),
      bHorizontal(orientation == 0),
      nRow(row),
      nCol(col)
{
    nKind = KIND_VELLQUORR;
    nCollisionClass = COLLIDE_PASSIVE;
    nCollisionShape = SHAPE_PIXELS;
    bFinished = 1;
}

// A missile that has hit a link already is spent: it pushes nothing more
// while its explosion still overlaps a road.
int AVellquorr::CanCollide(CActor* other) { return other && other->nKind == KIND_MISSILE && !other->bOutOfPlay; }

void AVellquorr::OnHit(CActor* other)
{
    if (!other || other->nKind != KIND_MISSILE || !s_pManager)
        return;
    const int direction = int(other->nDirection);
    // A diagonal missile is dropped here, without sound or report.
    if (!roads::IsStraight(direction))
        return;
    const bool pushesHorizontal = direction == DIR_N || direction == DIR_S;
    PushOutcome outcome = PUSH_MOVED;
    // The lock is tested first, so a locked link hit from the wrong side reports PUSH_LOCKED.
    if (bLocked)
        outcome = PUSH_LOCKED;
    else if (pushesHorizontal != bool(bHorizontal))
        outcome = PUSH_WRONG_ORIENTATION;
    else
        outcome = s_pManager->CanMoveLink(nRow, nCol, direction);
    if (outcome == PUSH_MOVED) {
        // Hidden first, because MoveLink redraws the corners at both ends of this link from what
        // is shown then.
        Hide();
        s_pManager->MoveLink(nRow, nCol, direction);
    } else if (s_pBlockedSound) {
        s_pBlockedSound->Play(0);
    }
    s_pManager->ReportPush(nRow, nCol, direction, outcome);
}

void AVellquorr::Reset(int a, int b)
{
    bLocked = 0;
    CActor::Reset(a, b);
}

int AVellquorr::LoadAssets(CScreen* screen, CFileMM* assets)
{
    // A second load would otherwise overwrite the earlier pointers and leak them.
    FreeAssets();
    const int result = screen->LoadSound(&s_pBlockedSound, assets) != 0 ? kSoundFailed : 0;
    for (CSpriteArray*& strip : s_rgpStrip)
        strip = LoadSpriteArray(assets, 1);
    return result;
}

void AVellquorr::FreeAssets()
{
    DeleteAndClear(s_pBlockedSound);
    for (CSpriteArray*& strip : s_rgpStrip)
        DeleteAndClear(strip);
}

void AVellquorr::SetSoundVolume(float volume)
{
    if (s_pBlockedSound)
        s_pBlockedSound->SetVolume(std::clamp(volume, 0.0f, 1.0f));
}

BSound* AVellquorr::GetBlockedSound() { return s_pBlockedSound; }

void AVellquorr::SetManager(AVellquorrMgr* manager) { s_pManager = manager; }
