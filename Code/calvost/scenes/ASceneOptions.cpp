/*
 * Lets the player change the game's settings and, on OK, puts them into effect. Load reads the
 * pictures that Start hands to the buttons and sliders, so it has to run first; Start then presses
 * the buttons and places the knobs from the stored options. While the scene is open the controls
 * alone hold the player's choices: key presses change button states, and the options stay as they
 * were until Enter is released. ApplyChoices then reads the controls back, saves, and begins a new
 * game where the difficulty or the distractions changed.
 */
#include "calvost/scenes/ASceneOptions.h"

#include <algorithm>
#include <cmath>

#include "calvost/scenes/AGameCalvost.h"
#include "calvost/scenes/AStatusCalvost.h"
#include "common/CActorButton.h"
#include "common/CActorSlider.h"
#include "common/CActorSprite.h"
#include "common/CFileMM.h"
#include "common/COptions.h"
#include "common/CScreen.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"

namespace {

constexpr int kAssetEntry = 3;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyX = 'X';
constexpr int kKnobStart = 425;
// Pixels of track per volume step, single precision as the knob was
// always placed with it.
constexpr float kKnobScale = 2.03f;

// The scene's pictures of asset entry 3.
CSprite* s_pBackground = nullptr;
CSpriteArray* s_pOkStrip = nullptr;
CSpriteArray* s_pCancelStrip = nullptr;
CSpriteArray* s_pChoiceStrip = nullptr;
CSprite* s_pKnob = nullptr;

void FreeAssets()
{
    DeleteAndClear(s_pBackground);
    DeleteAndClear(s_pOkStrip);
    DeleteAndClear(s_pCancelStrip);
    DeleteAndClear(s_pChoiceStrip);
    DeleteAndClear(s_pKnob);
}

// The choice groups by their first button and size, in button order.
enum Group { kDifficulty, kDistractions, kDisplay, kMouse, kEffBonus, kGame, kGroups };
struct ChoiceGroup {
    int first;
    int count;
};
// The groups lie end to end, cover the buttons 0 to 13 and follow the order of the enum above;
// GroupOf, Choose and Chosen depend on all three.
constexpr ChoiceGroup kGroupTable[kGroups] = {{0, 3}, {3, 3}, {6, 2}, {8, 2}, {10, 2}, {12, 2}};
constexpr int kNewGame = 1;  // N in the game group

int GroupOf(int index)
{
    // Walks to the first group that ends beyond the index: 7 passes the ends 3 and 6 and stops at
    // kDisplay, which ends at 8. The index has to be 0 to 13, or the walk would run off the table.
    int group = 0;
    while (index >= kGroupTable[group].first + kGroupTable[group].count)
        ++group;
    return group;
}

// The places of the choice buttons A to N.
struct Place {
    int x, y;
};
constexpr Place kChoicePlaces[ASceneOptions::kChoices] = {
    {310, 70},  {440, 70},  {614, 70},  {310, 118}, {440, 118}, {614, 118}, {310, 276},
    {474, 276}, {310, 324}, {474, 324}, {310, 372}, {474, 372}, {310, 420}, {474, 420},
};

// A value of 0, 1 or anything else as the choice 0, 1 or 2 of a group of three.
int ChoiceOfThree(int value) { return value == 0 || value == 1 ? value : 2; }

CFixVector At(int x, int y, int z) { return CFixVector(CFixed(x), CFixed(y), CFixed(z)); }

void ShowState(CActorButton* button, int state)
{
    // The buttons are null until Build has made them, and a key handler that runs before that has
    // nothing to show.
    if (button)
        button->SetState(state);
}

}  // namespace

ASceneOptions::ASceneOptions(CScreen* screen, AGameCalvost* game) : ASceneOverlay(screen, SCENE_OPTIONS), pGame(game)
{
}

ASceneOptions::~ASceneOptions() { ASceneOptions::Unload(); }

// --- loading ---------------------------------------------------------------

int ASceneOptions::Load()
{
    Unload();
    FadeIn();
    CFileMM* assets = pScreen->pAssetMMFile;
    // One seek serves all five reads, so their order has to be the order in which the pictures lie
    // in the entry.
    assets->SeekEntry(kAssetEntry);
    s_pBackground = LoadSprite(assets, 0);
    s_pOkStrip = LoadSpriteArray(assets, 1);
    s_pCancelStrip = LoadSpriteArray(assets, 1);
    s_pChoiceStrip = LoadSpriteArray(assets, 1);
    s_pKnob = LoadSprite(assets, 1);
    return 0;
}

int ASceneOptions::Unload()
{
    // The controls go first: they draw from the pictures.
    DeleteControls();
    ::FreeAssets();
    return 0;
}

void ASceneOptions::DeleteControls()
{
    DeleteAndClear(pasBackground);
    DeleteAndClear(pOkButton);
    DeleteAndClear(pCancelButton);
    for (CActorButton*& choice : rgpChoice)
        DeleteAndClear(choice);
    DeleteAndClear(pSfxSlider);
    DeleteAndClear(pMusicSlider);
}

// --- building --------------------------------------------------------------

int ASceneOptions::Start()
{
    Build();
    // Build leaves both knobs at kKnobStart, and there they stay when no options exist.
    if (const COptions* options = GetOptions()) {
        // Placed even where that lies before the track: -1 is off.
        pSfxSlider->SetPosition(KnobOfVolume(options->nSfx));
        pMusicSlider->SetPosition(KnobOfVolume(options->nMusic));
    }
    return 0;
}

void ASceneOptions::Build()
{
    // A second Start would otherwise overwrite the pointers to the controls of the first.
    DeleteControls();
    pasBackground = new CActorSprite(this, At(0, 0, 32767), s_pBackground, 0);
    BeginBuild();
    CreateButtons();
    CreateSliders();
    ShowCurrentOptions();
    EndBuild();
}

void ASceneOptions::CreateButtons()
{
    ButtonTextDesc text;
    text.nMaxLength = 12;
    text.nFont = 2;
    text.nColour = 0xFFFFFF00;
    text.bShadow = 1;
    ButtonBehaviourDesc behaviour;
    behaviour.bClickable = 1;
    behaviour.nBoxColour = 0xFF7F0000;
    // One behaviour is reused, with kind and command set anew for each button. The commands are
    // the codes that OnKeyDown and OnKeyUp test, and OnKeyDown turns 'A' + i back into the index
    // i.
    auto make = [&](int kind, int command, int x, int y, CSpriteArray* strip) {
        behaviour.nKind = kind;
        behaviour.nCommand = command;
        auto* button = new CActorButton(text, behaviour, this, At(x, y, 100), strip, 0);
        button->bPinned = 1;
        return button;
    };
    pOkButton = make(BUTTON_MOMENTARY, kKeyEnter, 44, 494, s_pOkStrip);
    pCancelButton = make(BUTTON_MOMENTARY, kKeyEscape, 136, 494, s_pCancelStrip);
    for (int i = 0; i < kChoices; ++i)
        rgpChoice[i] = make(BUTTON_LATCHING, 'A' + i, kChoicePlaces[i].x, kChoicePlaces[i].y, s_pChoiceStrip);
}

void ASceneOptions::CreateSliders()
{
    // No mark (the limit lies one past the upper end) and no command.
    pSfxSlider = new CActorSlider(this, At(454, 184, 100), kTrackLow, kTrackHigh, kKnobStart, 0, s_pKnob, 0);
    pMusicSlider = new CActorSlider(this, At(454, 240, 100), kTrackLow, kTrackHigh, kKnobStart, 0, s_pKnob, 0);
}

void ASceneOptions::ShowCurrentOptions()
{
    const COptions* options = GetOptions();
    if (!options)
        return;
    // Entries stand in the order of the Group enum. Each is a place within its group: distractions
    // 2 becomes button 3 + 2 = 5, which is F, and a set bFullscreen becomes 6 + 1 = 7, which is H.
    const int chosen[kGroups] = {
        ChoiceOfThree(options->nDifficulty),
        ChoiceOfThree(options->nDistractions),
        options->bFullscreen != 0,
        options->nMouseMoveMode != 0,
        options->nEffBonusMode != 0,
        0,  // continue
    };
    for (int group = 0; group < kGroups; ++group)
        Choose(kGroupTable[group].first + chosen[group]);
    // Kept as stored, not as the choice shown. A stored difficulty of 5 shows as choice 2 and so
    // differs from it on OK, which counts as a change.
    nOldDifficulty = options->nDifficulty;
    nOldDistractions = options->nDistractions;
}

// --- choices ---------------------------------------------------------------

void ASceneOptions::Choose(int index)
{
    const ChoiceGroup& group = kGroupTable[GroupOf(index)];
    // Releasing the rest in the same pass keeps one button pressed per group: index 4 presses
    // button 4 and releases 3 and 5.
    for (int i = group.first; i < group.first + group.count; ++i)
        ShowState(rgpChoice[i], i == index ? 1 : 0);
}

int ASceneOptions::Chosen(int group) const
{
    const ChoiceGroup& g = kGroupTable[group];
    for (int place = 0; place < g.count; ++place)
        if (rgpChoice[g.first + place] && rgpChoice[g.first + place]->nState == 1)
            return place;
    return g.count - 1;
}

// --- keys ------------------------------------------------------------------

void ASceneOptions::OnLButtonDown(int, int) {}

int ASceneOptions::OnKeyDown(int key)
{
    switch (key) {
    case kKeyEnter:
        // A key press merely shows the button down; the work waits for the release in OnKeyUp.
        ShowState(pOkButton, 1);
        return 0;
    case kKeyEscape:
    case kKeyX:
        ShowState(pCancelButton, 1);
        return 0;
    default:
        // Letters A to N are 65 to 78, so X at 88 cannot be taken for a choice. The base sees the
        // key afterwards in either case.
        if (key >= 'A' && key < 'A' + kChoices)
            Choose(key - 'A');
        return ASceneOverlay::OnKeyDown(key);
    }
}

int ASceneOptions::OnKeyUp(int key)
{
    const int ok = key == kKeyEnter;
    if (bHelpShown || !(ok || key == kKeyEscape || key == kKeyX))
        return ASceneOverlay::OnKeyUp(key);
    ShowState(ok ? pOkButton : pCancelButton, 0);
    // A second OK during the fade would store the new difficulty's level
    // as the old one's.
    if (bClosing)
        return 0;
    // The choices are read before Close, while the controls still exist.
    if (ok)
        ApplyChoices();
    bClosing = 1;
    Close();
    return 0;
}

// --- OK --------------------------------------------------------------------

void ASceneOptions::ApplyChoices()
{
    COptions* options = GetOptions();
    if (!options || !pSfxSlider || !pMusicSlider)
        return;
    // The two calls compare with the values remembered by ShowCurrentOptions, so an unchanged
    // choice leaves the running round alone. Saving comes after every option has been set, so that
    // the stored copy holds them all.
    ApplyDifficulty(Chosen(kDifficulty));
    ApplyDistractions(Chosen(kDistractions));
    ApplyVolumes();
    options->bFullscreen = Chosen(kDisplay);
    options->nMouseMoveMode = Chosen(kMouse);
    options->nEffBonusMode = Chosen(kEffBonus);
    options->Save();  // the game's own values too
    if (Chosen(kGame) == kNewGame)
        pGame->bNewGameRequested = 1;
}

void ASceneOptions::ApplyDifficulty(int difficulty)
{
    GetOptions()->nDifficulty = difficulty;
    if (difficulty == nOldDifficulty)
        return;
    // The level has to be noted under the old difficulty before the new game starts, because
    // CGame::nLevel is the level of the game being left. The new difficulty then resumes at the
    // level last noted for it.
    StoreDifficultyLevel();
    if (AStatusCalvost* panel = pGame->Panel())
        panel->EndRound();
    pGame->NewGame(pGame->rglLevelReached[difficulty]);
}

void ASceneOptions::ApplyDistractions(int distractions)
{
    GetOptions()->nDistractions = distractions;
    if (distractions != nOldDistractions)
        RestartLevel();
}

void ASceneOptions::StoreDifficultyLevel() { pGame->rglLevelReached[ChoiceOfThree(nOldDifficulty)] = CGame::nLevel; }

void ASceneOptions::RestartLevel()
{
    if (AStatusCalvost* panel = pGame->Panel())
        panel->EndRound();
    pGame->NewGame(CGame::nLevel);
}

void ASceneOptions::ApplyVolumes()
{
    COptions* options = GetOptions();
    // The options keep whole percentages while the game and the screen take the fraction itself:
    // 0.25 is stored as 25 and passed on as 0.25.
    const float sfx = pSfxSlider->GetFraction();
    options->SetSfx(VolumeOfFraction(sfx));
    pGame->SetSfxVolume(sfx);
    const float music = pMusicSlider->GetFraction();
    options->SetMusic(VolumeOfFraction(music));
    pScreen->SetMusicVolume(music);
}

// Both ways round to nearest, so OK with an untouched knob keeps the volume.
int ASceneOptions::KnobOfVolume(int volume)
{
    // Volume 100 gives 203 + 357 = 560, the upper end of the track, and volume 40 gives 438.2, so
    // 438. Volume -1 gives about 354.97, so 355, two pixels before the track.
    return int(std::lround(double(kKnobScale) * std::clamp(volume, -1, 100) + kTrackLow));
}

// A knob at 438 is 81 of 203 pixels along, about 0.399, which rounds back to 40; cutting off the
// decimals would turn it into 39.
int ASceneOptions::VolumeOfFraction(float fraction) { return int(std::lround(double(fraction) * 100.0)); }
