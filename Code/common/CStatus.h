#pragma once
// The base of a game's status panel: a plain object of the game scene that
// holds the panel's widgets (score, best score, clock, speed slider,
// message lines, pictures), the won, lost and active flags of up to four
// players, the per-level state and score tables, the points of the current
// round and the 100000-point threshold. Widgets are null until a subclass
// makes them; every operation checks.
#include <cstdint>

#include "common/CFixed.h"

class CActorSlider;
class CActorSprite;
class CClock;
class CCounter;
class CEditBox;
class CGame;
class CGaugeLink;
class CNumber;
class CScore;
class CSprite;

class CStatus {
public:
    static constexpr int kPlayers = 4;
    static constexpr int kLevels = 101;
    static constexpr int kDifficulties = 3;

    explicit CStatus(CGame* game);
    // Deletes the owned counters and the clock; the slider, pictures and
    // message lines are actors of the game scene.
    virtual ~CStatus();
    CStatus(const CStatus&) = delete;
    CStatus& operator=(const CStatus&) = delete;

    // Every level's state and score 0, the score 0.
    virtual void ResetProgress();
    // Levels 0..100 and difficulties 0..2; others are ignored.
    virtual void SetLevelState(int level, int difficulty, int state);
    virtual void ClearLevelState(int level, int difficulty);
    virtual void ClearPlayerResults();
    // Players 0..3; others are ignored.
    virtual void SetWon(int player, int value);
    // The speed slider's fraction 0..1; 1.0 without a slider.
    virtual float GetSpeed();
    virtual void OnPlayerWon(int player);
    // Takes the round's points back (queued, 25 a frame); the player lost.
    virtual void OnPlayerLost(int player, int reason);
    // Takes the round's points back unless the current player won.
    virtual void EndRound();
    virtual void EmptyHookA(int a);
    // The clock counted down to 0: the game scene's OnTimeOut.
    virtual void OnTimeOut();
    // The score was set: the next threshold is the largest multiple of
    // 100000 below it.
    virtual void OnScoreSet(int score);
    virtual void OnScoreCounted();
    virtual void OnClockInterval();
    // Shows the paused picture when flag is set; the clock stops.
    virtual void Pause(int flag);
    // Hides the paused picture; the clock runs unless the start message is
    // shown or the current player has won or lost.
    virtual void Resume();
    virtual void ShowGameOver();
    virtual void UpdateLevelButtons(int level);
    virtual void OnRoundStateChanged();
    // After every addition: one counter step when the score passed the
    // next threshold.
    virtual void CheckBonusThreshold(int score);
    virtual void ShowMessage3(const char* text1, const char* text2, const char* text3);
    virtual void ShowMessage2(const char* text1, const char* text2);
    virtual void ShowMessage(const char* text);
    virtual void ShowCongratulations();
    virtual void ShowNotThisTime();
    // Once per round, and not after ShowNoWinner.
    virtual void ShowWinner();
    // Once per round, and not after ShowWinner; no text with one player.
    virtual void ShowNoWinner();
    virtual void GrantLevelBonus();
    virtual void RestartScoreCount();
    virtual void CountFrame(CFixed elapsed);
    // Per frame: gauge link, counter, score, best score, clock, frame rate,
    // level number.
    virtual void Update(CFixed elapsed);
    // Clears the round's state; the clock goes back to its start only when
    // the player changed.
    virtual void OnLevelStart(int level, int flag);
    virtual int OnCommand(int key);
    virtual int EmptyHookB();

    int GetDistractions() const { return nDistractions; }
    void SetDistractions(int value) { nDistractions = value; }
    void SetLevelScore(int level, int difficulty, int points);
    // 0 outside the tables.
    int GetLevelState(int level, int difficulty) const;
    int GetLevelScore(int level, int difficulty) const;
    // The score loses the stored points at once.
    void RemoveLevelScore(int level, int difficulty);
    // The widget's value, 0 without it (the clock in whole seconds).
    int GetScore() const;
    int GetClockValue() const;
    int GetCounter() const;
    int GetGaugePercent() const;
    // CGame::nLevel; 1 without a game scene.
    int GetLevelNumber() const;
    void SetScore(int score);
    void SetBestScore(int score);
    void SetCounter(int value);
    void AddCounter(int value);
    void SetGaugePercent(int percent);
    void AddPoints(int amount, int queued, int slice);
    void StartClock();
    void StopClock();
    void HideNumber();
    // The game scene's current player's flags.
    int IsWon() const;
    int IsLost() const;
    int IsActive() const;
    // One player, or the current player is not the one who began the round.
    int IsPlayerChanged() const;
    // No slider, or its knob is at or short of its mark.
    int IsSpeedWithinMark() const;
    void SetLost(int player, int value);
    void SetActive(int player, int value);

    // The two shared pictures that the game's panel loads once.
    static void FreePictures();
    // A number 0..n-1 from a portable generator (15 bits), seeded with the
    // time on the first call unless SeedRandom came first; 0 for n <= 0.
    static int Random(int n);
    static void SeedRandom(unsigned seed);

    static CSprite* pGameOverPicture;
    static CSprite* pPausedPicture;

    CGame* pGame;
    CScore* pScore = nullptr;
    CScore* pHighScore = nullptr;
    CGaugeLink* pGaugeLink = nullptr;
    CCounter* pCounter = nullptr;
    CNumber* pLevelNumber = nullptr;
    CClock* pClock = nullptr;
    CActorSlider* pSpeedSlider = nullptr;
    CScore* pFrameRate = nullptr;
    CActorSprite* pasGameOver = nullptr;
    CActorSprite* pasPaused = nullptr;
    CEditBox* pMsgEditBox1 = nullptr;
    CEditBox* pMsgEditBox2 = nullptr;
    CEditBox* pMsgEditBox3 = nullptr;
    int rgbWon[kPlayers] = {};
    int rgbLost[kPlayers] = {};
    int rgbActive[kPlayers] = {};
    int bWinnerShown = 0;
    int bNoWinnerShown = 0;
    int bLevelBonusEnabled = 1;
    int bCountUpFromClock = 1;
    int nNavigation = 0;
    int rglLevelState[kLevels][kDifficulties] = {};
    int rglDifficultyFlags[kDifficulties] = {};
    int rglLevelScore[kLevels][kDifficulties] = {};
    int nDistractions = 0;
    int nRoundBonus = 0;
    int nRoundPlayer = 0;
    int nRoundPoints = 0;
    int nNextThreshold = 0;

protected:
    void InitFields();
    // The game scene's current player, or -1 without a game scene.
    int CurrentPlayer() const;
    void TakeBackRoundPoints();
    // A message line gets its text (leading zeros stripped) and is shown.
    static void ShowLine(CEditBox* line, const char* text);
    static void HideLine(CEditBox* line);
};
