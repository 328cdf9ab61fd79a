#pragma once
// The base of a playing scene: the status panel it owns, the players and
// whose turn it is, the current level, a checkpoint of the level start, the
// held arrow and Ctrl keys, the start-message and game-over flags, and the
// rules that record a player as having won or lost. Pausing the scene
// pauses the panel with it.
#include "common/CScene.h"

class CSprite;
class CStatus;

// The state saved at a level start.
struct GameCheckpoint {
    int nLevel = 0;
    int nPlayer = 0;
    int nDifficulty = 0;
    int nScore = 0;
    int nCounter = 0;
    int nSpareA = 0;
    CFixed nClock;
    int nGaugePercent = 0;
    int nSpareB = 0;
    int nSpareC = 0;
};

// Set by the game scene once it has read a puzzle file.
extern int bPuzzleFileLoaded;

class CGame : public CScene {
public:
    static constexpr int kModeCurrentPlayer = 4;  // only the current player is ever marked

    CGame(CScreen* screen, CFixed originX, CFixed originY, int dirtyMode, int onTop, int userValue,
          int collisionOrder);
    // Deletes the status panel.
    ~CGame() override;

    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnRButtonDblClk(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    // Resumes a paused game (and its music unless the start message is
    // shown), not while help or an overlay is shown.
    void OnLButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    // Arrow and Ctrl releases clear their held flags (0); others: the base.
    int OnKeyUp(int key) override;
    // The first key marks bKeyPressed. Arrow and Ctrl presses set their held
    // flags (1); others: the base.
    int OnKeyDown(int key) override;
    int Load() override;
    int Unload() override;
    // The base, then while running the panel's frame count and update.
    void Update() override;
    int OnEscape() override;
    // Not while help, options or statistics are open, nor after the Pause key.
    int CanResume() override;
    void Pause(int flag) override;
    void Resume() override;

    virtual int EmptyHookA(int a, int b);
    // Sets the level and saves the checkpoint; 0.
    virtual int StartLevel(int level);
    virtual int PlayerWon(int player);
    virtual int PlayerLost(int player, int reason);
    virtual void GameOver(int unused);
    virtual void ResetScore();
    virtual void EmptyHookB();
    // The clock ran out: the current player loses unless already decided or
    // bTimeOutLoses is 0.
    virtual void OnTimeOut();
    virtual void SetGameOverShown();
    virtual int GetMaxLevels();
    virtual void SetAdvancePending(int flag);
    virtual void EmptyHookC(int a);
    // Level, player and difficulty; with a panel its score, counter and
    // gauge. Not the clock.
    virtual void RestoreCheckpoint(const GameCheckpoint& record);
    virtual void SaveProgress();
    virtual int GetGameMode();
    virtual void GetCenterX(CFixed* out);
    virtual void GetCenterY(CFixed* out);
    virtual void SetKeyPressed();
    virtual void SaveCheckpoint();
    virtual void HideStartMessage();
    virtual void HideGameOver();
    virtual void EmptyHookD();
    virtual void EmptyHookE();
    virtual int ShowStartMessage();
    virtual int ShowGameOver();

    // Player 0 and clear results, then StartLevel; 0.
    int NewGame(int level);
    // The options value "Players".
    static int GetPlayerCount();
    // The puzzle file's name up to its first '.', else the puzzle number.
    const char* GetPuzzleName();
    // Names the loaded puzzle file (kept for GetPuzzleName) and sets
    // bPuzzleFileLoaded.
    static void SetPuzzleFileName(const char* name);
    // Hands a mouse event to the input recorder (only while bRecording).
    void RecordEvent(int event, int x, int y);

    static int nLevel;
    static int nPuzzleNumber;
    static char szPuzzleName[40];

    CStatus* pStatus = nullptr;
    GameCheckpoint checkpoint;
    CSprite* pStartMessagePicture = nullptr;
    CSprite* pGameOverPicture = nullptr;
    int bSideArrowHeld = 0;
    int bCtrlHeld = 0;
    int bUpArrowHeld = 0;
    int bDownArrowHeld = 0;
    int bAdvancePending = 0;
    int bNewGameRequested = 0;
    int nPlayers = 1;
    int nCurrentPlayer = 0;
    int nNextLevel = 1;
    int rglLevelReached[3] = {};
    CFixed nTimer;
    int bGameOverShown = 0;
    int bStartMessageShown = 0;
    int bOptionsShown = 0;
    int bStatsShown = 0;
    int bRecording = 0;
    int bKeyPressed = 0;
    int bGameOver = 0;
    int bTimeOutLoses = 1;

protected:
    void InitFields();

private:
    // The held flag of an arrow, keypad or Ctrl key; none for other keys.
    int* HeldFlag(int key);
    static void DeletePicture(CSprite*& picture);
};
