#pragma once
// The board manager: the grid of road links and corner pieces of a round.
// It builds the grid from the level record, reveals the level's roads a
// short time after the round starts, judges and carries out the pushes of
// road links hit by missiles, tells a vehicle at a node where to drive
// next, shuffles the roads for the celebration and counts the shown links.
// The pieces are actors of the game scene, which deletes them.
#include <functional>

#include "calvost/board/RoadRules.h"
#include "calvost/level/LevelRecord.h"
#include "common/CFixed.h"

class ACorner;
class AVellquorr;
class BSound;
class CFileMM;
class CScene;
class CScreen;

// Why a push was refused, or that it happened.
enum PushOutcome : int {
    PUSH_MOVED = 0,
    PUSH_LOCKED,             // the hit link is locked
    PUSH_WRONG_ORIENTATION,  // north/south push horizontal links, east/west vertical ones
    PUSH_OFF_GRID,           // no cell of the grid beyond the link
    PUSH_DESTINATION_SHOWN,  // the far side of the cell is road already
    PUSH_SWEPT_LOCKED,       // a side the push toggles is locked (difficulty 1 and 2)
    PUSH_CAR,                // a car stands in the cell
};

class AVellquorrMgr {
public:
    static constexpr int kGridSize = kMapSize;
    static constexpr int kHorizontal = roads::kHorizontal;  // a node's east link
    static constexpr int kVertical = roads::kVertical;      // a node's south link

    // Empty grid, geometry 0, reveal delay and countdown 0.5 s.
    explicit AVellquorrMgr(CScene* scene);
    // Deletes no piece: the scene owns them.
    virtual ~AVellquorrMgr() = default;
    AVellquorrMgr(const AVellquorrMgr&) = delete;
    AVellquorrMgr& operator=(const AVellquorrMgr&) = delete;

    // The round's grid, every piece hidden until the reveal: rebuilt when
    // the row or column count changes, else moved to the record's geometry.
    void SetupRound(const LevelRecord& level);
    // Counts the reveal down; at 0 shows the map's links once, with the
    // move sound.
    void Tick(CFixed dt);

    // PUSH_MOVED when the link (row, col) may be pushed towards `direction`
    // (1, 3, 5, 7) across the cell beyond it, else the reason.
    PushOutcome CanMoveLink(int row, int col, int direction) const;
    // The push: the cell's far side shown, its two other sides toggled, its
    // corners redrawn, the move sound. The hit link hides itself.
    void MoveLink(int row, int col, int direction);
    // At difficulty 1 and 2 the link (row, col) of the orientation is locked
    // until the round reset; nothing where the grid has no such link.
    void LockLink(int row, int col, int orientation);
    // Reports a missile's push to the observer, if any.
    void ReportPush(int row, int col, int direction, PushOutcome outcome) const;

    // The next target of a vehicle at `point` (layout pixels) heading
    // `direction`: straight on, else a turn by fixed priority. 1 when it has
    // road, 0 when it has none; point and direction are replaced.
    int FindWaypoint(CFixPoint& point, int& direction) const;
    // The node a vehicle at `point` heading `direction` reaches next.
    void CellOfPoint(CFixPoint point, int& row, int& col, int direction) const;
    // Corner frames of the nodes in rows row0..row1-1, columns col0..col1-1.
    void UpdateCorners(int row0, int col0, int row1, int col1);
    // Every link shown or hidden at random; every corner redrawn.
    void Shuffle();
    // Shown links of the grid, both orientations.
    int CountVisibleLinks() const;

    // The link of the table at (row, col) of an orientation; null outside
    // the table or where the grid has no such link.
    AVellquorr* GetLink(int row, int col, int orientation) const;
    ACorner* GetCorner(int row, int col) const;
    // Node position, whole layout pixels.
    int NodeX(int col) const { return nBoardX + nMargin + col * nColPitch; }
    int NodeY(int row) const { return nBoardY + nMargin + row * nRowPitch; }

    // The board file's sounds and strips of asset entry 6: the move sound,
    // then the link file's and the corner file's. 0, or 68 when a sound
    // failed (the rest still loads).
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    // Effects volume 0..1 of the move sound, then the blocked sound.
    static void SetSoundVolume(float volume);
    static BSound* GetMoveSound();

    AVellquorr* rgpLink[kGridSize][kGridSize][2] = {};
    ACorner* rgpCorner[kGridSize][kGridSize] = {};
    int nRows = 0;
    int nCols = 0;
    int nBoardY = 0;
    int nBoardX = 0;
    int nRowPitch = 0;
    int nColPitch = 0;
    int nMargin = 0;
    char rgchMap[kGridSize][kGridSize] = {};
    CFixed nRevealDelay;
    CFixed nRevealCountdown;
    int bRevealed = 0;
    // Told of every push a missile tries (row, column, direction, outcome).
    std::function<void(int, int, int, PushOutcome)> onPush;

private:
    using Side = roads::Side;

    // A link of a node of the grid; a node outside the grid has none.
    AVellquorr* NodeLink(int row, int col, Side side) const;
    int IsShown(int row, int col, Side side) const;
    // The node's shown links as a mask of roads::SideBit.
    unsigned ShownSides(int row, int col) const;
    // The target of a vehicle at node (r, c) that has no road on.
    int NoRoad(CFixPoint& point, int direction, int r, int c) const;
    int IsNode(int row, int col) const;
    // The cell a push of link (row, col) towards `direction` crosses;
    // false when it lies off the grid or the direction is not straight.
    bool CrossedCell(int row, int col, int direction, int& cellRow, int& cellCol) const;
    // The cell side that a push towards `direction` shows (0) or toggles (1, 2).
    AVellquorr* PushedSide(int cellRow, int cellCol, int direction, int which) const;
    // No car but the all-terrain vehicle in the cell the push crosses.
    int IsCellFree(int row, int col, int direction) const;
    void HideAll();
    void KillAll();
    void Build();
    void PlaceAll();
    void Reveal();
    // Layout positions and depths of the pieces.
    CFixVector LinkPosition(int row, int col, int orientation) const;
    CFixVector CornerPosition(int row, int col) const;
    void UpdateCorner(int row, int col);

    CScene* pScene;
};
