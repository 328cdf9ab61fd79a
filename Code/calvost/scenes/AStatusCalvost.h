#pragma once
// The game's status panel right of the board: score, best score, speed
// slider, level buttons, level name and grade, and the message lines and
// bonus boxes it shows over the board. It scores a round from the reports
// of the board pieces (flags, awards, failures), shows the round bonus or
// the efficiency table at a win, keeps the one best score and tells the
// game scene when the player has won or lost.
#include "calvost/scenes/FailureReason.h"
#include "common/CStatus.h"

class AFlagMgr;
class AGameCalvost;
class BSound;
class CActorButton;
class CFileMM;
class CScreen;

class AStatusCalvost : public CStatus {
public:
    static constexpr int kRowSize = 64;
    static constexpr CFixed kMessageTime = CFixed::FromRaw(1228);  // 4.8 s

    // The panel's seven sounds, in load order.
    enum PanelSound : int {
        SOUND_BEST_SCORE,    // S1
        SOUND_SOLVED,        // S2
        SOUND_AWARD,         // S3
        SOUND_FAILED,        // S4
        SOUND_FLAG_RULE,     // S5
        SOUND_ALL_SOLVED,    // S6
        SOUND_REFUSED,       // S7
        kSoundCount
    };

    // Builds every widget of the panel in the game scene.
    explicit AStatusCalvost(AGameCalvost* game);
    // Frees the panel's assets; the widgets belong to the game scene.
    ~AStatusCalvost() override;

    // The panel's part of asset entry 6 (seven sounds, four pictures, four
    // strips), freeing first. 0, or 68 when a sound failed (the rest still
    // loads).
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    // Volume 0..1 of the seven sounds (clamped).
    static void SetSoundVolume(float volume);
    // A loaded sound, or null.
    static BSound* GetSound(PanelSound sound);

    // Efficiency percentages 0, then the base.
    void ResetProgress() override;
    // The grade box follows the current level's state; then the base.
    void SetLevelState(int level, int difficulty, int state) override;
    void ClearLevelState(int level, int difficulty) override;
    // Grade, bonus or efficiency table, best score and follow-up texts.
    void OnPlayerWon(int player) override;
    // The reason's message (reasons outside 0..10 as a crash) and sound.
    void OnPlayerLost(int player, int reason) override;
    // Previous disabled at level 0; next disabled at the last level.
    void UpdateLevelButtons(int level) override;
    // Score steps, speed by mouse, message timers and follow-up texts.
    void Update(CFixed elapsed) override;
    // Name, hidden lines and boxes, knob back to 709 and locked, grade.
    void OnLevelStart(int level, int flag) override;
    // Speed-slider unlock (16, 45, 96) and the level buttons (55, 56, 57);
    // 1 when a level command is refused because the round cannot be left.
    int OnCommand(int key) override;

    // Line 1 "Start your engines!" (with the player's number when several
    // play); line 2 hidden.
    void ShowStartMessage();
    // The grade box shows the current level's state at this difficulty.
    void ShowGrade();
    void HideMessages();
    void HideHintLine();
    void HideBonusBoxes();

    // Presses and releases over the board step the speed slider; 0.
    int SetLeftHeld(int x, int y);
    int SetRightHeld(int x, int y);
    int ReleaseLeft();
    int ReleaseRight();
    // Knob pixels a held button moves the slider in a frame of `elapsed`
    // (140 px/s, at least 1).
    static int KnobStep(CFixed elapsed);

    // Reports of the board pieces. A lost car or an empty tank fails the
    // round only while its type's colour has flags left to light.
    void OnOutOfGas(int vehicleType);
    void OnCarLost(int vehicleType, int reason);
    // A flag scored: the level's flag points at once, but for the flag that
    // completes the last colour, which wins the round.
    void OnFlagScored(AFlagMgr* flags);
    // The flag rules fail the round at once.
    void FailFlagOrder();
    void FailFlagStep();
    void FailWrongColour();
    void FailAtvFlag();
    // Points at once while the round is undecided and the game is not over;
    // oil and mud at most 10 times a round each.
    void AwardAtvLoss();
    void AwardMotorcycle();
    void AwardTrain();
    void AwardOilSpill();
    void AwardMud();

    // The line-1 text of a failure; `pick` chooses among the variants
    // (taken modulo their number).
    static const char* FailureMessage(int reason, int pick);
    // One efficiency row: goal (5), 3 blanks, actual (5), 4 blanks, score
    // (5); time rows format goal and actual as clock texts first.
    static void FormatRow(char* out, int size, int goal, int actual, int score, int asTime);
    // 1000 when min(goal, actual) is 0, else min x 1000 / actual.
    static int FigureScore(int goal, int actual);
    // 100 when min(goal, actual) is 0 (nothing used, or no goal), else
    // min x 100 / actual.
    static int FigurePercent(int goal, int actual);

    AGameCalvost* pGameScene;
    CFixed nMessageTime;
    CFixed nHintTime;
    int bHighScoreShown = 0;
    int bBoardLeftHeld = 0;
    int bBoardRightHeld = 0;
    int bTableWaiting = 0;
    int bFollowUpShown = 0;
    int bRevisitShown = 0;
    int nRoundBonusBase = 0;
    int nOilAwards = 0;
    int nMudAwards = 0;
    CEditBox* pNameBox = nullptr;
    CEditBox* pGradeBox = nullptr;
    CEditBox* pBonusBox1 = nullptr;
    CEditBox* pBonusBox2 = nullptr;
    CEditBox* pBonusBox3 = nullptr;
    CEditBox* pBonusBox4 = nullptr;
    CEditBox* pBonusBox5 = nullptr;
    CEditBox* pBonusBox6 = nullptr;
    CActorSprite* pasPanel[2] = {};
    CActorButton* pPrevLevelButton = nullptr;
    CActorButton* pRestartButton = nullptr;
    CActorButton* pNextLevelButton = nullptr;
    int rglEfficiency[kLevels] = {};
    char szMissileRow[kRowSize] = {};
    char szBlockRow[kRowSize] = {};
    char szTimeRow[kRowSize] = {};
    char szBonusRow[kRowSize] = {};
    char szTotalRow[kRowSize] = {};

private:
    void CreateScores();
    void CreateLevelButtons();
    void CreatePanel();
    void CreatePictures();
    void CreateMessageBoxes();
    void CreateBonusBoxes();
    void CreateClock();
    void CreateSpeedSlider();

    // Unlocks the line, sets its text, locks it again; shown when `show`.
    static void SetLine(CEditBox* line, const char* text, int show);
    // The level buttons' shared refusal: help, game over, a lost round or
    // a fade.
    int IsLevelChangeRefused();
    // Ends the round and fades out to `level`, `button` pressed.
    void LeaveLevel(CActorButton* button, int level);
    // Levels 0 and 1, or one of the last three levels solved.
    int MayAdvanceFrom(int level) const;
    void RefuseAdvance();
    void StepSpeedByMouse(CFixed elapsed);
    // Whether the type's colour still has flags to light; the flag manager
    // answers it.
    int IsColourIncomplete(int vehicleType) const;
    // Not once the round is decided or the game is over.
    int MayAward() const;
    void Award(int amount);
    // One of the 10 awards of its kind this round.
    void AwardLimited(int& given);
    void ShowBonus();
    void ShowPlainBonus();
    void ShowEfficiencyTable();
    void CheckHighScore();
    void StoreHighScore(int score);
    void ShowHighScoreMessage();
    // Every level of this difficulty solved: the line, the flag, S6.
    void ShowAllSolved();
    void ShowFollowUp();
    static void Play(PanelSound sound);
};
