#pragma once
// The game scene: the table of levels, the status panel and the board. It
// starts each level from its record, runs the start countdown with the
// start lights, decides the end of a round (won or lost) and moves on to
// the next level or repeats the level after a fade. It answers the small
// questions the board pieces ask and keeps the level reached per
// difficulty in the settings store. Keys and the mouse drive the launcher
// and the panel; the L key loads a puzzle file when the option allows.
#include <memory>

#include "calvost/level/ALevelTable.h"
#include "common/CGame.h"

class ABridgeMgr;
class ACar;
class ACarMgr;
class AConstructionMgr;
class AFlagMgr;
class AGasMgr;
class ALauncher;
class AMotorcycleMgr;
class AMudMgr;
class AOilSpillMgr;
class ARiverMgr;
class AStatusCalvost;
class AStopSignMgr;
class ATrackMgr;
class ATrainMgr;
class AVehicle;
class AVellquorrMgr;
class CActorAnim;
class CActorButton;
class CActorSprite;
class CFileMM;
class CSceneDialog;
class MFileSpec;

// 1 while the system cursor is shown instead of the launcher.
extern int bUseSystemCursor;

class AGameCalvost : public CGame {
public:
    static constexpr int kMaxLevels = ALevelTable::kMaxLevels;
    static constexpr int kBoardRight = 650;  // client x where the panel begins
    static constexpr int kLauncherMaxX = 640;

    // The screen's origin; linked on top.
    AGameCalvost(CScreen* screen, CFixed originX, CFixed originY);
    // Stores the level reached, frees the assets, then the base.
    ~AGameCalvost() override;

    void OnLButtonDown(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    // Over the panel (x >= 650) or with an overlay: the system cursor; over
    // the board: the launcher.
    void OnMouseMove(int x, int y) override;
    void OnNcMouseMove(int x, int y) override;
    // A dialog of this scene answered: the screen ends it.
    void OnDialogResult(CScene* dialog, int answer) override;
    // After the screen deleted a dialog: quit on the quit dialog's first
    // choice, else the music and the cursor come back.
    void OnChildClosed(CScene* child, int exitCode) override;
    int OnSysKeyUp(int key) override;
    int OnSysKeyDown(int key) override;
    int OnKeyUp(int key) override;
    int OnKeyDown(int key) override;

    // LoadAssets, then the base. The first failure code (69 music, 70 level
    // list, 18 panel assets) after every part has loaded; a malformed
    // container throws CFileException.
    int Load() override;
    // Builds the panel and pieces and starts the level reached.
    int Start() override;
    int Unload() override;
    void SetSfxVolume(float volume) override;
    // The round: countdown, advance, piece ticks, end delay.
    void Update() override;

    // The engine sound stops, then the base.
    void Pause(int flag) override;
    int StartLevel(int level) override;
    int PlayerWon(int player) override;
    int PlayerLost(int player, int reason) override;
    int GetMaxLevels() override;
    void SetAdvancePending(int flag) override;
    // The level reached of every difficulty into "RoundEasy", "RoundChal"
    // and "RoundExp".
    void SaveProgress() override;
    int ShowStartMessage() override;

    // The level table's record of a level (clamped), its name and geometry.
    const LevelRecord& GetLevelRecord(int level) const { return pLevels->GetRecord(level); }
    const char* GetLevelName(int level) const { return pLevels->GetLevelName(level); }
    int GetBoardY() const { return pLevels->GetBoardY(nLevel); }
    int GetBoardX() const { return pLevels->GetBoardX(nLevel); }
    int GetRowPitch() const { return pLevels->GetRowPitch(nLevel); }
    int GetColPitch() const { return pLevels->GetColPitch(nLevel); }
    int GetMargin() const { return pLevels->GetMargin(nLevel); }
    ALevelTable& Levels() { return *pLevels; }
    AStatusCalvost* Panel() const { return pPanel; }

    // The pieces' questions about the current round. Until a kind of piece
    // exists on the board its placement counts as complete; without a gas
    // manager the stations never do.
    int AllCarsLaunched() const;
    int AllTracksPlaced() const;
    int AllRiversPlaced() const;
    int AllBridgesPlaced() const;
    int AllStopSignsPlaced() const;
    int AllConstructionPlaced() const;
    int AllOilSpillsPlaced() const;
    int AllMudPlaced() const;
    int AllGasStationsPlaced() const;
    int AllFlagsPlaced() const;
    int BoardRevealed() const;
    int IsVehicleTypePresent(int vehicleType) const;
    // The gauges' answers (fuel without a gas manager); virtual so tests
    // can stand in for them.
    virtual int HasFuel(int vehicleType) const;
    virtual void ConsumeFuel(int vehicleType);
    void ReportOutOfGas(int vehicleType);
    int CanLaunchCars() const;
    int GetMissilesFired() const;
    int GetVisibleLinkCount() const;
    int AwardMotorcycle();
    int AwardTrain();
    void ApplyDistractions();
    int IsProtectedByBridge(AVehicle* vehicle) const;
    // An oil spill under the car, lying along its heading; virtual so
    // tests can watch the drops.
    virtual void DropOil(ACar& car);
    // The start lights show their second frame; the start message is on.
    void RunStartLights();

    // Overlays: the music stops, the screen fades out and the game pauses;
    // the scene opens once the fade-out is done.
    void RequestOptions();
    void RequestStatistics();
    void RequestHelp();
    // The quit dialog (two choices) and the picture dialog (one), over the
    // paused game without music.
    void ShowQuitDialog();
    void ShowHiddenDialog();

    // The puzzle file at `spec`: with the extension "puz" it is read and
    // checked into level 0 (a refused file leaves level 0 as it was), then
    // the round ends and level 0 starts. 0 when the file was loaded.
    int LoadPuzzle(MFileSpec& spec);

    int bOptionsRequested = 0;
    int bHelpRequested = 0;
    int bStatsRequested = 0;
    CActorButton* pStatsButton = nullptr;
    CActorButton* pQuitButton = nullptr;
    CActorButton* pOptionsButton = nullptr;
    CActorButton* pHelpButton = nullptr;
    int bJHeld = 0;
    int bFHeld = 0;
    int bRoundDecided = 0;
    int bStartLightsSpent = 1;
    int bCelebrated = 0;
    int bCelebrating = 0;
    CFixed nEndDelay;
    CFixed nNextLevelDelay;
    CFixed nShuffleTimer;
    CActorAnim* paaStartLight[2] = {};
    CActorSprite* pasBackground = nullptr;
    CSceneDialog* pQuitDialog = nullptr;
    CSceneDialog* pPictureDialog = nullptr;
    CScene* pOptionsScene = nullptr;
    CScene* pStatsScene = nullptr;
    CScene* pHelpScene = nullptr;
    AStatusCalvost* pPanel = nullptr;
    AVellquorrMgr* pVellquorrMgr = nullptr;
    ACarMgr* pCarMgr = nullptr;
    ARiverMgr* pRiverMgr = nullptr;
    ABridgeMgr* pBridgeMgr = nullptr;
    AGasMgr* pGasMgr = nullptr;
    ATrackMgr* pTrackMgr = nullptr;
    ATrainMgr* pTrainMgr = nullptr;
    AStopSignMgr* pStopSignMgr = nullptr;
    AConstructionMgr* pConstructionMgr = nullptr;
    AMotorcycleMgr* pMotorcycleMgr = nullptr;
    AOilSpillMgr* pOilSpillMgr = nullptr;
    AMudMgr* pMudMgr = nullptr;
    ALauncher* pLauncher = nullptr;
    AFlagMgr* pFlagMgr = nullptr;

private:
    void InitFields();
    int LoadAssets();
    void CreateObjects();
    void CreatePanelButtons();
    void CreateStartLights();
    void KillStartLights();
    // Start lights that ended their strip are gone: forget them.
    void ForgetFinishedStartLights();
    void ReadLevelReached();
    // The paused frame: open a requested scene, a new game, or wait.
    void UpdatePaused();
    // A requested overlay whose fade-out is done is made and started; 1.
    int OpenRequestedOverlay();
    void Request(int AGameCalvost::*flag);
    CSceneDialog* MakeDialog(CSprite* picture, int choices, int x, int y);
    // Escape, X, H, F1, N and O do nothing of their own while help is shown
    // or the screen fades out.
    int IsGuardBlocked();
    // Shows the system cursor in place of the launcher.
    void UseSystemCursor();
    // The cursor's position to OnMouseMove, so launcher and cursor are right.
    void ReplayCursor();
    // 1 while the countdown holds the round.
    int UpdateCountdown();
    // 1 while an advance waits for its delay.
    int UpdateAdvance();
    void UpdateEndDelay();
    // Every manager's frame, in the fixed order.
    void TickManagers();
    void UpdateCelebration();
    // The current difficulty as an index 0..2.
    static int DifficultyIndex();
    int IsLastLevel() const;
    // A win that leaves the level for the next: not the last level, and not
    // the first time every level of the difficulty is solved.
    int WinAdvances() const;
    void ShowCursor();
    int IsCursorShown() const;
    void OpenPuzzleDialog();
    // A click that closes the waiting efficiency table; 1 when it did.
    int CloseWaitingTable(int x, int y);

    std::unique_ptr<ALevelTable> pLevels;
};
