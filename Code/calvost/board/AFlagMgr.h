#pragma once
// The flag manager: it places the round's flags one by one once every other
// kind of board item stands, keeps the counts per colour, judges each flag
// lit by the difficulty's order rules, locks the road link under a lit flag
// at difficulty 1 and 2, and tells the status panel of each flag scored and
// of each rule broken. The flags belong to the scene.
#include "calvost/vehicles/AVehicleMgr.h"
#include "calvost/vehicles/VehicleType.h"

class AFlag;
class BSound;
class CFileMM;
class CScreen;

class AFlagMgr : public AVehicleMgr {
public:
    static constexpr int kMaxFlags = 64;
    // 76/256 s between flags; half that with five or more.
    static constexpr CFixed kInterval = CFixed::FromRaw(76);
    static constexpr CFixed kShortInterval = CFixed::FromRaw(38);

    // Tables cleared, the interval and countdown 76/256 s; publishes itself
    // in g_pFlagMgr. The context (game, panel, board) is the base's.
    AFlagMgr();
    // Clears g_pFlagMgr; the flags belong to the scene.
    ~AFlagMgr() override;

    // The round's flags to come (at most 64) and their interval; tables
    // cleared, every colour's next number 1. The previous round's flags
    // remove themselves at the round reset.
    void SetupRound(const LevelRecord& record) override;
    // Places the next flag when its countdown has run out and every other
    // kind of board item stands.
    void Tick(CFixed dt) override;

    // A flag of its colour was lit: counted, its link locked (difficulty 1
    // and 2), then judged by the rules unless the round is decided; scores
    // or fails the round.
    void OnFlagLit(AFlag* flag);
    // A lit flag of its colour was passed again: the colour's last passed.
    void OnFlagPassedAgain(AFlag* flag);
    // A car of another colour passed: fails the round at difficulty 2.
    void OnWrongColour(AFlag* flag);

    // Every colour has lit all its flags.
    int AllColoursComplete() const;
    // The colour has lit all its flags (always for colour 2 and for a
    // colour without flags).
    int IsColourComplete(int colour) const;
    // The colour's flags run at the complete rate.
    void AnimateColour(int colour);
    // Every flag of the round is placed.
    int AllPlaced() const { return nPlaced == nCount; }

    // The difficulty option as 0, 1 or 2 (any other value counts as 2).
    static int Difficulty();

    // The manager's placement sound, then the flag file's assets. 0, or 68
    // when a sound failed (the rest still loads).
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    // The placement sound, then the flag sound.
    static void SetSoundVolume(float volume);
    static BSound* GetPlacementSound();

    AFlag* rgpFlag[kMaxFlags] = {};
    int rgnTotal[kVehicleTypeSlots] = {};
    int rgnLit[kVehicleTypeSlots] = {};
    int rgnNext[kVehicleTypeSlots] = {};
    int rgnLastPassed[kVehicleTypeSlots] = {};

private:
    // Tracks, rivers, oil, mud, gas stations, stop signs, bridges, the
    // board and the pits all stand.
    int OthersPlaced() const;
    void PlaceNext();
    void ClearTables();
    // The round is decided or the game is over: nothing scores or fails.
    int IsDecided() const;
    // The rule a lit flag breaks (a failure reason), or -1.
    int BrokenRule(const AFlag& flag) const;
    void Score(AFlag& flag);
    void LockLinkUnder(const AFlag& flag);
};

// The one flag manager, for its flags.
extern AFlagMgr* g_pFlagMgr;
