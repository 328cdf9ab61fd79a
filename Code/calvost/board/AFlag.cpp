/*
 * Takes a flag from unlit to lit and reports each pass of a car to the flag manager. OnHit lets
 * cars still in play through to OnCarPassed, which compares types and makes one of three reports.
 * The direction decides the strip, the label's place and the link that GetLink returns. Sound and
 * strips are shared by all flags.
 */
#include "calvost/board/AFlag.h"

#include <algorithm>
#include <cstdio>

#include "calvost/board/AFlagMgr.h"
#include "calvost/board/ItemLabel.h"
#include "calvost/vehicles/VehicleType.h"
#include "common/CActorButton.h"
#include "common/CFileMM.h"
#include "common/CScreen.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"
#include "win32/MSound.h"

namespace {

constexpr int kSoundFailed = 68;
const CAnimParams kParams{0, MIRROR_NONE, 4.0f};
const CFixed kCompleteRate = CFixed(8);

// The file's sound and its strips by art block and orientation
// (0 horizontal, 1 vertical), in load order.
MSound* s_pSound = nullptr;
CSpriteArray* s_rgpStrip[kVehicleBlocks][2] = {};

bool IsVertical(int direction) { return direction == 1 || direction == 5; }

// The link a flag stands on, by direction / 2: the node whose east or
// south link it is, relative to the flag's node, and its orientation.
struct LinkSide {
    int dRow, dColumn, orientation;
};
// Direction 1 is the link above the node, 3 right, 5 below and 7 left. A flag at row 4, column 6
// with direction 7 has index 3 and so stands on the link east of row 4, column 5.
constexpr LinkSide kLinkSides[4] = {{-1, 0, 1}, {0, 0, 0}, {0, 0, 1}, {0, -1, 0}};

}  // namespace

AFlag::AFlag(CScene* scene, CFixVector position, int direction, int colour, int number, int column, int row)
    : ABoardItem<CActorAnim>(scene, position, StripFor(colour, direction), &kParams, 0, 0),
      nRow(row),
      nCol(column),
      nNumber(number)
{
    nKind = KIND_FLAG;
    nCollisionClass = COLLIDE_PASSIVE;
    nCollisionShape = SHAPE_BOX;
    nType = uint32_t(colour);
    nDirection = uint32_t(direction);
    bFinished = 1;
    // The clamp keeps the text to three digits, which with the terminator fill the four bytes:
    // 1200 is shown as 999, while nNumber keeps 1200.
    std::snprintf(szNumber, sizeof szNumber, "%d", std::clamp(number, 0, 999));
    // Comes last because CreateLabel reads nDirection and szNumber.
    if (AFlagMgr::Difficulty() != 0 && colour != VEHICLE_ATV)
        CreateLabel();
}

void AFlag::CreateLabel()
{
    // The label stands 9 to the right and 1 up on a vertical link, and 9 below on a horizontal
    // one.
    const CFixed dx = IsVertical(int(nDirection)) ? CFixed(9) : CFixed();
    const CFixed dy = IsVertical(int(nDirection)) ? CFixed(-1) : CFixed(9);
    pLabel = MakeItemLabel(pScene, szNumber, CFixVector(GetX() + dx, GetY() + dy, CFixed(kLabelDepth)));
}

int AFlag::CanCollide(CActor* other) { return other && other->nKind == KIND_CAR; }

void AFlag::OnHit(CActor* other)
{
    if (other && other->nKind == KIND_CAR && !other->bOutOfPlay)
        OnCarPassed(int(other->nType));
}

void AFlag::OnCarPassed(int vehicleType)
{
    // Without a manager the pass has no effect and the flag stays unlit.
    if (!g_pFlagMgr)
        return;
    // The colour is compared first, so a car of another colour on a lit flag is reported as a
    // wrong colour, not as a repeat.
    if (uint32_t(vehicleType) != nType) {
        g_pFlagMgr->OnWrongColour(this);
    } else if (bLit) {
        g_pFlagMgr->OnFlagPassedAgain(this);
    } else {
        // Set before the report, so the manager already finds this flag lit when it judges the
        // pass.
        bLit = 1;
        g_pFlagMgr->OnFlagLit(this);
        bFinished = 0;
    }
}

void AFlag::Reset(int a, int b)
{
    if (IsOnBoard(*this)) {
        // The label is an actor of its own, so it has to be removed here beside the flag.
        bLit = 0;
        if (pLabel)
            pLabel->Kill();
    }
    ABoardItem<CActorAnim>::Reset(a, b);
}

void AFlag::SetDirection(int direction)
{
    CActorAnim::SetDirection(direction);
    ChooseStrip();
}

void AFlag::ChooseStrip()
{
    CSpriteArray* strip = StripFor(int(nType), int(nDirection));
    SetAnimation(strip, &kParams, 0, 0);
    // Without a strip the frame is cleared, so that no picture of the former strip stays.
    if (strip)
        ShowFirst();
    else
        SetFrame(nullptr);
}

void AFlag::SetCompleteRate() { SetFrameRate(kCompleteRate); }

void AFlag::PlaySound()
{
    if (s_pSound)
        s_pSound->Play(0);
}

bool AFlag::GetLink(int* row, int* column, int* orientation) const
{
    // Checked before the table is indexed, since direction 9 would give index 4, past its end; on
    // false the outputs are left untouched.
    if (nDirection != 1 && nDirection != 3 && nDirection != 5 && nDirection != 7)
        return false;
    const LinkSide& side = kLinkSides[nDirection / 2];
    *row = nRow + side.dRow;
    *column = nCol + side.dColumn;
    *orientation = side.orientation;
    return true;
}

CSpriteArray* AFlag::StripFor(int colour, int direction)
{
    const int block = VehicleBlock(colour);
    return block < 0 ? nullptr : s_rgpStrip[block][IsVertical(direction) ? 1 : 0];
}

int AFlag::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    // A failed sound is only remembered, and the strips are still read in their order.
    const int result = screen->LoadSound(&s_pSound, assets) != 0 ? kSoundFailed : 0;
    for (auto& block : s_rgpStrip)
        for (CSpriteArray*& strip : block)
            strip = LoadSpriteArray(assets, 1);
    return result;
}

void AFlag::FreeAssets()
{
    DeleteAndClear(s_pSound);
    for (auto& block : s_rgpStrip)
        for (CSpriteArray*& strip : block)
            DeleteAndClear(strip);
}

void AFlag::SetSoundVolume(float volume)
{
    if (s_pSound)
        s_pSound->SetVolume(std::clamp(volume, 0.0f, 1.0f));
}

BSound* AFlag::GetSound() { return s_pSound; }
