#pragma once
// The shared base of the river and railway managers: a round's lines (up
// to four, each drawn as three pieces 240 px apart along the channel
// between two node rows or columns) are laid one per interval once the
// kinds they wait for are complete, each with the manager's sound, and
// every crossing of the round comes at once with the last line. The pieces
// belong to the scene; the manager kills them when a new round is set up.
#include "calvost/vehicles/AVehicleMgr.h"

class CActor;
struct ItemEntry;

class ALineMgr : public AVehicleMgr {
public:
    static constexpr int kLines = 4;
    static constexpr int kLinePieces = 3;
    static constexpr int kCrossings = 4;
    static constexpr int kPieceSpacing = 240;  // px between two pieces of a line
    static constexpr int kRowLineLead = 10;    // px a row line starts further out
    static constexpr int kColumnLineLead = 9;

    // The previous round's pieces and crossings killed; the counts of the
    // record (at most four lines and four crossings) copied.
    void SetupRound(const LevelRecord& record) override;
    // Lays the next line when its countdown has run out and the waits are
    // over; then, with the last line, every crossing at once.
    void Tick(CFixed dt) override;

    // Every line of the round laid.
    int AllPlaced() const { return lLineCount == nPlaced; }

    // The three pieces of a line between node rows r and r + 1 (columns c
    // and c + 1), from just left of (above) the board.
    void AddRowLine(int r);
    void AddColumnLine(int c);

    int bCrossingsPlaced = 0;
    int lLineCount = 0;
    int lCrossCount = 0;
    const ItemEntry* pLineEntry = nullptr;
    const ItemEntry* pCrossEntry = nullptr;
    CActor* rgpLinePiece[kLines][kLinePieces] = {};
    CActor* rgpCrossing[kCrossings] = {};

protected:
    // Where the record keeps the manager's two lists.
    struct Lists {
        int LevelRecord::*lineCount;
        ItemEntry (LevelRecord::*lines)[kLines];
        int LevelRecord::*crossCount;
        ItemEntry (LevelRecord::*crossings)[kCrossings];
    };
    explicit ALineMgr(const Lists& lists);

    // The kinds the lines wait for are complete.
    virtual int MayLayLines() const = 0;
    // A new piece (shown) or crossing at a layout point.
    virtual CActor* MakePiece(int x, int y, int alongRow) = 0;
    virtual CActor* MakeCrossing(int x, int y) = 0;
    virtual void PlayLineSound() = 0;

private:
    void InitFields();
    void AddLine(int firstX, int firstY, int alongRow);
    void PlaceCrossings();

    Lists lists;
};
