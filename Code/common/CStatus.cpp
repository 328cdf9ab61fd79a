/*
 * Keeps a game's score, clock, counter, gauge and level number together with the players' results
 * and the per-level tables, and passes calls on to whichever of these parts exist. A part pointer
 * may be null: setters then do nothing and the value getters return 0. OnLevelStart resets the
 * parts and the current player's flags, Update advances the parts, and EndRound or OnPlayerLost
 * takes the round's points back. IsWon, IsLost and IsActive answer for the current player of
 * pGame, so their results change with the turn.
 */
#include "common/CStatus.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "common/CActorSlider.h"
#include "common/CActorSprite.h"
#include "common/CClock.h"
#include "common/CCounter.h"
#include "common/CEditBox.h"
#include "common/CGame.h"
#include "common/CGaugeLink.h"
#include "common/CScore.h"
#include "common/CSprite.h"

CSprite* CStatus::pGameOverPicture = nullptr;
CSprite* CStatus::pPausedPicture = nullptr;

namespace {
constexpr int kThresholdStep = 100000;
constexpr int kTakeBackSlice = 25;  // points per frame when a round's points go back
bool s_bRandomSeeded = false;
uint32_t s_nRandomState = 1;

bool IsPlayer(int player) { return player >= 0 && player < CStatus::kPlayers; }

bool IsLevelEntry(int level, int difficulty)
{
    return level >= 0 && level < CStatus::kLevels && difficulty >= 0 && difficulty < CStatus::kDifficulties;
}

void ShowPicture(CActorSprite* picture, bool shown)
{
    if (!picture)
        return;
    if (shown)
        picture->Show();
    else
        picture->Hide();
}
}  // namespace

CStatus::CStatus(CGame* game) : pGame(game) { InitFields(); }

// Ends up in SetScore through ResetProgress, so pScore must already be null or valid when this
// runs.
void CStatus::InitFields()
{
    bWinnerShown = bNoWinnerShown = nNavigation = 0;
    nDistractions = nRoundBonus = nRoundPlayer = nRoundPoints = nNextThreshold = 0;
    bLevelBonusEnabled = 1;
    bCountUpFromClock = 1;
    ResetProgress();
    for (int& flag : rglDifficultyFlags)
        flag = 0;
    for (int i = 0; i < kPlayers; ++i) {
        rgbWon[i] = rgbLost[i] = 0;
        rgbActive[i] = 1;
    }
}

CStatus::~CStatus()
{
    // These parts are owned here. The game, the speed slider, the message lines and the picture
    // actors are not deleted, and the static pictures are left to FreePictures.
    delete pScore;
    delete pHighScore;
    delete pGaugeLink;
    delete pCounter;
    delete pLevelNumber;
    delete pClock;
    delete pFrameRate;
}

void CStatus::ResetProgress()
{
    for (int level = 0; level < kLevels; ++level)
        for (int difficulty = 0; difficulty < kDifficulties; ++difficulty)
            rglLevelState[level][difficulty] = rglLevelScore[level][difficulty] = 0;
    SetScore(0);
}

void CStatus::SetLevelState(int level, int difficulty, int state)
{
    if (IsLevelEntry(level, difficulty))
        rglLevelState[level][difficulty] = state;
}

void CStatus::ClearLevelState(int level, int difficulty) { SetLevelState(level, difficulty, 0); }

// Leaves rgbActive alone, so a player who was made inactive stays so.
void CStatus::ClearPlayerResults()
{
    for (int i = 0; i < kPlayers; ++i)
        rgbWon[i] = rgbLost[i] = 0;
}

void CStatus::SetWon(int player, int value)
{
    if (IsPlayer(player))
        rgbWon[player] = value;
}

void CStatus::SetLost(int player, int value)
{
    if (IsPlayer(player))
        rgbLost[player] = value;
}

void CStatus::SetActive(int player, int value)
{
    if (IsPlayer(player))
        rgbActive[player] = value;
}

float CStatus::GetSpeed() { return pSpeedSlider ? pSpeedSlider->GetFraction() : 1.0f; }

void CStatus::OnPlayerWon(int player) { SetWon(player, 1); }

// Negating INT_MIN would overflow, so INT_MAX takes its place.
void CStatus::TakeBackRoundPoints() { AddPoints(nRoundPoints == INT_MIN ? INT_MAX : -nRoundPoints, 1, kTakeBackSlice); }

void CStatus::OnPlayerLost(int player, int)
{
    TakeBackRoundPoints();
    SetLost(player, 1);
}

void CStatus::EndRound()
{
    if (!IsWon())
        TakeBackRoundPoints();
}

void CStatus::EmptyHookA(int) {}

void CStatus::OnTimeOut()
{
    if (pGame)
        pGame->OnTimeOut();
}

void CStatus::OnScoreSet(int score)
{
    // Gives the largest multiple of 100000 strictly below the score: 250000 gives 200000, but
    // exactly 200000 gives 100000, which leaves that bonus to the next CheckBonusThreshold.
    nNextThreshold = score <= kThresholdStep ? 0 : (score - 1) / kThresholdStep * kThresholdStep;
}

void CStatus::OnScoreCounted() {}
void CStatus::OnClockInterval() {}

// The clock stops whatever the flag is; the flag only decides whether the paused picture appears.
void CStatus::Pause(int flag)
{
    if (flag)
        ShowPicture(pasPaused, true);
    StopClock();
}

void CStatus::Resume()
{
    ShowPicture(pasPaused, false);
    // The picture goes in any case, but the clock stays stopped while the start message is up or
    // once the current player has won or lost.
    const bool startMessage = pGame && pGame->bStartMessageShown;
    if (!startMessage && !IsWon() && !IsLost())
        StartClock();
}

void CStatus::ShowGameOver() { ShowPicture(pasGameOver, true); }
void CStatus::UpdateLevelButtons(int) {}
void CStatus::OnRoundStateChanged() {}

void CStatus::CheckBonusThreshold(int score)
{
    // With nNextThreshold at 100000, a score of 199999 returns here and 200000 earns the bonus.
    // The difference is taken in 64 bits so that a very negative score cannot overflow it.
    if (int64_t{score} - nNextThreshold <= kThresholdStep - 1)
        return;
    AddCounter(1);
    // Moves up one step per call, so a score that jumps several steps is caught up by later calls.
    // The sum is clamped because the next step may lie beyond INT_MAX.
    nNextThreshold = int(std::min<int64_t>(int64_t{nNextThreshold} + kThresholdStep, INT_MAX));
}

void CStatus::ShowLine(CEditBox* line, const char* text)
{
    if (!line)
        return;
    line->SetText(text, 1);
    line->Show();
}

void CStatus::HideLine(CEditBox* line)
{
    if (line)
        line->Hide();
}

void CStatus::ShowMessage3(const char* text1, const char* text2, const char* text3)
{
    ShowLine(pMsgEditBox1, text1);
    ShowLine(pMsgEditBox2, text2);
    ShowLine(pMsgEditBox3, text3);
}

void CStatus::ShowMessage2(const char* text1, const char* text2)
{
    ShowLine(pMsgEditBox1, text1);
    ShowLine(pMsgEditBox2, text2);
    HideLine(pMsgEditBox3);
}

void CStatus::ShowMessage(const char* text)
{
    ShowLine(pMsgEditBox1, text);
    HideLine(pMsgEditBox2);
    HideLine(pMsgEditBox3);
}

void CStatus::ShowCongratulations() { ShowLine(pMsgEditBox1, "Congratulations!!"); }
void CStatus::ShowNotThisTime() { ShowLine(pMsgEditBox1, "Oh, no!  Not this time!"); }

void CStatus::ShowWinner()
{
    // The two flags shut out both messages: whichever of ShowWinner and ShowNoWinner runs first
    // blocks the other until the flags are cleared, as OnLevelStart does.
    if (bWinnerShown || bNoWinnerShown)
        return;
    ShowMessage("Winner!  Way to go!");
    bWinnerShown = 1;
}

void CStatus::ShowNoWinner()
{
    if (bWinnerShown || bNoWinnerShown)
        return;
    // With fewer than two players no text is shown, yet the flag is still set and blocks a later
    // ShowWinner.
    const int players = pGame ? pGame->nPlayers : 1;
    if (players == 2)
        ShowMessage("No winner.  You both need work!");
    else if (players > 2)
        ShowMessage("No winner.  You all need work!");
    bNoWinnerShown = 1;
}

void CStatus::GrantLevelBonus()
{
    if (bLevelBonusEnabled && pScore)
        pScore->RequestLevelBonus();
}

void CStatus::RestartScoreCount()
{
    if (pScore)
        pScore->StartCountUp();
}

void CStatus::CountFrame(CFixed elapsed)
{
    if (pFrameRate)
        pFrameRate->CountFrame(elapsed);
}

void CStatus::Update(CFixed elapsed)
{
    if (pGaugeLink)
        pGaugeLink->Update();
    if (pCounter)
        pCounter->Update();
    if (pScore)
        pScore->Update();
    if (pHighScore)
        pHighScore->Update();
    // Of the parts updated here only the clock is given the elapsed time; the frame rate gets it
    // through CountFrame.
    if (pClock)
        pClock->Tick(elapsed);
    if (pFrameRate)
        pFrameRate->Update();
    if (pLevelNumber)
        pLevelNumber->Refresh();
}

void CStatus::OnLevelStart(int level, int flag)
{
    if (pGaugeLink)
        pGaugeLink->OnLevelStart(level, flag);
    if (pScore)
        pScore->ResetRound(level, flag);
    if (pLevelNumber)
        pLevelNumber->Set(level);
    if (pClock) {
        // This has to precede both Reset, so that the clock sees the new flag, and the update of
        // nRoundPlayer below, because IsPlayerChanged compares the current player with the one of
        // the previous round.
        pClock->bResetToStart = IsPlayerChanged();
        pClock->Reset(level, flag);
    }
    if (pFrameRate)
        pFrameRate->ResetRound(level, flag);
    const int player = CurrentPlayer();
    SetLost(player, 0);
    SetWon(player, 0);
    nRoundBonus = nRoundPoints = 0;
    nRoundPlayer = player;
    bWinnerShown = bNoWinnerShown = 0;
}

int CStatus::OnCommand(int) { return 0; }
int CStatus::EmptyHookB() { return 0; }

void CStatus::SetLevelScore(int level, int difficulty, int points)
{
    if (IsLevelEntry(level, difficulty))
        rglLevelScore[level][difficulty] = points;
}

int CStatus::GetLevelState(int level, int difficulty) const
{
    return IsLevelEntry(level, difficulty) ? rglLevelState[level][difficulty] : 0;
}

int CStatus::GetLevelScore(int level, int difficulty) const
{
    return IsLevelEntry(level, difficulty) ? rglLevelScore[level][difficulty] : 0;
}

void CStatus::RemoveLevelScore(int level, int difficulty)
{
    // Takes the stored points off the total but keeps the table entry: a stored 500 becomes
    // AddPoints(-500, 0, 0). A second call would therefore subtract them again.
    const int points = GetLevelScore(level, difficulty);
    if (IsLevelEntry(level, difficulty))
        AddPoints(points == INT_MIN ? INT_MAX : -points, 0, 0);
}

int CStatus::GetScore() const { return pScore ? pScore->GetValue() : 0; }
int CStatus::GetClockValue() const { return pClock ? pClock->GetValue() : 0; }
int CStatus::GetCounter() const { return pCounter ? pCounter->GetValue() : 0; }
// The gauge value is a fraction and the cast drops the rest: 0.5 gives 50, 0.999 gives 99.
int CStatus::GetGaugePercent() const { return pGaugeLink ? int(pGaugeLink->GetValue() * 100.0f) : 0; }
// The level is a static of CGame; pGame only decides whether it is used or 1 is returned.
int CStatus::GetLevelNumber() const { return pGame ? CGame::nLevel : 1; }

void CStatus::SetScore(int score)
{
    if (pScore)
        pScore->Set(score);
}

void CStatus::SetBestScore(int score)
{
    if (pHighScore)
        pHighScore->Set(score);
}

void CStatus::SetCounter(int value)
{
    if (pCounter)
        pCounter->Set(value);
}

void CStatus::AddCounter(int value)
{
    if (pCounter)
        pCounter->Add(value);
}

void CStatus::SetGaugePercent(int percent)
{
    if (pGaugeLink)
        pGaugeLink->SetPercent(percent);
}

void CStatus::AddPoints(int amount, int queued, int slice)
{
    if (pScore)
        pScore->AddPoints(amount, queued, slice);
}

void CStatus::StartClock()
{
    if (pClock)
        pClock->Start();
}

void CStatus::StopClock()
{
    if (pClock)
        pClock->Stop();
}

void CStatus::HideNumber()
{
    if (pLevelNumber)
        pLevelNumber->pButton->Hide();
}

// Without a game the -1 fails IsPlayer, so the queries below answer 0 and SetWon, SetLost and
// SetActive ignore it.
int CStatus::CurrentPlayer() const { return pGame ? pGame->nCurrentPlayer : -1; }

int CStatus::IsWon() const
{
    const int player = CurrentPlayer();
    return IsPlayer(player) ? rgbWon[player] : 0;
}

int CStatus::IsLost() const
{
    const int player = CurrentPlayer();
    return IsPlayer(player) ? rgbLost[player] : 0;
}

int CStatus::IsActive() const
{
    const int player = CurrentPlayer();
    return IsPlayer(player) ? rgbActive[player] : 0;
}

int CStatus::IsPlayerChanged() const
{
    // A single player counts as changed in every round, so OnLevelStart then always sets the
    // clock's bResetToStart.
    const int players = pGame ? pGame->nPlayers : 1;
    return players == 1 || CurrentPlayer() != nRoundPlayer;
}

int CStatus::IsSpeedWithinMark() const { return !pSpeedSlider || pSpeedSlider->IsWithinLimit(); }

void CStatus::FreePictures()
{
    // The pictures are static and shared by all CStatus objects, which is why no destructor frees
    // them. The loop works on the addresses of the pointers so that the statics themselves become
    // null and a repeated call does nothing.
    for (CSprite** picture : {&pGameOverPicture, &pPausedPicture}) {
        if (*picture)
            (*picture)->Release();
        delete *picture;
        *picture = nullptr;
    }
}

// Our own linear congruential generator (the C standard's example), so a
// seed gives the same game on every platform.
int CStatus::Random(int n)
{
    // The time is used only if SeedRandom has not run yet; for a repeatable sequence, seed before
    // the first call.
    if (!s_bRandomSeeded)
        SeedRandom(unsigned(std::time(nullptr)));
    // Guards the modulo below against zero; the generator's state does not advance in this case.
    if (n <= 0)
        return 0;
    s_nRandomState = s_nRandomState * 1103515245u + 12345u;
    // Uses bits 16 to 30 of the state, a value of 0 to 32767, so a larger n never yields more than
    // 32767. From seed 1 the state becomes 1103527590, the bits give 16838, and Random(10) returns
    // 8.
    return int((s_nRandomState >> 16) & 0x7FFF) % n;
}

void CStatus::SeedRandom(unsigned seed)
{
    s_nRandomState = seed;
    s_bRandomSeeded = true;
}
