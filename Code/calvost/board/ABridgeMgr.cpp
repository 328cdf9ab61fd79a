/*
 * Places the round's drawbridges and decides whether one of them carries a vehicle. SetupRound
 * takes the list and timing from the level record, Tick reads one entry whenever the countdown
 * ends, and Spawn turns its node into the middle of a link. IsVehicleProtected asks Covers about
 * each placed bridge, which compares rectangles first and looks at the picture only when the
 * bridge is raised.
 */
#include "calvost/board/ABridgeMgr.h"

#include <algorithm>

#include "calvost/board/ABridge.h"
#include "calvost/level/LevelRecord.h"
#include "calvost/scenes/AGameCalvost.h"
#include "calvost/vehicles/ASoundSet.h"
#include "common/CSprite.h"

namespace {
ASoundSet<1> s_sound;

const CFixed kInterval = CFixed::FromRaw(128);      // 0.5 s
const CFixed kShortInterval = CFixed::FromRaw(64);  // 0.25 s, five bridges or more
constexpr int kFewBridges = 4;
constexpr int kEastWest = 3;  // the orientation digit of a bridge on an east-west link

int Overlap(const ActorRect& a, const ActorRect& b)
{
    // Strict comparisons mean that rectangles sharing only an edge do not overlap, such as one
    // ending at 40 and one beginning at 40.
    return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}
}  // namespace

void ABridgeMgr::SetupRound(const LevelRecord& record)
{
    AVehicleMgr::SetupRound(record);
    pItemEntry = record.rgBridgeEntry;
    lItemCount = std::clamp(record.lBridgeCount, 0, kSlots);
    nInterval = lItemCount > kFewBridges ? kShortInterval : kInterval;
    ABridge::SetToggleInterval(CFixed(record.lBridgeInterval));
    ClearItems();
}

void ABridgeMgr::Tick(CFixed dt)
{
    // CountDown stands last so that the time does not run before the rivers are placed.
    if (nCountdown <= CFixed() || nPlaced >= lItemCount || !pGame || !pGame->AllRiversPlaced() || !CountDown(dt))
        return;
    // Two digits of row, two of column and one of orientation: 03053 is row 3, column 5, on an
    // east-west link.
    const char* entry = pItemEntry[nPlaced].rgch;
    Spawn(EntryNumber(entry, 0, 2), EntryNumber(entry, 2, 2), EntryNumber(entry, 4, 1) == kEastWest);
    nCountdown = nInterval;
}

void ABridgeMgr::Spawn(int row, int column, int eastWest)
{
    const int slot = FreeSlot();
    if (slot < 0 || !pLevel || !pGame)
        return;
    const LevelRecord& l = *pLevel;
    // The node's position, then half a pitch along the link: column 3 with pitch 80, margin 10 and
    // board x 20 gives 270, and an east-west bridge stands at 310.
    int x = column * l.lColPitch + l.lMargin + l.lBoardX;
    int y = row * l.lRowPitch + l.lMargin + l.lBoardY;
    (eastWest ? x : y) += (eastWest ? l.lColPitch : l.lRowPitch) / 2;
    auto* bridge = new ABridge(pGame, CFixVector(CFixed(x), CFixed(y), CFixed(ABridge::kDepth)), eastWest);
    rgpItem[slot] = bridge;
    bridge->Show();
    ++nPlaced;
}

int ABridgeMgr::IsVehicleProtected(CActor* vehicle) const
{
    if (!vehicle)
        return 0;
    for (CActor* item : rgpItem)
        if (item && Covers(*static_cast<ABridge*>(item), *vehicle))
            return 1;
    return 0;
}

int ABridgeMgr::Covers(ABridge& bridge, const CActor& vehicle)
{
    const ActorRect& r = bridge.rcBounds;
    if (!Overlap(r, vehicle.rcBounds))
        return 0;
    if (!bridge.bRaised)
        return 1;
    CSprite* frame = bridge.GetSprite();
    if (!frame || !frame->pTexture)
        return 1;  // a frame without a picture covers all of it
    // Raw 128 is half a pixel, so the centre is rounded to the nearest pixel before it is made
    // relative to the bridge: 99.5 becomes 100.
    const int x = (vehicle.vPosition.x + CFixed::FromRaw(128)).ToInt() - r.left;
    const int y = (vehicle.vPosition.y + CFixed::FromRaw(128)).ToInt() - r.top;
    // Beyond the picture nothing is read: no cover there.
    if (x < 0 || y < 0 || x >= frame->nWidth || y >= frame->nHeight)
        return 0;
    return !frame->IsTransparentAt(x, y, 0, 0);
}

int ABridgeMgr::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    const int result = s_sound.Load(screen, assets);
    ABridge::LoadAssets(screen, assets);
    return result;
}

void ABridgeMgr::FreeAssets()
{
    s_sound.Free();
    ABridge::FreeAssets();
}

void ABridgeMgr::SetSoundVolume(float volume)
{
    s_sound.SetVolume(volume);
    ABridge::SetSoundVolume(volume);
}

MSound* ABridgeMgr::GetSound() { return s_sound.Get(0); }
