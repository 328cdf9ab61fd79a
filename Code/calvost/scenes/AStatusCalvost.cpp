/*
 * Runs the game's side panel: score, clock, speed slider, level buttons and message lines.
 * LoadAssets has to run before construction, which hands the pictures to the actors. Reports from
 * the game arrive here and either add points to both the score and the round's own total, or go to
 * pGame as a win or a loss; OnPlayerWon and OnPlayerLost then show the outcome. Update counts down
 * one time for messages and bonus boxes and another for the hint line. Level commands record the
 * next level and start a fade rather than switching at once.
 */
#include "calvost/scenes/AStatusCalvost.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "calvost/board/AFlagMgr.h"
#include "calvost/scenes/AGameCalvost.h"
#include "common/CActorButton.h"
#include "common/CActorSlider.h"
#include "common/CActorSprite.h"
#include "common/CAssetFile.h"
#include "common/CClock.h"
#include "common/CEditBox.h"
#include "common/CFileMM.h"
#include "common/COptions.h"
#include "common/CScore.h"
#include "common/CScreen.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"
#include "win32/AppTimer.h"
#include "win32/MApplication.h"
#include "win32/MSound.h"

namespace {
constexpr int kSoundFailed = 68;
// Raw values count 1/256 s, so 614 is about 2.4 s and 307 about 1.2 s.
constexpr CFixed kHalfMessageTime = CFixed::FromRaw(614);
constexpr CFixed kQuarterMessageTime = CFixed::FromRaw(307);

// Panel commands.
constexpr int kKeyShift = 16;
constexpr int kKeyInsert = 45;
constexpr int kKeyPad0 = 96;
constexpr int kKeyPrevLevel = 55;
constexpr int kKeyRestart = 56;
constexpr int kKeyNextLevel = 57;

// Speed slider track, in layout pixels.
constexpr int kKnobLow = 678;
constexpr int kKnobHigh = 771;
constexpr int kKnobStart = 709;
constexpr int kKnobMark = 753;
// 140 x 65536 / 256 = 35840; KnobStep shifts the product right by 16 to get back to pixels.
constexpr int kSpeedPerTick = 35840;  // 140 px/s: pixels x 65536 per 1/256 s

// Button states.
constexpr int kNormal = 0;
constexpr int kPressed = 1;
constexpr int kDisabled = 2;

constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGradeColour = 0xFF00FFFF;
constexpr uint32_t kBonusColour = 0xFFFFFF78;
constexpr uint32_t kBoxColour = 0xFF00007F;

// Fonts of the font manager.
constexpr int kArial16 = 0;
constexpr int kArial12 = 2;
constexpr int kArial10 = 3;
constexpr int kCourier18 = 5;

constexpr int kAwardPoints = 100;
constexpr int kAwardsPerRound = 10;
constexpr int kAtvLossPoints = 1000;
constexpr int kFullScore = 1000;
constexpr int kLargeBonus = 5000;  // above it the bonus counts in 50 a frame

// The panel's assets, in load order after the sounds.
MSound* s_rgpSound[AStatusCalvost::kSoundCount] = {};
CSprite* s_rgpPanelPicture[2] = {};
CSpriteArray* s_pKnobImages = nullptr;
CSpriteArray* s_pPrevImages = nullptr;
CSpriteArray* s_pNextImages = nullptr;
CSpriteArray* s_pRestartImages = nullptr;

struct FailureTexts {
    const char* const* ppszText;
    int nCount;
};

constexpr const char* kCrash[] = {"Only a pile of metal left!", "That's got to hurt!",     "Call an ambulance!",
                                  "Is your insurance paid up?", "Back to driving school!", "Bring out the reserve car!"};
constexpr const char* kNoRoad[] = {"A car needs a road to drive on!", "The road rug was pulled out!",
                                   "No four-wheel driving here!", "Car + No road = Crash!"};
constexpr const char* kFlagOrder[] = {"The flag order was incorrect!"};
constexpr const char* kFlagStep[] = {"Each flag lit must be one greater than the last one passed!"};
constexpr const char* kWrongColour[] = {"A car went through the wrong color flag!"};
constexpr const char* kOil[] = {"Bad, bad, slippery oil!"};
constexpr const char* kNoGas[] = {"You ran out of gas!"};
constexpr const char* kWater[] = {"These cars don't make good submarines!", "I guess metal doesn't float!",
                                  "Doing a little fishing?", "No miracles here!"};
constexpr const char* kTooFast[] = {"Going a bit too fast, perhaps?"};
constexpr const char* kAtvFlag[] = {"An ATV is not allowed to pass its own flag!"};
constexpr const char* kTrain[] = {"Flattened like a pancake!",
                                  "Squished like a bug!",
                                  "Driving a compact?",
                                  "It appears the train won that battle!",
                                  "Bring out the dustpan!",
                                  "Don't mess with trains!"};

// The count is taken from the array's type, so a sentence added to a list above is picked up
// without changing a number.
template <int N>
constexpr FailureTexts Texts(const char* const (&texts)[N])
{
    return {texts, N};
}

// TextsOf indexes this table with the failure reason, so the entries have to stand in the order of
// the reasons.
constexpr FailureTexts kFailureTexts[kFailureReasons] = {
    Texts(kCrash), Texts(kNoRoad), Texts(kFlagOrder), Texts(kFlagStep), Texts(kWrongColour), Texts(kOil),
    Texts(kNoGas), Texts(kWater),  Texts(kTooFast),   Texts(kAtvFlag),  Texts(kTrain)};

const FailureTexts& TextsOf(int reason)
{
    // An unknown reason falls back to the crash sentences instead of reading outside the table.
    return kFailureTexts[reason >= 0 && reason < kFailureReasons ? reason : FAIL_CRASH];
}

constexpr const char* kGradeText[] = {"Unsolved", "Solved", "Solved +", "Solved ++"};

constexpr const char* kTableHeader =
    "               Goal   Actual   Score\r\r    Missles:\r\r     Blocks:\r\r       Time:\r\rRound Bonus:\r\rTotal Bonus:";

// The current difficulty as a table index: 0, 1, any other value 2.
int DifficultyIndex()
{
    const COptions* options = GetOptions();
    const int difficulty = options ? options->nDifficulty : 2;
    return difficulty == 0 ? 0 : difficulty == 1 ? 1 : 2;
}

int EffBonusMode()
{
    const COptions* options = GetOptions();
    return options ? options->nEffBonusMode : 0;
}

// The grade of a win by the Distractions option: 1, 2, any other value 3.
int GradeOfWin()
{
    const COptions* options = GetOptions();
    const int distractions = options ? options->nDistractions : 0;
    return distractions == 0 ? 1 : distractions == 1 ? 2 : 3;
}

// Levels count from 0: with 50 levels, 49 is the last.
int IsLastLevel(int level) { return level >= nLevelCount - 1; }

int AreButtonsSwapped()
{
    return g_pApplication ? g_pApplication->bMouseButtonsSwapped : AreMouseButtonsSwapped();
}

void SetButtonState(CActorButton* button, int state)
{
    if (button)
        button->SetState(state);
}

void HideActor(CActor* actor)
{
    if (actor)
        actor->Hide();
}

ButtonTextDesc TextDesc(int length, int hAlign, int font, uint32_t colour, int shadow)
{
    ButtonTextDesc text;
    text.pText = "";
    text.nMaxLength = length;
    text.nHAlign = hAlign;
    text.nFont = font;
    text.nColour = colour;
    text.bShadow = shadow;
    return text;
}

ButtonBehaviourDesc BehaviourDesc(int kind, int command, int clickable, int box, int digits)
{
    ButtonBehaviourDesc behaviour;
    behaviour.nKind = kind;
    behaviour.nCommand = command;
    behaviour.bClickable = clickable;
    behaviour.nBoxColour = kBoxColour;
    behaviour.bBox = box;
    behaviour.nDigits = digits;
    return behaviour;
}

CFixVector At(int x, int y, int z) { return CFixVector(CFixed(x), CFixed(y), CFixed(z)); }

// A read-only label line of the game scene, hidden unless `shown`.
CEditBox* MakeLine(CScene* scene, CFixVector position, const ButtonTextDesc& text, int shown)
{
    CEditBox* line = new CEditBox(scene, position, text, BehaviourDesc(BUTTON_LABEL, 0, 0, 0, 0));
    // The line is locked against typing; SetLine lifts the lock for as long as it changes the
    // text.
    line->SetReadOnly(1);
    if (!shown)
        line->Hide();
    return line;
}

void FreePicture(CSprite*& picture)
{
    if (picture)
        picture->Release();
    DeleteAndClear(picture);
}
}  // namespace

AStatusCalvost::AStatusCalvost(AGameCalvost* game)
    : CStatus(game), pGameScene(game), nMessageTime(kMessageTime), nHintTime(kMessageTime)
{
    // Progress is cleared before the scores are made. The later steps take the loaded pictures, so
    // a panel made after another one was deleted needs LoadAssets again: the destructor frees
    // them.
    ResetProgress();
    CreateScores();
    CreateLevelButtons();
    CreatePanel();
    CreatePictures();
    CreateMessageBoxes();
    CreateBonusBoxes();
    CreateClock();
    CreateSpeedSlider();
}

AStatusCalvost::~AStatusCalvost() { FreeAssets(); }

int AStatusCalvost::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    int result = 0;
    // A sound that fails is noted and the loop goes on, so the pictures are still read. The reads
    // follow the order of the container: sounds, panel pictures, game over, paused, then the four
    // strips.
    for (MSound*& sound : s_rgpSound)
        if (screen->LoadSound(&sound, assets) != 0)
            result = kSoundFailed;
    for (CSprite*& picture : s_rgpPanelPicture)
        picture = LoadSprite(assets, 1);
    pGameOverPicture = LoadSprite(assets, 1);
    pPausedPicture = LoadSprite(assets, 1);
    for (CSpriteArray** strip : {&s_pKnobImages, &s_pPrevImages, &s_pNextImages, &s_pRestartImages})
        *strip = LoadSpriteArray(assets, 1);
    return result;
}

void AStatusCalvost::FreeAssets()
{
    for (MSound*& sound : s_rgpSound)
        DeleteAndClear(sound);
    for (CSprite*& picture : s_rgpPanelPicture)
        FreePicture(picture);
    for (CSpriteArray** strip : {&s_pKnobImages, &s_pPrevImages, &s_pNextImages, &s_pRestartImages})
        DeleteAndClear(*strip);
    FreePictures();
}

void AStatusCalvost::SetSoundVolume(float volume)
{
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    for (MSound* sound : s_rgpSound)
        if (sound)
            sound->SetVolume(clamped);
}

BSound* AStatusCalvost::GetSound(PanelSound sound)
{
    // Gives null for a number outside the table as well as for a sound that was not loaded; Play
    // is silent in both cases.
    return sound >= 0 && sound < kSoundCount ? s_rgpSound[sound] : nullptr;
}

void AStatusCalvost::Play(PanelSound sound)
{
    if (BSound* played = GetSound(sound))
        played->Play(0);
}

void AStatusCalvost::CreateScores()
{
    const ButtonTextDesc text = TextDesc(10, 1, kArial16, kYellow, 1);
    const ButtonBehaviourDesc behaviour = BehaviourDesc(BUTTON_LABEL, 0, 0, 0, 1);
    pScore = new CScore(pGameScene, this, At(782, 145, 100), text, behaviour, 8);
    SetScore(0);
    pHighScore = new CScore(pGameScene, this, At(782, 209, 100), text, behaviour, 8);
    // The best score is read from storage under the puzzle's name, so each puzzle has its own.
    SetBestScore(ReadBestScore(pGameScene->GetPuzzleName(), 0));
}

void AStatusCalvost::CreateLevelButtons()
{
    const ButtonTextDesc text = TextDesc(8, 0, kArial16, kYellow, 0);
    const auto make = [&](int x, int command, CSpriteArray* images) {
        auto* button = new CActorButton(text, BehaviourDesc(BUTTON_MOMENTARY, command, 1, 0, 0), pGameScene,
                                        At(x, 453, 100), images, 0);
        button->bPinned = 1;
        return button;
    };
    pPrevLevelButton = make(690, kKeyPrevLevel, s_pPrevImages);
    pPrevLevelButton->SetState(kDisabled);
    pRestartButton = make(726, kKeyRestart, s_pRestartImages);
    pNextLevelButton = make(762, kKeyNextLevel, s_pNextImages);
}

void AStatusCalvost::CreatePanel()
{
    pasPanel[0] = new CActorSprite(pGameScene, At(653, 47, 150), s_rgpPanelPicture[0], 0);
    pasPanel[1] = new CActorSprite(pGameScene, At(653, 303, 150), s_rgpPanelPicture[1], 0);
}

void AStatusCalvost::CreatePictures()
{
    pasGameOver = new CActorSprite(pGameScene, At(200, 230, 30), pGameOverPicture, 0);
    pasGameOver->Hide();
    pasPaused = new CActorSprite(pGameScene, At(200, 230, 5), pPausedPicture, 0);
    pasPaused->Hide();
}

void AStatusCalvost::CreateMessageBoxes()
{
    const ButtonTextDesc yellow = TextDesc(64, 0, kArial16, kYellow, 1);
    pMsgEditBox1 = MakeLine(pGameScene, At(328, 35, 20), yellow, 0);
    pMsgEditBox2 = MakeLine(pGameScene, At(328, 510, 20), yellow, 0);
    pMsgEditBox3 = MakeLine(pGameScene, At(328, 568, 20), TextDesc(64, 0, kArial16, kWhite, 1), 0);
    pNameBox = MakeLine(pGameScene, At(726, 414, 20), TextDesc(32, 0, kArial12, kWhite, 1), 1);
    pGradeBox = MakeLine(pGameScene, At(725, 483, 20), TextDesc(16, 0, kArial10, kGradeColour, 1), 1);
}

void AStatusCalvost::CreateBonusBoxes()
{
    const ButtonTextDesc text = TextDesc(128, 1, kCourier18, kBonusColour, 1);
    pBonusBox1 = MakeLine(pGameScene, At(582, 250, 20), text, 0);
    CEditBox** rows[] = {&pBonusBox2, &pBonusBox3, &pBonusBox4, &pBonusBox5, &pBonusBox6};
    // The rows lie 55 pixels apart at 168, 223, 278, 333 and 388. The fourth of them, pBonusBox5,
    // is also used for the plain bonus and moved, so ShowEfficiencyTable puts it back at 333; a
    // change of the spacing has to be made there too.
    int y = 168;
    for (CEditBox** row : rows) {
        *row = MakeLine(pGameScene, At(580, y, 20), text, 0);
        y += 55;
    }
}

void AStatusCalvost::CreateClock()
{
    pClock = new CClock(pGameScene, this, At(785, 335, 100), TextDesc(8, 1, kArial16, kYellow, 1),
                        BehaviourDesc(BUTTON_LABEL, 0, 0, 1, 3), 4, nullptr, 1, 0);
    pClock->pButton->Hide();
}

void AStatusCalvost::CreateSpeedSlider()
{
    pSpeedSlider = new CActorSlider(pGameScene, At(kKnobStart, 275, 40), kKnobLow, kKnobHigh, kKnobStart, kKnobMark,
                                    0, s_pKnobImages, 0);
}

void AStatusCalvost::ResetProgress()
{
    // Efficiency and the solved-difficulty flags belong to this class, so they are cleared here
    // before the base clears its own progress.
    std::fill(std::begin(rglEfficiency), std::end(rglEfficiency), 0);
    std::fill(std::begin(rglDifficultyFlags), std::end(rglDifficultyFlags), 0);
    CStatus::ResetProgress();
}

void AStatusCalvost::SetLevelState(int level, int difficulty, int state)
{
    // The box shows the current level alone, so a state set for another level is stored without
    // touching it. Storing is left to the base in every case.
    if (pGradeBox && level == CGame::nLevel && state >= 1 && state <= 3)
        SetLine(pGradeBox, kGradeText[state], 0);
    CStatus::SetLevelState(level, difficulty, state);
}

void AStatusCalvost::ClearLevelState(int level, int difficulty)
{
    if (pGradeBox && level == CGame::nLevel)
        SetLine(pGradeBox, kGradeText[0], 0);
    CStatus::ClearLevelState(level, difficulty);
}

void AStatusCalvost::ShowGrade()
{
    const int state = GetLevelState(CGame::nLevel, DifficultyIndex());
    if (pGradeBox && state >= 0 && state <= 3)
        SetLine(pGradeBox, kGradeText[state], 0);
}

void AStatusCalvost::SetLine(CEditBox* line, const char* text, int show)
{
    if (!line)
        return;
    // The text can be changed only between these two calls. With show 0 the line keeps its
    // visibility: it is not hidden, so hiding takes a separate call.
    line->SetReadOnly(0);
    line->SetText(text, 0);
    line->SetReadOnly(1);
    if (show)
        line->Show();
}

void AStatusCalvost::HideMessages()
{
    HideActor(pMsgEditBox1);
    HideActor(pMsgEditBox2);
}

void AStatusCalvost::HideHintLine() { HideActor(pMsgEditBox3); }

void AStatusCalvost::HideBonusBoxes()
{
    for (CEditBox* box : {pBonusBox1, pBonusBox2, pBonusBox3, pBonusBox4, pBonusBox5, pBonusBox6})
        HideActor(box);
}

void AStatusCalvost::OnLevelStart(int level, int flag)
{
    // The bonus base is copied for ShowBonus at the end of the round, and both award counters
    // start again from 0. Leftovers of the last round are removed here too: messages, bonus boxes,
    // held mouse buttons and the waiting table.
    const LevelRecord& record = pGameScene->GetLevelRecord(CGame::nLevel);
    nRoundBonusBase = record.lRoundBonus;
    nOilAwards = nMudAwards = 0;
    SetLine(pNameBox, record.szName, 0);
    HideMessages();
    HideHintLine();
    HideBonusBoxes();
    bBoardLeftHeld = bBoardRightHeld = bTableWaiting = bFollowUpShown = 0;
    if (pSpeedSlider) {
        // Each level begins with the slider locked and the knob back at its starting place.
        pSpeedSlider->SetUnlocked(0);
        pSpeedSlider->SetPosition(kKnobStart);
    }
    ShowGrade();
    UpdateLevelButtons(level);
    OnRoundStateChanged();
    HideActor(pasGameOver);
    CStatus::OnLevelStart(level, flag);
}

void AStatusCalvost::UpdateLevelButtons(int level)
{
    SetButtonState(pPrevLevelButton, level == 0 ? kDisabled : kNormal);
    SetButtonState(pNextLevelButton, IsLastLevel(level) ? kDisabled : kNormal);
}

void AStatusCalvost::Update(CFixed elapsed)
{
    if (pScore)
        pScore->Update();
    StepSpeedByMouse(elapsed);
    if (pHighScore)
        pHighScore->Update();
    CStatus::Update(elapsed);
    // On the first update that finds the game over picture visible, the flag is set and the
    // countdowns below are skipped. From the next update on the flag is already set and they run
    // again.
    if (!pGameScene->bGameOverShown && pasGameOver && !pasGameOver->bHidden) {
        pGameScene->bGameOverShown = 1;
        return;
    }
    // The time stands still while the efficiency table waits, so the table cannot vanish unread.
    // Since the time has to be above zero to enter, what follows happens on the one update in
    // which it runs out, and not at all if the start message is showing then.
    if (nMessageTime > CFixed() && !bTableWaiting) {
        nMessageTime = nMessageTime - elapsed;
        if (nMessageTime <= CFixed() && !pGameScene->bStartMessageShown) {
            HideMessages();
            HideBonusBoxes();
            ShowFollowUp();
        }
    }
    if (nHintTime > CFixed()) {
        nHintTime = nHintTime - elapsed;
        if (nHintTime <= CFixed())
            HideHintLine();
    }
}

int AStatusCalvost::KnobStep(CFixed elapsed)
{
    // An elapsed raw 4, which is 1/64 s, gives 143360 >> 16 = 2 pixels. Raw 1 would give 0, so at
    // least one pixel is returned and the knob moves even at very high frame rates. The product is
    // 64 bits wide because 32 would overflow at about 234 s.
    return std::max(1, int((int64_t{elapsed.GetRaw()} * kSpeedPerTick) >> 16));
}

void AStatusCalvost::StepSpeedByMouse(CFixed elapsed)
{
    // No button and both buttons are treated alike: the knob rests. It also rests while the
    // scene's nTimer is above zero.
    if (!pSpeedSlider || pGameScene->nTimer > CFixed() || bBoardLeftHeld == bBoardRightHeld)
        return;
    const int step = KnobStep(elapsed);
    // Exactly one button is held here, so testing the right one is enough. Right means faster, and
    // swapped buttons reverse that: with them swapped, right not held means left is held, and
    // false != true gives faster.
    const bool faster = (bBoardRightHeld != 0) != (AreButtonsSwapped() != 0);
    if (faster)
        pSpeedSlider->StepUp(step);
    else
        pSpeedSlider->StepDown(step);
}

int AStatusCalvost::OnCommand(int key)
{
    switch (key) {
    case kKeyShift:
    case kKeyInsert:
    case kKeyPad0:
        if (pSpeedSlider)
            pSpeedSlider->ToggleUnlocked();
        return 0;
    case kKeyPrevLevel:
        // A refused level command returns 1; the other paths return 0, including those where
        // nothing happens, such as stepping back from level 0.
        if (IsLevelChangeRefused())
            return 1;
        if (CGame::nLevel != 0 && !bWinnerShown && !bNoWinnerShown)
            LeaveLevel(pPrevLevelButton, CGame::nLevel - 1);
        return 0;
    case kKeyRestart:
        if (IsLevelChangeRefused())
            return 1;
        // The running game is ended before the fade begins. Unlike the arrows, restart does not
        // look at the winner flags, so a solved level can be played again.
        pGameScene->GameOver(0);
        LeaveLevel(pRestartButton, CGame::nLevel);
        return 0;
    case kKeyNextLevel:
        if (IsLevelChangeRefused())
            return 1;
        if (IsLastLevel(CGame::nLevel) || bWinnerShown || bNoWinnerShown)
            return 0;
        if (MayAdvanceFrom(CGame::nLevel))
            LeaveLevel(pNextLevelButton, CGame::nLevel + 1);
        else
            RefuseAdvance();
        return 0;
    default:
        return 0;
    }
}

int AStatusCalvost::IsLevelChangeRefused()
{
    // The fade tests also stop a second command during the fade that LeaveLevel has just started,
    // which would otherwise replace nNextLevel.
    return pGameScene->bHelpShown || pGameScene->bGameOverShown || IsLost() || pGameScene->IsFadingOut() ||
           pGameScene->IsFadingIn();
}

void AStatusCalvost::LeaveLevel(CActorButton* button, int level)
{
    // The round is closed first, then the target level is stored, then the fade starts. The level
    // number itself is not changed here.
    EndRound();
    pGameScene->SetAdvancePending(1);
    SetButtonState(button, kPressed);
    pGameScene->nNextLevel = level;
    pGameScene->FadeOut(1, 0);
}

int AStatusCalvost::MayAdvanceFrom(int level) const
{
    // Levels 0 and 1 can always be left. From level 5, one of 3, 4 and 5 has to be solved at the
    // current difficulty, so two unsolved levels in a row can be passed but not three.
    if (level <= 1)
        return 1;
    const int difficulty = DifficultyIndex();
    for (int solved = level - 2; solved <= level; ++solved)
        if (GetLevelState(solved, difficulty) != 0)
            return 1;
    return 0;
}

void AStatusCalvost::RefuseAdvance()
{
    SetLine(pMsgEditBox3, "You cannot advance to the next level yet!", 1);
    // The hint has its own countdown, so it goes after about 2.4 s without disturbing the messages
    // above it.
    nHintTime = kHalfMessageTime;
    Play(SOUND_REFUSED);
}

int AStatusCalvost::SetLeftHeld(int, int)
{
    bBoardLeftHeld = 1;
    return 0;
}

int AStatusCalvost::SetRightHeld(int, int)
{
    bBoardRightHeld = 1;
    return 0;
}

int AStatusCalvost::ReleaseLeft()
{
    bBoardLeftHeld = 0;
    return 0;
}

int AStatusCalvost::ReleaseRight()
{
    bBoardRightHeld = 0;
    return 0;
}

// Reports.

// Without a flag manager no colour has flags left to light.
int AStatusCalvost::IsColourIncomplete(int vehicleType) const
{
    return pGameScene->pFlagMgr && !pGameScene->pFlagMgr->IsColourComplete(vehicleType);
}

void AStatusCalvost::OnFlagScored(AFlagMgr* flags)
{
    // The flag that completes the last colour earns no flag points: it wins the round, and the
    // bonus follows from there. Points go to the score and to nRoundPoints, which OnPlayerWon
    // stores as the level's score.
    if (!flags->AllColoursComplete()) {
        const int points = pGameScene->GetLevelRecord(CGame::nLevel).lFlagPoints;
        AddPoints(points, 0, 0);
        nRoundPoints += points;
        return;
    }
    pGame->PlayerWon(0);
}

void AStatusCalvost::OnOutOfGas(int vehicleType) { OnCarLost(vehicleType, FAIL_NO_GAS); }

void AStatusCalvost::OnCarLost(int vehicleType, int reason)
{
    // A car whose colour has already passed all its flags is no longer needed, so losing it does
    // not lose the round. Running out of gas takes the same path.
    if (IsColourIncomplete(vehicleType))
        pGame->PlayerLost(0, reason);
}

void AStatusCalvost::FailFlagOrder() { pGame->PlayerLost(0, FAIL_FLAG_ORDER); }
void AStatusCalvost::FailFlagStep() { pGame->PlayerLost(0, FAIL_FLAG_STEP); }
void AStatusCalvost::FailWrongColour() { pGame->PlayerLost(0, FAIL_WRONG_COLOUR); }
void AStatusCalvost::FailAtvFlag() { pGame->PlayerLost(0, FAIL_ATV_FLAG); }

void AStatusCalvost::Award(int amount)
{
    AddPoints(amount, 0, 0);
    nRoundPoints += amount;
    Play(SOUND_AWARD);
}

// Once the round is won, lost or over, late events earn nothing, which keeps nRoundPoints as it
// was when the level's score was stored.
int AStatusCalvost::MayAward() const { return pScore && !pGameScene->bGameOverShown && !IsLost() && !IsWon(); }

void AStatusCalvost::AwardAtvLoss()
{
    if (MayAward())
        Award(kAtvLossPoints);
}

void AStatusCalvost::AwardMotorcycle()
{
    if (!MayAward())
        return;
    // The scene decides the amount; 0 means no award, so neither points nor sound.
    if (const int points = pGameScene->AwardMotorcycle())
        Award(points);
}

void AStatusCalvost::AwardTrain()
{
    if (!MayAward())
        return;
    if (const int points = pGameScene->AwardTrain())
        Award(points);
}

void AStatusCalvost::AwardLimited(int& given)
{
    // Each kind has its own counter, passed by reference, and so gives at most 10 x 100 = 1000
    // points until OnLevelStart clears it.
    if (!MayAward() || given >= kAwardsPerRound)
        return;
    ++given;
    Award(kAwardPoints);
}

void AStatusCalvost::AwardOilSpill() { AwardLimited(nOilAwards); }
void AStatusCalvost::AwardMud() { AwardLimited(nMudAwards); }

// Failure and win.

const char* AStatusCalvost::FailureMessage(int reason, int pick)
{
    const FailureTexts& texts = TextsOf(reason);
    // Any pick is brought into the list. The remainder of a negative number is negative in C++:
    // with six sentences, -1 gives -1 and becomes 5.
    const int index = pick % texts.nCount;
    return texts.ppszText[index < 0 ? index + texts.nCount : index];
}

void AStatusCalvost::OnPlayerLost(int player, int reason)
{
    StopClock();
    // With a single sentence there is nothing to draw, so no random number is used.
    const int variants = TextsOf(reason).nCount;
    SetLine(pMsgEditBox1, FailureMessage(reason, variants > 1 ? Random(variants) : 0), 1);
    nMessageTime = kMessageTime;
    Play(reason == FAIL_FLAG_ORDER || reason == FAIL_FLAG_STEP ? SOUND_FLAG_RULE : SOUND_FAILED);
    CStatus::OnPlayerLost(player, reason);
}

void AStatusCalvost::ShowStartMessage()
{
    if (pGameScene->nPlayers == 1) {
        SetLine(pMsgEditBox1, "Start your engines!", 1);
    } else {
        char text[kRowSize];
        // Players count from 0 inside and from 1 on screen.
        std::snprintf(text, sizeof text, "Start your engines, Player %d !!", pGameScene->nCurrentPlayer + 1);
        SetLine(pMsgEditBox1, text, 1);
    }
    HideActor(pMsgEditBox2);
}

void AStatusCalvost::OnPlayerWon(int player)
{
    const int level = CGame::nLevel;
    const int difficulty = DifficultyIndex();
    // The clock has to stop before ShowBonus, which reads its value as the time used.
    StopClock();
    SetLine(pMsgEditBox1, pGameScene->GetLevelRecord(level).szSolvedText, 1);
    // The points of an earlier win on this level are taken out first, so a repeated win replaces
    // them and does not add to them.
    if (GetLevelState(level, difficulty) != 0)
        RemoveLevelScore(level, difficulty);
    CStatus::SetLevelState(level, difficulty, GradeOfWin());  // the grade box follows below
    // ShowBonus sets nRoundBonus, adds it to nRoundPoints and sets bTableWaiting, and the lines
    // below use all three. CheckHighScore has to run before AddPoints because it adds the bonus to
    // the score itself; afterwards the bonus would count twice.
    ShowBonus();
    CheckHighScore();
    nMessageTime = bTableWaiting ? kHalfMessageTime : kMessageTime;
    SetLevelScore(level, difficulty, nRoundPoints);
    // The larger step keeps the count short: 5000 takes 200 steps of 25, and 6000 takes 120 steps
    // of 50.
    AddPoints(nRoundBonus, 1, nRoundBonus > kLargeBonus ? 50 : 25);
    BSound* best = GetSound(SOUND_BEST_SCORE);
    // A new best score has started its own sound just before, and the solved sound gives way to
    // it.
    if (!best || !best->IsPlaying())
        Play(SOUND_SOLVED);
    ShowGrade();
    int unsolved = 0;
    // Stops at the first unsolved level. The praise for solving everything is shown only when
    // there is none, and not after the revisit message has been shown.
    for (int i = 0; i < nLevelCount && !unsolved; ++i)
        unsolved = GetLevelState(i, difficulty) == 0;
    if (unsolved) {
        if (level == 12 && difficulty == 2 && EffBonusMode() == 0)
            SetLine(pMsgEditBox3, "You should try enabling the Efficiency Bonus!", 1);
    } else if (pMsgEditBox3 && !bRevisitShown) {
        ShowAllSolved();
    }
    CStatus::OnPlayerWon(player);
}

void AStatusCalvost::ShowAllSolved()
{
    if (bTableWaiting)
        nMessageTime = kQuarterMessageTime;
    // This takes the same line as the best score message and replaces it if both fall on one win.
    // The flag set next makes ShowFollowUp choose the revisit text.
    SetLine(pMsgEditBox2, "You solved every puzzle on this difficulty level!!  You rock!!", 1);
    rglDifficultyFlags[DifficultyIndex()] = 1;
    bFollowUpShown = 1;
    Play(SOUND_ALL_SOLVED);
}

void AStatusCalvost::ShowBonus()
{
    const int distractions = std::clamp(nDistractions, 0, 2);
    // Each distraction step adds half the base: 2500 becomes 3750 at 1 and 5000 at 2. The half is
    // cut to a whole number before it is multiplied, so 25 gives 25 + 12 x 2 = 49.
    nRoundBonus = nRoundBonusBase + nRoundBonusBase / 2 * distractions;
    const bool allBoxes = pBonusBox1 && pBonusBox2 && pBonusBox3 && pBonusBox4 && pBonusBox5 && pBonusBox6;
    if (DifficultyIndex() == 2 && EffBonusMode() != 0 && allBoxes)
        ShowEfficiencyTable();
    else
        ShowPlainBonus();
    // Added after the branch because the table raises nRoundBonus by the three scores.
    nRoundPoints += nRoundBonus;
}

void AStatusCalvost::ShowPlainBonus()
{
    bTableWaiting = 0;
    if (!pBonusBox5)
        return;
    // Without the table the box stands alone, so it is moved away from its row.
    pBonusBox5->MoveToXY(CFixed(460), CFixed(210));
    std::snprintf(szBonusRow, sizeof szBonusRow, "Round bonus:  %d", nRoundBonus);
    SetLine(pBonusBox5, szBonusRow, 1);
}

void AStatusCalvost::ShowEfficiencyTable()
{
    bTableWaiting = 1;
    const LevelRecord& record = pGameScene->GetLevelRecord(CGame::nLevel);
    struct Figure {
        int goal, actual;
        char* row;
        int asTime;
    };
    const Figure figures[] = {
        {record.lGoalMissiles, pGameScene->GetMissilesFired(), szMissileRow, 0},
        {record.lGoalBlocks, pGameScene->GetVisibleLinkCount(), szBlockRow, 0},
        {record.lGoalTime, GetClockValue(), szTimeRow, 1},
    };
    // The total starts from the round bonus and gains up to 1000 for each figure, so at most 3000
    // more.
    int total = nRoundBonus, percent = 0;
    for (const Figure& figure : figures) {
        const int score = FigureScore(figure.goal, figure.actual);
        FormatRow(figure.row, kRowSize, figure.goal, figure.actual, score, figure.asTime);
        total += score;
        percent += FigurePercent(figure.goal, figure.actual);
    }
    pBonusBox5->MoveToXY(CFixed(580), CFixed(333));
    // The row has to be written while nRoundBonus is still the plain bonus; the next line turns it
    // into the total that the last row and the score use.
    std::snprintf(szBonusRow, sizeof szBonusRow, "%d", nRoundBonus);
    nRoundBonus = total;
    std::snprintf(szTotalRow, sizeof szTotalRow, "%d", nRoundBonus);
    SetLine(pBonusBox1, kTableHeader, 1);
    SetLine(pBonusBox2, szMissileRow, 1);
    SetLine(pBonusBox3, szBlockRow, 1);
    SetLine(pBonusBox4, szTimeRow, 1);
    SetLine(pBonusBox5, szBonusRow, 1);
    SetLine(pBonusBox6, szTotalRow, 1);
    SetLine(pMsgEditBox3, "Press a mouse button to continue", 1);
    // The stored value is the mean of the three, cut to a whole number: 100, 50 and 75 make 225 /
    // 3 = 75.
    if (CGame::nLevel >= 0 && CGame::nLevel < kLevels)
        rglEfficiency[CGame::nLevel] = percent / 3;
}

int AStatusCalvost::FigureScore(int goal, int actual)
{
    // Meeting or beating the goal gives the full 1000; a goal of 20 with 25 used gives 20 x 1000 /
    // 25 = 800. A goal or figure of 0 or less also gives 1000, and that early return keeps the
    // division from meeting a zero.
    const int used = std::min(goal, actual);
    if (used <= 0)
        return kFullScore;
    return int(int64_t{used} * kFullScore / actual);
}

int AStatusCalvost::FigurePercent(int goal, int actual)
{
    // The same rule on a scale of 100, cut down rather than rounded: goal 2 with 3 used gives 66.
    const int used = std::min(goal, actual);
    if (used <= 0)
        return 100;
    return int(int64_t{used} * 100 / actual);
}

void AStatusCalvost::FormatRow(char* out, int size, int goal, int actual, int score, int asTime)
{
    char goalText[kRowSize], actualText[kRowSize];
    if (asTime) {
        FormatSeconds(goalText, goal);
        FormatSeconds(actualText, actual);
    } else {
        std::snprintf(goalText, sizeof goalText, "%d", goal);
        std::snprintf(actualText, sizeof actualText, "%d", actual);
    }
    // The fixed widths keep the figures below the headings in the monospaced font. A negative size
    // becomes 0, since as size_t it would turn into a huge one.
    std::snprintf(out, size_t(std::max(size, 0)), "%5s   %5s    %5d", goalText, actualText, score);
}

// Best score.

void AStatusCalvost::CheckHighScore()
{
    const int stored = ReadBestScore(pGame->GetPuzzleName(), 0);
    if (!pScore)
        return;
    // With no best score stored, the first one is saved without a message, since marking it as
    // shown silences ShowHighScoreMessage.
    if (stored == 0)
        bHighScoreShown = 1;
    // The sum is made in 64 bits and capped at INT_MAX, so a very high score cannot wrap round to
    // a negative one. An equal score is not stored.
    const int64_t candidate = std::min<int64_t>(int64_t{GetScore()} + nRoundBonus, INT_MAX);
    if (candidate > stored)
        StoreHighScore(int(candidate));
}

void AStatusCalvost::StoreHighScore(int score)
{
    WriteBestScore(pGame->GetPuzzleName(), score, 0);
    // Storage and panel are updated on every new best, while the message and its sound come only
    // as long as bHighScoreShown is 0.
    SetBestScore(score);
    ShowHighScoreMessage();
}

void AStatusCalvost::ShowHighScoreMessage()
{
    if (bHighScoreShown)
        return;
    SetLine(pMsgEditBox2, "You have set a new HIGH SCORE!  Awesome!!", 1);
    bFollowUpShown = 1;
    Play(SOUND_BEST_SCORE);
    bHighScoreShown = 1;
}

void AStatusCalvost::ShowFollowUp()
{
    if (!IsWon() || !pMsgEditBox2 || !pMsgEditBox3)
        return;
    // A fully solved difficulty goes before the last level, so winning the last level with
    // everything solved shows the revisit text. After any other win there is no follow-up.
    if (rglDifficultyFlags[DifficultyIndex()]) {
        // Keeps OnPlayerWon from praising the same achievement again when a level is replayed.
        bRevisitShown = 1;
        SetLine(pMsgEditBox2, "You can revisit other levels to improve your score.", 1);
        SetLine(pMsgEditBox3, "Press an arrow button to continue", 1);
    } else if (IsLastLevel(CGame::nLevel)) {
        SetLine(pMsgEditBox2, "You beat the final level! You can go back to unsolved levels.", 1);
        SetLine(pMsgEditBox3, "Press the back arrow to continue", 1);
    } else {
        return;
    }
    bFollowUpShown = 1;
}
