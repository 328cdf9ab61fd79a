/*
 * Keeps the state of a game in play and passes pauses, frame times and results on to a status
 * panel. The panel is optional: the constructor leaves pStatus null, and code that uses it tests
 * it first. NewGame leads to StartLevel, which saves a checkpoint; PlayerWon, PlayerLost and
 * GameOver stop the recording of mouse events. Level, puzzle number and puzzle names are static,
 * so CGame objects share them.
 */
#include "common/CGame.h"

#include <cstring>

#include "common/CInputRecorder.h"
#include "common/COptions.h"
#include "common/CScreen.h"
#include "common/CSprite.h"
#include "common/CStatus.h"
#include "win32/MStrings.h"

int CGame::nLevel = 0;
int CGame::nPuzzleNumber = 0;
char CGame::szPuzzleName[40] = {};
int bPuzzleFileLoaded = 0;

namespace {
constexpr CFixed kInitialTimer = CFixed(3);
constexpr int kKeyCtrl = 17, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr int kKeypad2 = 98, kKeypad4 = 100, kKeypad6 = 102, kKeypad8 = 104;
constexpr int kNoStatusGauge = 100, kNoStatusCounter = 1;

char s_szPuzzleFileName[256] = {};

int OptionDifficulty()
{
    COptions* options = GetOptions();
    return options ? options->nDifficulty : 0;
}
}  // namespace

CGame::CGame(CScreen* screen, CFixed originX, CFixed originY, int dirtyMode, int onTop, int userValue,
             int collisionOrder)
    : CScene(screen, originX, originY, dirtyMode, onTop, userValue, collisionOrder)
{
    InitFields();
}

// Overwrites the panel and picture pointers without deleting them, so none may be held here.
// SaveCheckpoint comes last because it reads the level, player and panel set above. During
// construction the call reaches this class's SaveCheckpoint, not a subclass's override.
void CGame::InitFields()
{
    nPlayers = GetPlayerCount();
    nCurrentPlayer = 0;
    nNextLevel = 1;
    for (int& reached : rglLevelReached)
        reached = 0;
    nTimer = kInitialTimer;
    nLevel = 0;
    nPuzzleNumber = 0;
    bSideArrowHeld = bCtrlHeld = bUpArrowHeld = bDownArrowHeld = 0;
    bAdvancePending = bNewGameRequested = 0;
    bGameOverShown = bStartMessageShown = bOptionsShown = bStatsShown = 0;
    bRecording = bKeyPressed = bGameOver = 0;
    bTimeOutLoses = 1;
    pStartMessagePicture = pGameOverPicture = nullptr;
    pStatus = nullptr;
    SaveCheckpoint();
}

CGame::~CGame()
{
    delete pStatus;
    DeletePicture(pStartMessagePicture);
    DeletePicture(pGameOverPicture);
}

void CGame::OnLButtonDown(int x, int y)
{
    // The press of a click that ends a pause stays out of the recording; the other button handlers
    // record whether paused or not.
    if (bRecording && !bPaused)
        RecordEvent(EV_LBUTTONDOWN, x, y);
}

void CGame::OnLButtonDblClk(int x, int y)
{
    if (bRecording)
        RecordEvent(EV_LBUTTONDBLCLK, x, y);
}

void CGame::OnRButtonDown(int x, int y)
{
    if (bRecording)
        RecordEvent(EV_RBUTTONDOWN, x, y);
}

void CGame::OnRButtonDblClk(int x, int y)
{
    if (bRecording)
        RecordEvent(EV_RBUTTONDBLCLK, x, y);
}

void CGame::OnRButtonUp(int x, int y)
{
    if (bRecording)
        RecordEvent(EV_RBUTTONUP, x, y);
}

void CGame::OnLButtonUp(int x, int y)
{
    if (bPaused && !bHelpShown && !bOverlayShown) {
        // Resume runs without asking CanResume, so a click also ends a pause made with the Pause
        // key.
        Resume();
        if (!bStartMessageShown)
            pScreen->ResumeMusic();
    }
    if (bRecording)
        RecordEvent(EV_LBUTTONUP, x, y);
}

void CGame::OnMouseMove(int, int) {}

// Left and right, on arrows or keypad, share one flag, which follows the latest press or release
// and does not count keys: Left down, Right down, Left up leaves bSideArrowHeld at 0 with Right
// still down.
int* CGame::HeldFlag(int key)
{
    switch (key) {
    case kKeyCtrl:
        return &bCtrlHeld;
    case kKeyLeft:
    case kKeyRight:
    case kKeypad4:
    case kKeypad6:
        return &bSideArrowHeld;
    case kKeyUp:
    case kKeypad8:
        return &bUpArrowHeld;
    case kKeyDown:
    case kKeypad2:
        return &bDownArrowHeld;
    default:
        return nullptr;
    }
}

int CGame::OnKeyUp(int key)
{
    if (int* held = HeldFlag(key)) {
        *held = 0;
        return 0;
    }
    return CScene::OnKeyUp(key);
}

int CGame::OnKeyDown(int key)
{
    if (!bKeyPressed)
        SetKeyPressed();
    if (int* held = HeldFlag(key)) {
        *held = 1;
        return 1;
    }
    return CScene::OnKeyDown(key);
}

int CGame::Load() { return 0; }
int CGame::Unload() { return 0; }

void CGame::Update()
{
    CScene::Update();
    if (bRunning && pStatus) {
        pStatus->CountFrame(nElapsed);
        pStatus->Update(nElapsed);
    }
}

int CGame::OnEscape()
{
    CScene::OnEscape();
    return 1;
}

int CGame::CanResume()
{
    if (bHelpShown || bOptionsShown || bStatsShown)
        return 0;
    return !bUserPaused;
}

void CGame::Pause(int flag)
{
    if (pStatus)
        pStatus->Pause(flag);
    CScene::Pause(flag);
}

void CGame::Resume()
{
    if (pStatus)
        pStatus->Resume();
    CScene::Resume();  // also ends a pause the user made with the key
}

int CGame::EmptyHookA(int, int) { return 0; }

int CGame::StartLevel(int level)
{
    nLevel = level;
    SaveCheckpoint();
    bRecording = 0;
    bGameOver = 0;
    return 0;
}

// The argument matters only in mode 2, which a subclass must choose by overriding GetGameMode.
// There the given player is marked as well as the current one: with player 1 given and player 0
// current, both become won and inactive. With -1 only the current player is marked.
int CGame::PlayerWon(int player)
{
    const int mode = GetGameMode();
    if (pStatus) {
        pStatus->OnRoundStateChanged();
        if (mode == 2 && player != -1) {
            pStatus->SetWon(player, 1);
            pStatus->SetActive(player, 0);
        }
        pStatus->SetWon(nCurrentPlayer, 1);
        pStatus->SetActive(nCurrentPlayer, 0);
    }
    bRecording = 0;
    return 0;
}

int CGame::PlayerLost(int, int)
{
    if (pStatus) {
        pStatus->SetLost(nCurrentPlayer, 1);
        pStatus->SetActive(nCurrentPlayer, 0);
    }
    bRecording = 0;
    return 0;
}

void CGame::GameOver(int)
{
    bGameOver = 1;
    bRecording = 0;
}

void CGame::ResetScore()
{
    if (pStatus)
        pStatus->SetScore(0);
}

void CGame::EmptyHookB() {}

void CGame::OnTimeOut()
{
    if (pStatus && !pStatus->IsWon() && !pStatus->IsLost() && bTimeOutLoses)
        PlayerLost(nCurrentPlayer, 0);
}

void CGame::SetGameOverShown() { bGameOverShown = 1; }
int CGame::GetMaxLevels() { return 1; }
void CGame::SetAdvancePending(int flag) { bAdvancePending = flag; }
void CGame::EmptyHookC(int) {}

// The difficulty goes back into the options object, so the setting itself changes. The counter is
// set exactly as stored, since SaveCheckpoint has already made its deduction.
void CGame::RestoreCheckpoint(const GameCheckpoint& record)
{
    nLevel = record.nLevel;
    nCurrentPlayer = record.nPlayer;
    if (COptions* options = GetOptions())
        options->nDifficulty = record.nDifficulty;
    if (pStatus) {
        pStatus->SetScore(record.nScore);
        pStatus->SetCounter(record.nCounter);
        pStatus->SetGaugePercent(record.nGaugePercent);
    }
}

void CGame::SaveProgress() {}
int CGame::GetGameMode() { return kModeCurrentPlayer; }
void CGame::GetCenterX(CFixed* out) { *out = CFixed(400); }
void CGame::GetCenterY(CFixed* out) { *out = CFixed(300); }
void CGame::SetKeyPressed() { bKeyPressed = 1; }

void CGame::SaveCheckpoint()
{
    checkpoint.nLevel = nLevel;
    checkpoint.nPlayer = nCurrentPlayer;
    checkpoint.nDifficulty = OptionDifficulty();
    if (pStatus) {
        checkpoint.nScore = pStatus->GetScore();
        checkpoint.nGaugePercent = pStatus->GetGaugePercent();
        checkpoint.nClock = CFixed(pStatus->GetClockValue());
        // A level not yet won is stored with one less, so that restoring it costs one: a counter
        // of 3 is saved as 2, but as 3 when IsWon holds.
        checkpoint.nCounter = pStatus->GetCounter() - (pStatus->IsWon() ? 0 : 1);
    } else {
        checkpoint.nScore = 0;
        checkpoint.nClock = CFixed();
        checkpoint.nGaugePercent = kNoStatusGauge;
        checkpoint.nCounter = kNoStatusCounter;
    }
    checkpoint.nSpareA = checkpoint.nSpareB = checkpoint.nSpareC = 0;
}

// Nulls the caller's pointer through the reference, so a later Hide call or the destructor finds
// nothing to delete. Release needs the object, so it precedes the delete.
void CGame::DeletePicture(CSprite*& picture)
{
    if (picture)
        picture->Release();
    delete picture;
    picture = nullptr;
}

void CGame::HideStartMessage()
{
    DeletePicture(pStartMessagePicture);
    bStartMessageShown = 0;
}

void CGame::HideGameOver()
{
    DeletePicture(pGameOverPicture);
    bGameOverShown = 0;
}

void CGame::EmptyHookD() {}
void CGame::EmptyHookE() {}

int CGame::ShowStartMessage()
{
    bStartMessageShown = 1;
    return 0;
}

int CGame::ShowGameOver()
{
    bGameOverShown = 1;
    return 0;
}

// The player and the old results are reset first because StartLevel saves the checkpoint, which
// records the player and depends on IsWon for the counter.
int CGame::NewGame(int level)
{
    nCurrentPlayer = 0;
    if (pStatus)
        pStatus->ClearPlayerResults();
    StartLevel(level);
    return 0;
}

int CGame::GetPlayerCount()
{
    COptions* options = GetOptions();
    return options ? options->nPlayers : 1;
}

const char* CGame::GetPuzzleName()
{
    if (!bPuzzleFileLoaded) {
        MStrings::IntToText(nPuzzleNumber, szPuzzleName);
        return szPuzzleName;
    }
    // Only the copy is cut, so the stored file name keeps its extension; a name such as a.b.c
    // comes out as a. The returned static buffer is overwritten by the next call.
    MStrings().Copy(szPuzzleName, s_szPuzzleFileName);
    MStrings::CutAt(szPuzzleName, '.');
    return szPuzzleName;
}

void CGame::SetPuzzleFileName(const char* name)
{
    s_szPuzzleFileName[0] = '\0';
    // Appending to the emptied buffer copies at most 255 characters and, unlike strncpy, always
    // adds the terminating zero.
    std::strncat(s_szPuzzleFileName, name, sizeof s_szPuzzleFileName - 1);
    bPuzzleFileLoaded = 1;
}

void CGame::RecordEvent(int event, int x, int y)
{
    CInputRecorder* recorder = CInputRecorder::Get(this);
    if (!recorder)
        return;
    SceneEventRecord record;
    record.nType = event;
    // Coordinates are kept in 16 bits: -32768 to 32767 pass unchanged, values beyond that wrap.
    record.nX = static_cast<int16_t>(x);
    record.nY = static_cast<int16_t>(y);
    recorder->Record(&record);
}
