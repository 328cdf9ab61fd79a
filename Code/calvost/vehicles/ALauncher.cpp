/*
 * Moves the launcher with the mouse and turns direction keys into missiles. Mouse positions go
 * through FollowMouse, which may snap them into a channel and then move the cursor to match. Keys
 * go through KeyDown and KeyUp, whose latches are shared by the whole file and let Fire run once
 * per press. LoadAssets must come before a launcher is built, because the constructor hands the
 * loaded strip to its base.
 */
#include "calvost/vehicles/ALauncher.h"

#include <algorithm>

#include "calvost/scenes/AGameCalvost.h"
#include "calvost/vehicles/AMissle.h"
#include "common/CFileMM.h"
#include "common/COptions.h"
#include "common/CScreen.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"
#include "win32/MSound.h"

namespace {

constexpr int kSoundFailed = 68;
constexpr int kMuzzle = 9;       // px from the launcher to a new missile
constexpr int kPlayRight = 649;  // last client x a missile is fired from
constexpr int kPlayBottom = 575;
// The channel band: a launcher rests where its offset from the board
// origin, modulo the pitch, lies in kBandLow..kBandHigh.
constexpr int kBandLow = 30;
constexpr int kBandHigh = 48;
constexpr int kJumpForward = 31;
constexpr int kJumpBack = 47;
const CAnimParams kParams{0, MIRROR_NONE, 12.0f};

MSound* s_pFireSound = nullptr;
CSpriteArray* s_pStrip = nullptr;
// One press latch per Direction: north, east, south, west.
int s_rgbLatch[4] = {};

// The Direction of a direction key, else 0.
int DirectionOfKey(int key)
{
    switch (key) {
    case 38: case 'W': case 104: return DIR_N;
    case 39: case 'D': case 102: return DIR_E;
    case 40: case 'S': case 98: return DIR_S;
    case 37: case 'A': case 100: return DIR_W;
    default: return DIR_NONE;
    }
}

// Maps the odd Direction values 1, 3, 5, 7 to 0..3, so west, 7, gives (7 - 1) / 2 = 3. Callers
// rule out DIR_NONE first, as it has no latch of its own.
int& LatchOf(int direction) { return s_rgbLatch[(direction - 1) / 2]; }

bool RoundRuns()
{
    // A positive nTimer holds fire just as a pause does.
    return g_pGame && !g_pGame->bPaused && g_pGame->nTimer <= CFixed();
}

}  // namespace

ALauncher::ALauncher(CScene* scene, CFixVector position, int)
    : CActorAnim(scene, position, s_pStrip, &kParams, 0, 1),
      nMinY(COptions::bFullscreenAtStart ? 21 : 11),
      nMaxY(COptions::bFullscreenAtStart ? 580 : 564)
{
    nKind = KIND_LAUNCHER;
    ShowFrame(1);
}

void ALauncher::Reset(int a, int b)
{
    // In any other kind of game the pitches keep their values; while they are 0, Snap moves
    // nothing.
    if (auto* game = dynamic_cast<AGameCalvost*>(g_pGame)) {
        const LevelRecord& level = game->GetLevelRecord(game->nLevel);
        nBoardY = level.lBoardY;
        nBoardX = level.lBoardX;
        nRowPitch = level.lRowPitch;
        nColPitch = level.lColPitch;
    }
    nMissilesFired = 0;
    std::fill(std::begin(s_rgbLatch), std::end(s_rgbLatch), 0);
    CActor::Reset(a, b);
}

int ALauncher::FollowMouse(int x, int y)
{
    // Each axis is tested by itself with both ends excluded. At x = 5 the column stays where it
    // was while y still follows the mouse.
    if (nMinX < x && x < nMaxX)
        vPosition.x = CFixed(x);
    if (nMinY < y && y < nMaxY)
        vPosition.y = CFixed(y);
    Refresh();
    const COptions* options = GetOptions();
    if (options && options->nMouseMoveMode != 0)
        return 1;

    CFixed layoutX = GetX(), layoutY = GetY();
    const int snappedX = Snap(layoutX, nBoardX, nColPitch, x, nMaxX, nColPitch / 2, 20);
    const int snappedY = Snap(layoutY, nBoardY, nRowPitch, y, nMaxY, 10, 10);
    if (snappedX || snappedY) {
        // Snap works in layout coordinates, so the scene origin is taken off again before storing.
        vPosition.x = layoutX - pScene->nOriginX;
        vPosition.y = layoutY - pScene->nOriginY;
        Refresh();
        // The cursor must follow the jump, otherwise the next mouse position would still lie on
        // the road and pull the launcher back.
        pScene->pScreen->SetCursorPos(vPosition.x.ToInt(), vPosition.y.ToInt());
    }
    return 1;
}

int ALauncher::Snap(CFixed& coordinate, int origin, int pitch, int mouse, int max, int forwardEdge, int backEdge)
{
    if (pitch <= 0)
        return 0;
    // The added pitch keeps the remainder from going negative just before the origin. It also
    // makes period one more than the true cell index, which both jumps rely on.
    const int offset = coordinate.ToInt() - origin + pitch;
    const int period = offset / pitch, rest = offset % pitch;
    if (rest > kBandHigh && mouse < max - forwardEdge) {
        // With origin 0 and pitch 100, coordinate 60 gives offset 160, period 1 and rest 60, so it
        // jumps to 100 + 31 = 131, the near side of the next channel.
        coordinate = CFixed(period * pitch + origin + kJumpForward);
        return 1;
    }
    if (rest < kBandLow && offset > pitch && mouse < max - backEdge) {
        // With the same board, coordinate 110 gives offset 210, period 2 and rest 10, so it jumps
        // back to 0 + 47. The offset > pitch test stops a jump to before the first cell.
        coordinate = CFixed((period - 2) * pitch + origin + kJumpBack);
        return 1;
    }
    return 0;
}

int ALauncher::KeyDown(int key)
{
    const int direction = DirectionOfKey(key);
    if (direction == DIR_NONE)
        return 1;
    int& latch = LatchOf(direction);
    if (!latch && RoundRuns())
        Fire(direction);
    // The latch is set even when nothing was fired. A key held through a pause or pressed with the
    // cursor outside must be released before it can fire.
    latch = 1;
    return 0;
}

int ALauncher::KeyUp(int key)
{
    const int direction = DirectionOfKey(key);
    if (direction == DIR_NONE)
        return 1;
    LatchOf(direction) = 0;
    return 0;
}

void ALauncher::Fire(int direction)
{
    host::Point cursor{};
    pScene->pScreen->GetCursorPos(&cursor);
    // The limits are inclusive: x 649 still fires, 650 does not.
    const bool inside = COptions::bFullscreenAtStart
                            ? cursor.x <= kPlayRight
                            : cursor.x >= 0 && cursor.x <= kPlayRight && cursor.y >= 1 && cursor.y <= kPlayBottom;
    if (!inside)
        return;
    bFinished = 0;
    if (s_pFireSound)
        s_pFireSound->Play(0);
    CFixed x = GetX(), y = GetY();
    switch (direction) {
    case DIR_N: y = y - CFixed(kMuzzle); break;
    case DIR_E: x = x + CFixed(kMuzzle); break;
    case DIR_S: y = y + CFixed(kMuzzle); break;
    case DIR_W: x = x - CFixed(kMuzzle); break;
    default: break;
    }
    auto* missile = new AMissle(pScene, CFixVector(x, y, vPosition.z + CFixed(1)), direction);
    missile->Go();
    ++nMissilesFired;
}

int ALauncher::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    // The reads follow the order of the data in the asset entry, so they can't be rearranged. A
    // failed sound is only noted in the result and the strips are still loaded.
    int result = screen->LoadSound(&s_pFireSound, assets) != 0 ? kSoundFailed : 0;
    s_pStrip = LoadSpriteArray(assets, 1);
    if (AMissle::LoadAssets(screen, assets) != 0)
        result = kSoundFailed;
    return result;
}

void ALauncher::FreeAssets()
{
    DeleteAndClear(s_pFireSound);
    DeleteAndClear(s_pStrip);
    AMissle::FreeAssets();
}

void ALauncher::SetSoundVolume(float volume)
{
    if (s_pFireSound)
        s_pFireSound->SetVolume(std::clamp(volume, 0.0f, 1.0f));
    AMissle::SetSoundVolume(volume);
}
