#pragma once
// The base of the managers that place or launch the items of a round one
// after another on a countdown. It holds the placement interval and
// countdown, a second interval and countdown, the round's level record,
// the number of items and of items placed, a default speed and a bounded
// award counter. Three static pointers, set once by the game scene, give
// every manager the game scene, the status panel and the board.
#include "common/CFixed.h"

class AGameCalvost;
class AStatusCalvost;
class AVellquorrMgr;
struct LevelRecord;

class AVehicleMgr {
public:
    // The defaults: speed 50 px/s, interval 0.5 s, second interval 1.0 s.
    AVehicleMgr();
    // Deletes no actor: the scene owns every vehicle and item.
    virtual ~AVehicleMgr();
    AVehicleMgr(const AVehicleMgr&) = delete;
    AVehicleMgr& operator=(const AVehicleMgr&) = delete;

    // Points of one award: nAwardPoints.
    virtual int GetAward();
    // Both countdowns restart from their intervals, nothing placed yet;
    // overrides call it first. nAwardsGiven is kept.
    virtual void SetupRound(const LevelRecord& record);
    // One running frame of dt seconds; the base does nothing.
    virtual void Tick(CFixed dt);

    // The manager context, stored once before the managers are made.
    static void SetContext(AGameCalvost* game, AStatusCalvost* status, AVellquorrMgr* board);

    // The board's next target for a vehicle at `point` (layout pixels)
    // heading *direction: 1 with road, 0 without; both are replaced. 0
    // without a board.
    static int FindWaypoint(int* direction, CFixPoint* point);

    // The decimal number of `width` characters (at most 7) at `offset` of a
    // list entry; 0 when they hold no number.
    static int EntryNumber(const char* entry, int offset, int width);

    // The Distractions option (0 none, 1 on, 2 twice the motorcycles); 0
    // without options.
    static int Distractions();

    static AGameCalvost* pGame;
    static AStatusCalvost* pStatus;
    static AVellquorrMgr* pBoard;

    int nCount = 0;
    int nPlaced = 0;
    int nSpeed = 50;
    int nAwardPoints = 0;
    int nAwardLimit = 0;
    int nAwardsGiven = 0;
    const char* pchEntry = nullptr;
    const LevelRecord* pLevel = nullptr;
    CFixed nInterval;
    CFixed nCountdown;
    CFixed nInterval2;
    CFixed nCountdown2;

protected:
    // nAwardPoints while fewer than nAwardLimit awards were given (counted
    // from the manager's construction), then 0.
    int GetBoundedAward();
    // nCountdown -= dt; 1 when it has run out.
    int CountDown(CFixed dt);
};
