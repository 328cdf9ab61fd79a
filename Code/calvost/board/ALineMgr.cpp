/*
 * Lays a round's lines one per interval, each as a group of pieces, and adds all the crossings at
 * once when the last line is down. The Lists given to the constructor holds pointers to members of
 * LevelRecord, so the same code can read the counts and entries of different kinds of line. Tick
 * decides when, AddRowLine and AddColumnLine work out where, and AddLine fills a free group of
 * rgpLinePiece.
 */
#include "calvost/board/ALineMgr.h"

#include <algorithm>
#include <iterator>

#include "calvost/level/LevelRecord.h"
#include "common/CActor.h"

namespace {
constexpr int kAlongRow = 3;  // the orientation digit of a line along a row
}  // namespace

ALineMgr::ALineMgr(const Lists& lists) : lists(lists) { InitFields(); }

void ALineMgr::InitFields()
{
    bCrossingsPlaced = lLineCount = lCrossCount = 0;
    pLineEntry = pCrossEntry = nullptr;
    for (auto& line : rgpLinePiece)
        std::fill(std::begin(line), std::end(line), nullptr);
    std::fill(std::begin(rgpCrossing), std::end(rgpCrossing), nullptr);
}

void ALineMgr::SetupRound(const LevelRecord& record)
{
    AVehicleMgr::SetupRound(record);
    bCrossingsPlaced = 0;
    // More than the record holds can never be laid: the counts are clamped.
    lLineCount = std::clamp(record.*lists.lineCount, 0, kLines);
    lCrossCount = std::clamp(record.*lists.crossCount, 0, kCrossings);
    pLineEntry = record.*lists.lines;
    pCrossEntry = record.*lists.crossings;
    // One index clears both tables, which relies on kLines equalling kCrossings and on three
    // pieces per line.
    for (int i = 0; i < kCrossings; ++i) {
        for (CActor** slot : {&rgpCrossing[i], &rgpLinePiece[i][0], &rgpLinePiece[i][1], &rgpLinePiece[i][2]})
            if (*slot) {
                (*slot)->Kill();
                *slot = nullptr;
            }
    }
}

void ALineMgr::Tick(CFixed dt)
{
    // CountDown is tested last so that time runs only while a line is due and may be laid.
    if (nCountdown > CFixed() && nPlaced < lLineCount && MayLayLines() && CountDown(dt)) {
        const char* entry = pLineEntry[nPlaced].rgch;
        const int index = EntryNumber(entry, 0, 2);
        if (EntryNumber(entry, 2, 1) == kAlongRow)
            AddRowLine(index);
        else
            AddColumnLine(index);
        PlayLineSound();
        nCountdown = nInterval;
    }
    // AddLine has already raised nPlaced, so crossings appear in the same tick as the last line.
    // Without crossings bCrossingsPlaced stays 0.
    if (!bCrossingsPlaced && lCrossCount && nPlaced == lLineCount)
        PlaceCrossings();
}

void ALineMgr::AddRowLine(int r)
{
    const LevelRecord& l = *pLevel;
    // The line starts one and a half pitches plus the lead outside the board. With a row pitch of
    // 50 and a margin of 10, row 2 lies at lBoardY + 100 + 25 + 10.
    AddLine(l.lBoardX - 3 * l.lColPitch / 2 - kRowLineLead, r * l.lRowPitch + l.lRowPitch / 2 + l.lMargin + l.lBoardY,
            1);
}

void ALineMgr::AddColumnLine(int c)
{
    const LevelRecord& l = *pLevel;
    AddLine(c * l.lColPitch + l.lColPitch / 2 + l.lMargin + l.lBoardX,
            l.lBoardY - 3 * l.lRowPitch / 2 - kColumnLineLead, 0);
}

void ALineMgr::AddLine(int firstX, int firstY, int alongRow)
{
    if (nPlaced >= kLines)
        return;
    CActor** group = nullptr;
    // A group counts as free by its first piece alone.
    for (auto& line : rgpLinePiece)
        if (!line[0]) {
            group = line;
            break;
        }
    if (!group)
        return;
    int x = firstX, y = firstY;
    for (int i = 0; i < kLinePieces; ++i) {
        group[i] = MakePiece(x, y, alongRow);
        (alongRow ? x : y) += kPieceSpacing;
    }
    ++nPlaced;
}

void ALineMgr::PlaceCrossings()
{
    const LevelRecord& l = *pLevel;
    for (int i = 0; i < lCrossCount; ++i) {
        const char* entry = pCrossEntry[i].rgch;
        const int row = EntryNumber(entry, 0, 2), column = EntryNumber(entry, 2, 2);
        // Uses the same half-pitch offsets as the two line methods, so the crossing lands where
        // the lines meet.
        rgpCrossing[i] = MakeCrossing(column * l.lColPitch + l.lColPitch / 2 + l.lMargin + l.lBoardX,
                                      row * l.lRowPitch + l.lRowPitch / 2 + l.lMargin + l.lBoardY);
    }
    bCrossingsPlaced = 1;
}
