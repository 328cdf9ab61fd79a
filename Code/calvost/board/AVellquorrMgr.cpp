/*
 * Keeps a round's road links and corners and works out pushes and vehicle targets from them.
 * SetupRound hides the old pieces, takes over map and geometry and restarts the countdown that
 * Tick runs down to Reveal. From then on the links' hidden flags are the state of the roads:
 * pushes change them, while corners, waypoints and the link count are derived from them, so a
 * change of links has to be followed by UpdateCorners. A link is stored under its west or north
 * node, and its slot is null where the grid has no such link.
 */
#include "calvost/board/AVellquorrMgr.h"

#include <algorithm>

#include "calvost/board/ACorner.h"
#include "calvost/board/AVellquorr.h"
#include "calvost/vehicles/ACarMgr.h"
#include "common/COptions.h"
#include "common/CScreen.h"
#include "common/CStatus.h"
#include "common/DeleteAndClear.h"
#include "win32/MSound.h"

namespace {

const CFixed kRevealDelay = CFixed::FromRaw(128);  // 0.5 s
const CFixed kLinkDepth = CFixed(500);
const CFixed kCornerDepth = CFixed(490);
constexpr int kSoundFailed = 68;
constexpr int kLookAhead = 6;    // px a vehicle looks past its target
constexpr int kCellReach = 20;   // px the node lookup adds before dividing

MSound* s_pMoveSound = nullptr;

// A null piece counts as hidden, so the callers need no test of their own at the board's edge.
bool IsShownPiece(const CActor* piece) { return piece && !piece->bHidden; }

int DifficultyLocks()
{
    const COptions* options = GetOptions();
    return options && options->nDifficulty != 0;
}

// Whole pixels of a coordinate less the board origin, plus the reach,
// divided by the pitch; raised to 0 when negative.
int GridIndex(CFixed at, int origin, int pitch)
{
    // The pitch is 0 until the first SetupRound, and the division below needs it positive.
    if (pitch <= 0)
        return 0;
    // With origin 0 and pitch 40, pixel 19 gives 0 and pixel 20 gives 1. There is no upper limit
    // here: an index past the grid is caught later by IsNode.
    return std::max(0, (at.ToInt() - origin + kCellReach) / pitch);
}

CFixed Px(int pixels) { return CFixed(pixels); }

// Returns the piece with its own type, so that Build can make, hide and store it in one
// expression.
template <typename Piece>
Piece* Hidden(Piece* piece)
{
    piece->Hide();
    return piece;
}

}  // namespace

AVellquorrMgr::AVellquorrMgr(CScene* scene)
    : nRevealDelay(kRevealDelay), nRevealCountdown(kRevealDelay), pScene(scene)
{
}

// --- assets ----------------------------------------------------------------

int AVellquorrMgr::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    // A failed sound is remembered while loading goes on, so the strips are still there for the
    // pieces.
    int result = screen->LoadSound(&s_pMoveSound, assets) != 0 ? kSoundFailed : 0;
    if (AVellquorr::LoadAssets(screen, assets) != 0)
        result = kSoundFailed;
    ACorner::LoadAssets(assets);
    return result;
}

void AVellquorrMgr::FreeAssets()
{
    DeleteAndClear(s_pMoveSound);
    AVellquorr::FreeAssets();
    ACorner::FreeAssets();
}

void AVellquorrMgr::SetSoundVolume(float volume)
{
    if (s_pMoveSound)
        s_pMoveSound->SetVolume(std::clamp(volume, 0.0f, 1.0f));
    AVellquorr::SetSoundVolume(volume);
}

BSound* AVellquorrMgr::GetMoveSound() { return s_pMoveSound; }

// --- the grid --------------------------------------------------------------

void AVellquorrMgr::SetupRound(const LevelRecord& level)
{
    // Has to come before nRows and nCols change, since it walks the old grid. A round of the same
    // size keeps its pieces, and these must not show the last round's roads.
    HideAll();
    // The counts bound the loops over the fixed tables, so a record with a larger count must not
    // get through.
    const int rows = std::clamp(level.lRows, 0, kGridSize);
    const int cols = std::clamp(level.lCols, 0, kGridSize);
    const int sameSize = rows == nRows && cols == nCols;
    const int sameGeometry = level.lBoardY == nBoardY && level.lBoardX == nBoardX &&
                             level.lRowPitch == nRowPitch && level.lColPitch == nColPitch &&
                             level.lMargin == nMargin;
    if (!sameSize)
        KillAll();
    nRows = rows;
    nCols = cols;
    nBoardY = level.lBoardY;
    nBoardX = level.lBoardX;
    nRowPitch = level.lRowPitch;
    nColPitch = level.lColPitch;
    nMargin = level.lMargin;
    // The map is copied whole; Reveal reads just the part inside nRows x nCols.
    std::copy(&level.rgchMap[0][0], &level.rgchMap[0][0] + sizeof rgchMap, &rgchMap[0][0]);
    nRevealCountdown = nRevealDelay;
    bRevealed = 0;
    // Runs after the new geometry is stored, because Build and PlaceAll compute the positions from
    // it.
    if (!sameSize)
        Build();
    else if (!sameGeometry)
        PlaceAll();  // the kept pieces follow the new origin, pitch and margin
}

void AVellquorrMgr::HideAll()
{
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c) {
            for (AVellquorr* link : rgpLink[r][c])
                if (link)
                    link->Hide();
            if (rgpCorner[r][c])
                rgpCorner[r][c]->Hide();
        }
}

void AVellquorrMgr::KillAll()
{
    // Walks the full table rather than the current grid and clears the slots, since the scene
    // deletes the killed pieces and a kept pointer would dangle.
    for (int r = 0; r < kGridSize; ++r)
        for (int c = 0; c < kGridSize; ++c) {
            for (AVellquorr*& link : rgpLink[r][c]) {
                if (link)
                    link->Kill();
                link = nullptr;
            }
            if (rgpCorner[r][c])
                rgpCorner[r][c]->Kill();
            rgpCorner[r][c] = nullptr;
        }
}

void AVellquorrMgr::Build()
{
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c) {
            // The last column gets no east link and the last row no south link: 3 x 4 nodes make 9
            // horizontal and 8 vertical links.
            for (int o : {kHorizontal, kVertical})
                if (o == kHorizontal ? c < nCols - 1 : r < nRows - 1)
                    rgpLink[r][c][o] = Hidden(new AVellquorr(pScene, LinkPosition(r, c, o), o, r, c));
            rgpCorner[r][c] = Hidden(new ACorner(pScene, CornerPosition(r, c), 0, r, c));
        }
}

void AVellquorrMgr::PlaceAll()
{
    const auto place = [](CActor* piece, CFixVector at) { piece->MoveTo(at.x, at.y, at.z); };
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c) {
            for (int o : {kHorizontal, kVertical})
                if (AVellquorr* link = rgpLink[r][c][o])
                    place(link, LinkPosition(r, c, o));
            if (rgpCorner[r][c])
                place(rgpCorner[r][c], CornerPosition(r, c));
        }
}

// Links are anchored at their top-left: a horizontal link spans its two
// nodes at the road's full width, a vertical one alike; a corner covers
// its node.
CFixVector AVellquorrMgr::LinkPosition(int row, int col, int orientation) const
{
    // The margin is added along the link's length only. With origin 0, margin 8 and pitch 40, the
    // horizontal link (1, 2) lies at x 88, y 40 and the vertical one at x 80, y 48.
    if (orientation == kHorizontal)
        return CFixVector(Px(NodeX(col)), Px(nBoardY + row * nRowPitch), kLinkDepth);
    return CFixVector(Px(nBoardX + col * nColPitch), Px(NodeY(row)), kLinkDepth);
}

CFixVector AVellquorrMgr::CornerPosition(int row, int col) const
{
    return CFixVector(Px(nBoardX + col * nColPitch), Px(nBoardY + row * nRowPitch + 1), kCornerDepth);
}

void AVellquorrMgr::Tick(CFixed dt)
{
    // A countdown that has run out stays at or below 0 until the next SetupRound, which keeps
    // Reveal to one run a round. With ticks of 0.25 s the roads appear on the second.
    if (nRevealCountdown <= CFixed())
        return;
    nRevealCountdown = nRevealCountdown - dt;
    if (nRevealCountdown <= CFixed())
        Reveal();
}

void AVellquorrMgr::Reveal()
{
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c) {
            // B shows the east link, C the south link, D both; another letter shows nothing. Links
            // are not hidden here, which relies on HideAll in SetupRound.
            const char ch = rgchMap[r][c];
            AVellquorr* east = rgpLink[r][c][kHorizontal];
            AVellquorr* south = rgpLink[r][c][kVertical];
            if (east && (ch == 'B' || ch == 'D'))
                east->Show();
            if (south && (ch == 'C' || ch == 'D'))
                south->Show();
        }
    if (s_pMoveSound)
        s_pMoveSound->Play(0);
    // Waits until the links are done, because a corner also depends on links stored under its west
    // and north neighbours.
    UpdateCorners(0, 0, nRows, nCols);
    bRevealed = 1;
}

// --- lookups ---------------------------------------------------------------

void AVellquorrMgr::LockLink(int row, int col, int orientation)
{
    if (!DifficultyLocks())
        return;
    if (AVellquorr* link = GetLink(row, col, orientation))
        link->bLocked = 1;
}

AVellquorr* AVellquorrMgr::GetLink(int row, int col, int orientation) const
{
    // Tests the table's bounds, not the round's: slots beyond the current grid are null anyway.
    // Row or column -1, asked for by NodeLink at the north and west edges, ends here.
    const bool inTable = row >= 0 && col >= 0 && row < kGridSize && col < kGridSize;
    if (!inTable || (orientation != kHorizontal && orientation != kVertical))
        return nullptr;
    return rgpLink[row][col][orientation];
}

ACorner* AVellquorrMgr::GetCorner(int row, int col) const
{
    return IsNode(row, col) ? rgpCorner[row][col] : nullptr;
}

int AVellquorrMgr::IsNode(int row, int col) const
{
    return row >= 0 && col >= 0 && row < nRows && col < nCols;
}

AVellquorr* AVellquorrMgr::NodeLink(int row, int col, Side side) const
{
    if (!IsNode(row, col))
        return nullptr;
    // North and west links belong to the neighbour: the north side of node (2, 3) is the vertical
    // link (1, 3), its west side the horizontal link (2, 2).
    switch (side) {
    case roads::SIDE_NORTH: return GetLink(row - 1, col, kVertical);
    case roads::SIDE_EAST: return GetLink(row, col, kHorizontal);
    case roads::SIDE_SOUTH: return GetLink(row, col, kVertical);
    case roads::SIDE_WEST: return GetLink(row, col - 1, kHorizontal);
    }
    return nullptr;
}

int AVellquorrMgr::IsShown(int row, int col, Side side) const { return IsShownPiece(NodeLink(row, col, side)); }

unsigned AVellquorrMgr::ShownSides(int row, int col) const
{
    // The sides count from 0, so a node with road to the east and south gives 2 + 4 = 6.
    unsigned shown = 0;
    for (Side side : {roads::SIDE_NORTH, roads::SIDE_EAST, roads::SIDE_SOUTH, roads::SIDE_WEST})
        if (IsShown(row, col, side))
            shown |= roads::SideBit(side);
    return shown;
}

// --- pushes ----------------------------------------------------------------

bool AVellquorrMgr::CrossedCell(int row, int col, int direction, int& cellRow, int& cellCol) const
{
    return roads::CrossedCell(row, col, direction, nRows, nCols, cellRow, cellCol);
}

AVellquorr* AVellquorrMgr::PushedSide(int cellRow, int cellCol, int direction, int which) const
{
    const roads::Link side = roads::PushedSide(cellRow, cellCol, direction, which);
    return GetLink(side.row, side.col, side.orientation);
}

// The order of the tests decides which reason is reported. Pushing the horizontal link (2, 1)
// north crosses cell (1, 1): its far side is the horizontal link (1, 1), and the vertical links
// (1, 1) and (1, 2) are swept. The hit link's own lock and orientation are not tested here; OnHit
// does that before it calls.
PushOutcome AVellquorrMgr::CanMoveLink(int row, int col, int direction) const
{
    int cellRow = 0, cellCol = 0;
    if (!CrossedCell(row, col, direction, cellRow, cellCol))
        return PUSH_OFF_GRID;
    if (IsShownPiece(PushedSide(cellRow, cellCol, direction, 0)))
        return PUSH_DESTINATION_SHOWN;
    if (DifficultyLocks())
        for (int which : {1, 2}) {
            const AVellquorr* swept = PushedSide(cellRow, cellCol, direction, which);
            if (swept && swept->bLocked)
                return PUSH_SWEPT_LOCKED;
        }
    return IsCellFree(row, col, direction) ? PUSH_MOVED : PUSH_CAR;
}

// The car manager knows where the cars stand.
int AVellquorrMgr::IsCellFree(int row, int col, int direction) const
{
    // Without a car manager the cell counts as free.
    return !ACarMgr::pInstance || ACarMgr::pInstance->IsCellFree(row, col, direction);
}

// Carries out the push without judging it again, apart from the grid's edge, so CanMoveLink must
// have agreed first.
void AVellquorrMgr::MoveLink(int row, int col, int direction)
{
    int cellRow = 0, cellCol = 0;
    if (!CrossedCell(row, col, direction, cellRow, cellCol))
        return;
    if (AVellquorr* destination = PushedSide(cellRow, cellCol, direction, 0))
        destination->Show();
    // A shown side vanishes and a hidden one appears. As the hit link and the far side cancel out,
    // a push changes the number of shown links by -2, 0 or 2.
    for (int which : {1, 2})
        if (AVellquorr* swept = PushedSide(cellRow, cellCol, direction, which))
            swept->ToggleHidden();
    // The end bounds are exclusive, so this covers the cell's four nodes. The links a push changes
    // are the sides of this cell, hence no other corner can be affected.
    UpdateCorners(cellRow, cellCol, cellRow + 2, cellCol + 2);
    if (s_pMoveSound)
        s_pMoveSound->Play(0);
}

void AVellquorrMgr::ReportPush(int row, int col, int direction, PushOutcome outcome) const
{
    if (onPush)
        onPush(row, col, direction, outcome);
}

// --- corners ---------------------------------------------------------------

void AVellquorrMgr::UpdateCorners(int row0, int col0, int row1, int col1)
{
    // The limits are cut to the grid because UpdateCorner indexes the table unchecked.
    for (int r = std::max(row0, 0); r < std::min(row1, nRows); ++r)
        for (int c = std::max(col0, 0); c < std::min(col1, nCols); ++c)
            UpdateCorner(r, c);
}

void AVellquorrMgr::UpdateCorner(int row, int col)
{
    ACorner* corner = rgpCorner[row][col];
    if (!corner)
        return;
    const int east = IsShown(row, col, roads::SIDE_EAST), west = IsShown(row, col, roads::SIDE_WEST);
    const int north = IsShown(row, col, roads::SIDE_NORTH), south = IsShown(row, col, roads::SIDE_SOUTH);
    int frame = -1;
    // Three or four roads make a junction. Below that a corner piece is needed just for a bend:
    // east with south gives kEastSouth, while a straight road, a dead end or no road leaves the
    // frame at -1 and hides the piece.
    if (east + west + north + south >= 3)
        frame = ACorner::kJunction;
    else if (east)
        frame = south ? ACorner::kEastSouth : north ? ACorner::kEastNorth : -1;
    else if (west)
        frame = south ? ACorner::kWestSouth : north ? ACorner::kWestNorth : -1;
    if (frame < 0) {
        corner->Hide();
        return;
    }
    corner->Show();
    corner->ShowFrame(frame);
}

void AVellquorrMgr::Shuffle()
{
    // Takes in locked links too and asks nothing about cars; it sets the links directly instead of
    // going through pushes.
    for (auto& row : rgpLink)
        for (auto& node : row)
            for (AVellquorr* link : node)
                if (link) {
                    if (CStatus::Random(2) != 0)
                        link->Show();
                    else
                        link->Hide();
                }
    UpdateCorners(0, 0, nRows, nCols);
}

int AVellquorrMgr::CountVisibleLinks() const
{
    int count = 0;
    // A link sits in one slot only, so going by nodes counts none twice.
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c)
            for (const AVellquorr* link : rgpLink[r][c])
                count += IsShownPiece(link);
    return count;
}

// --- waypoints -------------------------------------------------------------

void AVellquorrMgr::CellOfPoint(CFixPoint point, int& row, int& col, int direction) const
{
    // Makes up for targets lying 6 px short of a node. With origin 0, margin 8 and pitch 40, a
    // vehicle heading east at x 82 is looked up at 88, and (88 + 20) / 40 gives column 2, whose
    // node is at 88. This fits as long as margin plus 20 stays below the pitch. The point is a
    // copy, so the caller's stays put.
    switch (direction) {
    case DIR_N: point.y = point.y - Px(kLookAhead); break;
    case DIR_E: point.x = point.x + Px(kLookAhead); break;
    case DIR_S: point.y = point.y + Px(kLookAhead); break;
    case DIR_W: point.x = point.x - Px(kLookAhead); break;
    default: break;
    }
    row = GridIndex(point.y, nBoardY, nRowPitch);
    col = GridIndex(point.x, nBoardX, nColPitch);
}

// The heading comes from the shared turn priority; the target lies 6 px
// short of the next node, on the node's line after a turn.
int AVellquorrMgr::FindWaypoint(CFixPoint& point, int& direction) const
{
    // A diagonal or unknown direction reports road but leaves point and direction as they were.
    if (!roads::IsStraight(direction))
        return 1;
    int r = 0, c = 0;
    CellOfPoint(point, r, c, direction);
    const CFixed six = Px(kLookAhead);
    const CFixed onePixel = Px(1);
    // Heading east or south from before the board's first pixel: no turn.
    const bool mayTurn = direction == DIR_E ? point.x >= onePixel : direction == DIR_S ? point.y >= onePixel : true;
    // A node outside the grid has no shown sides, so the heading becomes 0 and NoRoad sets the
    // target.
    const int heading = roads::NextHeading(direction, ShownSides(r, c), mayTurn);
    const bool turn = heading != 0 && heading != direction;
    // From column 2 in the example of CellOfPoint, heading east gives 128 - 6 = 122, which the
    // next lookup finds as column 3.
    switch (heading) {
    case DIR_N: point.y = Px(NodeY(r - 1)) + six; break;
    case DIR_E: point.x = Px(NodeX(c + 1)) - six; break;
    case DIR_S: point.y = Px(NodeY(r + 1)) - six; break;
    case DIR_W: point.x = Px(NodeX(c - 1)) + six; break;
    default: return NoRoad(point, direction, r, c);
    }
    // The vehicle turns 6 px before the node's centre line, so the other coordinate is set onto
    // that line: heading east at x 82 and turning north moves x to 88.
    if (turn && (heading == DIR_N || heading == DIR_S))
        point.x = Px(NodeX(c));
    else if (turn)
        point.y = Px(NodeY(r));
    direction = heading;
    return 1;
}

// Without road the target still moves one node on (before the board's
// first node from outside it).
int AVellquorrMgr::NoRoad(CFixPoint& point, int direction, int r, int c) const
{
    const CFixed six = Px(kLookAhead);
    // The heading is kept. A vehicle west of pixel 0 stops 6 px before the first node, from where
    // the next call may allow a turn; otherwise the target can lie beyond the grid's edge. West is
    // the default, as FindWaypoint lets only the four straight directions through.
    switch (direction) {
    case DIR_N: point.y = Px(NodeY(r - 1)) + six; break;
    case DIR_E: point.x = point.x < CFixed() ? Px(NodeX(0)) - six : Px(NodeX(c + 1)) - six; break;
    case DIR_S: point.y = point.y < CFixed() ? Px(NodeY(0)) - six : Px(NodeY(r + 1)) - six; break;
    default: point.x = Px(NodeX(c - 1)) + six; break;
    }
    return 0;
}
