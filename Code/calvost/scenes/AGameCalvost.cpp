/*
 * Runs the play scene: it builds the managers, the status panel and the launcher, and carries each
 * level through countdown, play, result and fade to the next one. Load has to come before Start,
 * since the objects are built from the loaded pictures. Update drives the round frame by frame,
 * and while paused it hands over to UpdatePaused, which opens overlays and starts new games.
 * PlayerWon and PlayerLost leave their outcome in bRoundDecided, bAdvancePending and nNextLevel;
 * UpdateEndDelay then starts the fade and UpdateAdvance the level. Overlays asked for by key wait
 * for a finished fade too.
 */
#include "calvost/scenes/AGameCalvost.h"

#include <algorithm>
#include <utility>

#include "calvost/board/ABridgeMgr.h"
#include "calvost/board/AConstructionMgr.h"
#include "calvost/board/AFlagMgr.h"
#include "calvost/board/AGas.h"
#include "calvost/board/AGasMgr.h"
#include "calvost/board/AMudMgr.h"
#include "calvost/board/AOilSpill.h"
#include "calvost/board/AOilSpillMgr.h"
#include "calvost/board/ARiverMgr.h"
#include "calvost/board/AStopSignMgr.h"
#include "calvost/board/ATrackMgr.h"
#include "calvost/board/AVellquorr.h"
#include "calvost/board/AVellquorrMgr.h"
#include "calvost/scenes/ASceneHelp.h"
#include "calvost/scenes/ASceneOptions.h"
#include "calvost/scenes/ASceneStats.h"
#include "calvost/scenes/AStartLight.h"
#include "calvost/scenes/AStatusCalvost.h"
#include "calvost/vehicles/ACar.h"
#include "calvost/vehicles/ACarMgr.h"
#include "calvost/vehicles/ALauncher.h"
#include "calvost/vehicles/AMotorcycleMgr.h"
#include "calvost/vehicles/ATrainMgr.h"
#include "calvost/vehicles/AVehicle.h"
#include "calvost/vehicles/AVehicleMgr.h"
#include "common/CActorButton.h"
#include "common/CActorSprite.h"
#include "common/CAssetFile.h"
#include "common/CFileMM.h"
#include "common/COptions.h"
#include "common/CSceneDialog.h"
#include "common/CScreen.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"
#include "host/winapi.h"
#include "win32/MFileSpec.h"
#include "win32/MMessageDialog.h"
#include "win32/MOpenDialog.h"
#include "win32/MRegistry.h"

// OnMouseMove clears this when the mouse is over the board and the launcher takes the pointer's
// place; the panel, dialogs and overlays set it again.
int bUseSystemCursor = 1;

namespace {

constexpr int kAssetEntry = 6;
// The three failure codes are what LoadAssets returns, and Load passes them on ahead of the base
// class's result.
constexpr int kMusicFailed = 69;
constexpr int kLevelListFailed = 70;
constexpr int kPanelFailed = 18;
constexpr int kPuzzleFilter = 2;  // string resource "Puzzle|*.puz|"

// Fixed-point seconds in 1/256 s.
const CFixed kCountdown = CFixed::FromRaw(435);       // 1.7 s
const CFixed kEndDelay = CFixed::FromRaw(716);        // 2.8 s
const CFixed kFollowUpDelay = CFixed(1);              // after a follow-up line
const CFixed kNextLevelDelay = CFixed::FromRaw(153);  // 0.6 s
const CFixed kFirstShuffle = CFixed::FromRaw(51);     // 0.2 s
const CFixed kShuffleInterval = CFixed::FromRaw(25);
const CFixed kTableClickDelay = CFixed::FromRaw(51);  // 0.2 s

// The pieces' files load their parts of asset entry 6 in this order.
using LoadPieceAssets = int (*)(CScreen*, CFileMM*);
constexpr LoadPieceAssets kPieceLoaders[] = {
    AVellquorrMgr::LoadAssets, ACarMgr::LoadAssets,          AMotorcycleMgr::LoadAssets, ARiverMgr::LoadAssets,
    ABridgeMgr::LoadAssets,    AStopSignMgr::LoadAssets,     AOilSpillMgr::LoadAssets,   AMudMgr::LoadAssets,
    AConstructionMgr::LoadAssets, AGasMgr::LoadAssets,       ATrackMgr::LoadAssets,      ATrainMgr::LoadAssets,
    AFlagMgr::LoadAssets,      ALauncher::LoadAssets,
};

// Indexed like rglLevelReached by the difficulty, 0 to 2, so the order of the names decides which
// difficulty a stored level belongs to.
constexpr const char* kRoundValues[3] = {"RoundEasy", "RoundChal", "RoundExp"};

// The game file's own pictures and strips of asset entry 6.
CSprite* s_pBackground = nullptr;
CSpriteArray* s_pStartLight = nullptr;
CSpriteArray* s_pStatsButton = nullptr;
CSpriteArray* s_pQuitButton = nullptr;
CSpriteArray* s_pHelpButton = nullptr;
CSpriteArray* s_pOptionsButton = nullptr;
CSprite* s_pQuitDialog = nullptr;
CSprite* s_pPictureDialog = nullptr;
CSpriteArray* s_pDialogButtons = nullptr;

void FreeAssets()
{
    DeleteAndClear(s_pBackground);
    DeleteAndClear(s_pStartLight);
    DeleteAndClear(s_pStatsButton);
    DeleteAndClear(s_pQuitButton);
    DeleteAndClear(s_pHelpButton);
    DeleteAndClear(s_pOptionsButton);
    DeleteAndClear(s_pQuitDialog);
    DeleteAndClear(s_pPictureDialog);
    DeleteAndClear(s_pDialogButtons);
}

// The four panel buttons and the key each sends.
struct PanelButton {
    CActorButton* AGameCalvost::*member;
    // Points at the strip variable, not at the strip: the table is filled in before anything is
    // loaded, and CreatePanelButtons follows the pointer later.
    CSpriteArray** strip;
    int command;
    int x, y;
};
// The commands are the key codes that OnKeyUp answers, so 27 is Escape and leads to the quit
// dialog.
const PanelButton kPanelButtons[] = {
    {&AGameCalvost::pStatsButton, &s_pStatsButton, 'N', 660, 502},
    {&AGameCalvost::pOptionsButton, &s_pOptionsButton, 'O', 727, 502},
    {&AGameCalvost::pHelpButton, &s_pHelpButton, 'H', 660, 543},
    {&AGameCalvost::pQuitButton, &s_pQuitButton, 27, 727, 543},
};

CFixVector At(int x, int y, int z) { return CFixVector(CFixed(x), CFixed(y), CFixed(z)); }

// Keys the panel takes first: the speed slider's unlock and the level buttons.
bool IsPanelKey(int key)
{
    switch (key) {
    case host::VK_SHIFT: case host::VK_INSERT: case '7': case '8': case '9': case host::VK_NUMPAD0:
        return true;
    default:
        return false;
    }
}

// Keys the launcher takes: the arrows, A, D, S, W and the keypad's 1 to 9.
bool IsLauncherKey(int key)
{
    switch (key) {
    case host::VK_LEFT: case host::VK_UP: case host::VK_RIGHT: case host::VK_DOWN:
    case 'A': case 'D': case 'S': case 'W':
        return true;
    default:
        // Keypad 0 is left out because it belongs to the panel, which OnKeyDown asks first.
        return key >= host::VK_NUMPAD0 + 1 && key <= host::VK_NUMPAD0 + 9;
    }
}

// Turns an option's percentage into the 0 to 1 range: 50 gives 0.5, and 130 is held at 1.0.
float Volume(int percent) { return std::clamp(percent, 0, 100) * 0.01f; }

}  // namespace

AGameCalvost::AGameCalvost(CScreen* screen, CFixed originX, CFixed originY)
    : CGame(screen, originX, originY, 0, 1, 0, 1), pLevels(std::make_unique<ALevelTable>())
{
    InitFields();
}

AGameCalvost::~AGameCalvost()
{
    // Progress is saved before anything is torn down, while the current level and difficulty can
    // still be read.
    SaveProgress();
    AGameCalvost::Unload();
}

void AGameCalvost::InitFields()
{
    nKind = SCENE_GAME;
    // No lights exist yet, so the countdown must not try to release any; CreateStartLights clears
    // this once it has made them.
    bStartLightsSpent = 1;
    nEndDelay = kEndDelay;
    nShuffleTimer = kFirstShuffle;
    nNextLevelDelay = kNextLevelDelay;
    nTimer = kCountdown;
}

// --- loading ---------------------------------------------------------------

int AGameCalvost::Load()
{
    // The base class loads even when an asset failed. An asset code wins over the base result, so
    // the caller sees the earlier failure.
    const int result = LoadAssets();
    const int base = CGame::Load();
    return result ? result : base;
}

int AGameCalvost::LoadAssets()
{
    FadeIn();
    ::FreeAssets();
    CFileMM* assets = pScreen->pAssetMMFile;
    // From here on the parts are read one after another from the same position, so the order of
    // the loads below is the order of the data. Moving or skipping one would hand the later loads
    // the wrong part.
    assets->SeekEntry(kAssetEntry);
    s_pBackground = LoadSprite(assets, 1);
    s_pStartLight = LoadSpriteArray(assets, 1);
    s_pStatsButton = LoadSpriteArray(assets, 1);
    s_pQuitButton = LoadSpriteArray(assets, 1);
    s_pHelpButton = LoadSpriteArray(assets, 1);
    s_pOptionsButton = LoadSpriteArray(assets, 1);
    s_pQuitDialog = LoadSprite(assets, 1);
    s_pPictureDialog = LoadSprite(assets, 1);
    s_pDialogButtons = LoadSpriteArray(assets, 1);

    // A part that fails leaves the game without it; the rest still loads.
    int result = 0;
    // Keeps the first failure only: if both the music and the panel fail, the result is 69. The
    // loading itself happens in the argument, so it runs whatever came before.
    auto note = [&result](int failed, int code) {
        if (failed && !result)
            result = code;
    };
    note(pScreen->LoadMusic(assets) != 0, kMusicFailed);
    // The level list comes through pDataMMFile and not through the asset reader that the
    // neighbouring calls share.
    note(pLevels->ReadLevelList(*pScreen->pDataMMFile) != 0, kLevelListFailed);
    note(AStatusCalvost::LoadAssets(pScreen, assets) != 0, kPanelFailed);
    // The pieces' parts follow in their fixed order; their results are not tested.
    for (LoadPieceAssets load : kPieceLoaders)
        load(pScreen, assets);
    return result;
}

int AGameCalvost::Unload()
{
    pScreen->StopMusic();
    AVellquorrMgr::FreeAssets();
    AStopSignMgr::FreeAssets();
    AOilSpillMgr::FreeAssets();
    ACarMgr::FreeAssets();
    AMotorcycleMgr::FreeAssets();
    ARiverMgr::FreeAssets();
    ABridgeMgr::FreeAssets();
    AMudMgr::FreeAssets();
    AConstructionMgr::FreeAssets();
    AGasMgr::FreeAssets();
    ATrackMgr::FreeAssets();
    ATrainMgr::FreeAssets();
    AFlagMgr::FreeAssets();
    ALauncher::FreeAssets();
    ::FreeAssets();
    // The board pieces reach their managers through these static pointers, so they are cleared
    // before the managers are deleted and can't be left pointing at freed objects.
    AVellquorr::SetManager(nullptr);
    AGas::SetManager(nullptr);
    DeleteAndClear(pVellquorrMgr);
    DeleteAndClear(pStopSignMgr);
    DeleteAndClear(pOilSpillMgr);
    DeleteAndClear(pMudMgr);
    DeleteAndClear(pConstructionMgr);
    DeleteAndClear(pCarMgr);
    DeleteAndClear(pRiverMgr);
    DeleteAndClear(pBridgeMgr);
    DeleteAndClear(pGasMgr);
    DeleteAndClear(pTrackMgr);
    DeleteAndClear(pTrainMgr);
    DeleteAndClear(pMotorcycleMgr);
    DeleteAndClear(pFlagMgr);
    return CGame::Unload();
}

void AGameCalvost::SetSfxVolume(float volume)
{
    // Each file's sounds, in this order, once its manager or object exists.
    const std::pair<bool, void (*)(float)> files[] = {
        {pVellquorrMgr != nullptr, AVellquorrMgr::SetSoundVolume},
        {pStopSignMgr != nullptr, AStopSignMgr::SetSoundVolume},
        {pOilSpillMgr != nullptr, AOilSpillMgr::SetSoundVolume},
        {pMudMgr != nullptr, AMudMgr::SetSoundVolume},
        {pConstructionMgr != nullptr, AConstructionMgr::SetSoundVolume},
        {pCarMgr != nullptr, ACarMgr::SetSoundVolume},
        {pRiverMgr != nullptr, ARiverMgr::SetSoundVolume},
        {pBridgeMgr != nullptr, ABridgeMgr::SetSoundVolume},
        {pTrackMgr != nullptr, ATrackMgr::SetSoundVolume},
        {pTrainMgr != nullptr, ATrainMgr::SetSoundVolume},
        {pMotorcycleMgr != nullptr, AMotorcycleMgr::SetSoundVolume},
        {pFlagMgr != nullptr, AFlagMgr::SetSoundVolume},
        {pLauncher != nullptr, ALauncher::SetSoundVolume},
        {pPanel != nullptr, AStatusCalvost::SetSoundVolume},
        {pGasMgr != nullptr, AGasMgr::SetSoundVolume},
    };
    // A null manager's sounds are skipped, so the volume has to be set again after CreateObjects;
    // Start does this with the value from the options.
    for (const auto& [exists, setVolume] : files)
        if (exists)
            setVolume(volume);
}

// --- start -----------------------------------------------------------------

void AGameCalvost::CreateObjects()
{
    pasBackground = new CActorSprite(this, At(0, 0, 32767), s_pBackground, 0);
    CreatePanelButtons();
    pPanel = new AStatusCalvost(this);
    pStatus = pPanel;
    pVellquorrMgr = new AVellquorrMgr(this);
    // Hands the links their manager as soon as it exists.
    AVellquorr::SetManager(pVellquorrMgr);
    pStopSignMgr = new AStopSignMgr;
    pOilSpillMgr = new AOilSpillMgr;
    pMudMgr = new AMudMgr;
    pConstructionMgr = new AConstructionMgr;
    // The managers of the other pieces take no scene in their constructors. They share this static
    // context instead, so it has to be set after the panel and the link manager are made and
    // before the first of them is.
    AVehicleMgr::SetContext(this, pPanel, pVellquorrMgr);
    pCarMgr = new ACarMgr;
    pRiverMgr = new ARiverMgr;
    pBridgeMgr = new ABridgeMgr;
    pGasMgr = new AGasMgr;
    AGas::SetManager(pGasMgr);
    pTrackMgr = new ATrackMgr;
    pTrainMgr = new ATrainMgr;
    pMotorcycleMgr = new AMotorcycleMgr;
    pFlagMgr = new AFlagMgr();
    pLauncher = new ALauncher(this, At(630, 300, 200), 0);
    g_pGame = this;
    g_pStatus = pPanel;
}

void AGameCalvost::CreatePanelButtons()
{
    ButtonTextDesc text;
    text.nMaxLength = 8;
    text.nColour = 0xFF00FFFF;
    ButtonBehaviourDesc behaviour;
    behaviour.nKind = BUTTON_MOMENTARY;
    behaviour.bClickable = 1;
    behaviour.nBoxColour = 0xFF7F0000;
    for (const PanelButton& button : kPanelButtons) {
        behaviour.nCommand = button.command;
        // The strip is looked up at this moment, after loading has filled it in. Building the
        // buttons before Load would give them a null strip.
        auto* actor = new CActorButton(text, behaviour, this, At(button.x, button.y, 100), *button.strip, 0);
        actor->bPinned = 1;
        this->*button.member = actor;
    }
}

int AGameCalvost::Start()
{
    // Update returns early while this is 0, so no frame can tick a half-built set of managers.
    bRunning = 0;
    Pause(0);
    CreateObjects();
    Resume();
    SaveCheckpoint();
    bRunning = 1;
    DrawAll();

    g_pGame = this;
    g_pStatus = pPanel;
    // Comes after CreateObjects because SetSfxVolume passes over whatever has not been created.
    // Without options the volumes are left as they are.
    if (COptions* options = GetOptions()) {
        SetSfxVolume(Volume(options->nSfx));
        pScreen->SetMusicVolume(Volume(options->nMusic));
    }
    ReadLevelReached();
    // The level reached is kept per difficulty, so the game resumes at the one belonging to the
    // difficulty now chosen. ReadLevelReached has to run first to fill the array.
    nLevel = rglLevelReached[DifficultyIndex()];
    StartLevel(nLevel);

    // The launcher or the cursor follows at once, without waiting for a move.
    host::Point cursor{};
    pScreen->GetCursorPos(&cursor);
    pScreen->SetCursorPos(cursor.x + 1, cursor.y + 1);
    pScreen->SetDeviceCursorPos(cursor.x + 1, cursor.y + 1);

    COptions* options = GetOptions();
    // On the first run the help scene opens directly, without the fade that a request goes
    // through. The flag is saved before the scene starts, so help comes up by itself only once.
    // Pause is needed as well: Update does not test bHelpShown, and the pause is what holds the
    // round under the help.
    if (options && options->bFirstTimeRun) {
        ShowCursor();
        options->bFirstTimeRun = 0;
        options->Save();
        pHelpScene = new ASceneHelp(pScreen);
        pHelpScene->Load();
        pHelpScene->Start();
        bHelpShown = 1;
        Pause(0);
    }
    return 0;
}

void AGameCalvost::ReadLevelReached()
{
    for (int d = 0; d < 3; ++d) {
        int32_t value = 0;
        if (MRegistry::ReadLong(&value, kRoundValues[d], 0, "Config") != 0)
            value = 0;
        // A stored level past the end is pulled back to the last one: with 50 levels, 80 becomes
        // 49. An unreadable value counts as 0. nLevelCount must be at least 1, as std::clamp needs
        // its lower bound not to exceed the upper.
        rglLevelReached[d] = std::clamp<int32_t>(value, 0, nLevelCount - 1);
    }
}

void AGameCalvost::SaveProgress()
{
    // Only the entry of the current difficulty takes the level in play; the other two are written
    // back with the values they hold.
    rglLevelReached[DifficultyIndex()] = nLevel;
    for (int d = 0; d < 3; ++d)
        MRegistry::WriteLong(kRoundValues[d], rglLevelReached[d], "Config");
}

// --- level start -----------------------------------------------------------

int AGameCalvost::StartLevel(int level)
{
    // Any number may be passed: with 50 levels, 50 starts level 49 and -1 starts level 0.
    level = std::clamp(level, 0, nLevelCount - 1);
    // Under an open overlay the fade is the overlay's closing one, and the
    // screen fades the game in and plays its music when the overlay ends.
    const int overlayShown = bOptionsShown || bStatsShown || bHelpShown;
    bCelebrating = 0;
    bSlidersLive = 0;
    bAdvancePending = 0;  // a level chosen during a fade is not overridden
    if (!overlayShown)
        FadeIn();
    // The old lights go before CreateStartLights stores new ones, because a light clears its slot
    // when it is deleted and could otherwise wipe out a new pointer.
    KillStartLights();
    CGame::StartLevel(level);
    // The countdown is rearmed here but does not run until every car is launched; see
    // UpdateCountdown.
    nTimer = kCountdown;
    if (pPanel)
        pPanel->OnLevelStart(level, pPanel->IsActive());
    // The outcome and the delays of the last round are reset together. A leftover bRoundDecided
    // would let UpdateEndDelay fade out the new round.
    bRoundDecided = 0;
    nEndDelay = kEndDelay;
    nShuffleTimer = kFirstShuffle;
    nNextLevelDelay = kNextLevelDelay;
    // All the managers set themselves up from this one record, the links first and then the
    // pieces.
    const LevelRecord& record = GetLevelRecord(level);
    if (pVellquorrMgr)
        pVellquorrMgr->SetupRound(record);
    // The pieces' managers in the order their rounds are set up, the cars
    // after every other piece and the flags last.
    AVehicleMgr* const managers[] = {pStopSignMgr, pOilSpillMgr, pMudMgr,   pConstructionMgr, pRiverMgr,
                                     pBridgeMgr,   pGasMgr,      pTrackMgr, pTrainMgr,        pMotorcycleMgr,
                                     pCarMgr,      pFlagMgr};
    for (AVehicleMgr* manager : managers)
        if (manager)
            manager->SetupRound(record);
    CreateStartLights();
    ResetActors(level, pPanel ? pPanel->IsActive() : 0);
    if (!overlayShown)
        pScreen->PlayMusic(1);
    return 0;
}

void AGameCalvost::CreateStartLights()
{
    // Without the strip there are no lights, and bStartLightsSpent stays 1 from KillStartLights,
    // so the countdown runs without them.
    if (!s_pStartLight)
        return;
    // Each light is given the address of its slot, which is how it can clear the pointer to itself
    // later.
    new AStartLight(this, At(30, 30, 1000), s_pStartLight, &paaStartLight[0]);
    new AStartLight(this, At(627, 30, 1000), s_pStartLight, &paaStartLight[1]);
    bStartLightsSpent = 0;
}

// Lights still standing (held, or still running their strip) go with the
// round; each clears its own pointer as it is deleted.
void AGameCalvost::KillStartLights()
{
    for (CActorAnim* light : paaStartLight)
        if (light)
            light->Kill();
    bStartLightsSpent = 1;
}

void AGameCalvost::RunStartLights()
{
    for (CActorAnim* light : paaStartLight)
        if (light && !light->bDead)
            light->ShowFrame(1);
    // The qualified call goes past this class's own ShowStartMessage, so the panel is not told.
    CGame::ShowStartMessage();
}

int AGameCalvost::ShowStartMessage()
{
    if (pPanel)
        pPanel->ShowStartMessage();
    CGame::ShowStartMessage();
    return 0;
}

// --- the round -------------------------------------------------------------

void AGameCalvost::Update()
{
    CGame::Update();
    if (!bRunning)
        return;
    // Neither the countdown nor the managers move in this state, so the round stands still until
    // it is resumed. Help is not listed here and relies on bPaused.
    if (bPaused || bOptionsShown || bStatsShown) {
        UpdatePaused();
        return;
    }
    UpdateCelebration();
    // Either step returns 1 to hold the board still for this frame. While cars are still being
    // launched UpdateCountdown returns 0, so the managers tick and can bring them in.
    // UpdateAdvance is not reached on a frame that the countdown has taken.
    if (UpdateCountdown() || UpdateAdvance())
        return;
    TickManagers();
    UpdateEndDelay();
}

void AGameCalvost::TickManagers()
{
    // The links tick ahead of the pieces. The order below is not that of StartLevel: here the cars
    // come before the rivers, bridges and trains, whereas their rounds are set up after those.
    if (pVellquorrMgr)
        pVellquorrMgr->Tick(nElapsed);
    // The pieces' managers tick in this order, the flags last.
    AVehicleMgr* const managers[] = {pStopSignMgr, pOilSpillMgr, pMudMgr,   pConstructionMgr, pCarMgr,        pRiverMgr,
                                     pBridgeMgr,   pGasMgr,      pTrackMgr, pTrainMgr,        pMotorcycleMgr, pFlagMgr};
    for (AVehicleMgr* manager : managers)
        if (manager)
            manager->Tick(nElapsed);
}

void AGameCalvost::UpdatePaused()
{
    // A newly opened overlay ends the frame, and a waiting new game is left for a later one.
    if (OpenRequestedOverlay())
        return;
    if (bNewGameRequested) {
        bNewGameRequested = 0;
        // The level starts first and the panel's progress is wiped afterwards. The levels reached
        // go back to 0 for all three difficulties, not just the current one.
        StartLevel(0);
        if (pPanel) {
            pPanel->ResetProgress();
            pPanel->ShowGrade();
        }
        std::fill(std::begin(rglLevelReached), std::end(rglLevelReached), 0);
        Resume();
        return;
    }
    Invalidate(nullptr);
    // When this scene is both the top and the bottom of the stack, nothing lies over it any more.
    // Clearing the flags lets Update return to the round.
    if (pTopScene == this && pBottomScene == this)
        bOptionsShown = bStatsShown = 0;
}

void AGameCalvost::UpdateCelebration()
{
    if (!bCelebrating || nShuffleTimer <= CFixed())
        return;
    // Shuffles the links at intervals after a win that earned it: first after 51/256 s, about 0.2
    // s, then every 25/256 s, about 0.1 s. At most one shuffle happens per frame, since time
    // beyond the interval is not carried over.
    nShuffleTimer = nShuffleTimer - nElapsed;
    if (nShuffleTimer > CFixed())
        return;
    if (pVellquorrMgr)
        pVellquorrMgr->Shuffle();
    nShuffleTimer = kShuffleInterval;
}

int AGameCalvost::UpdateCountdown()
{
    // Returning 0 here means two things: the cars are not all launched yet, or the countdown is
    // over. In both cases the managers must tick.
    if (nTimer <= CFixed() || !AllCarsLaunched())
        return 0;
    if (pPanel)
        pPanel->ShowStartMessage();
    // The lights are released once, on the first frame with all cars launched, and the flag keeps
    // later frames from doing it again.
    if (!bStartLightsSpent) {
        for (CActorAnim* light : paaStartLight)
            if (light)
                static_cast<AStartLight*>(light)->Release();
        bStartLightsSpent = 1;
    }
    // Starting from 435 with 4/256 s per frame, the timer reaches zero on the 109th frame, about
    // 1.7 s.
    nTimer = nTimer - nElapsed;
    if (nTimer > CFixed())
        return 1;
    Resume();
    bSlidersLive = 1;
    // The panel's clock and distractions start with the hiding of the start message, so time spent
    // in the countdown does not count. Without options there are no distractions.
    if (bStartMessageShown) {
        if (pPanel) {
            pPanel->HideNumber();
            pPanel->StartClock();
            pPanel->SetDistractions(GetOptions() ? GetOptions()->nDistractions : 0);
            pPanel->HideMessages();
        }
        HideStartMessage();
    }
    // The last frame of the countdown still holds the board; the managers tick from the next one.
    return 1;
}

int AGameCalvost::UpdateAdvance()
{
    // Until the fade is complete this returns 0, so the board keeps moving behind the result and
    // the fade. After that the dark screen is held for 153/256 s, about 0.6 s.
    if (!bAdvancePending || !IsFadeOutDone())
        return 0;
    nNextLevelDelay = nNextLevelDelay - nElapsed;
    if (nNextLevelDelay > CFixed())
        return 1;
    // nNextLevel was chosen when the round ended: the following level after a win, the same one
    // after a loss.
    bAdvancePending = 0;
    StartLevel(nNextLevel);
    return 1;
}

void AGameCalvost::UpdateEndDelay()
{
    if (!bRoundDecided || nEndDelay <= CFixed())
        return;
    const int lost = pPanel && pPanel->IsLost();
    // Only difficulty index 2 waits here, and only after a win. CloseWaitingTable clears
    // bTableWaiting and shortens the delay.
    if (!lost && pPanel && pPanel->bTableWaiting && DifficultyIndex() == 2)
        return;  // the efficiency table waits for a click
    nEndDelay = nEndDelay - nElapsed;
    // The delay stays at or below zero afterwards, so the test at the top lets the fade start only
    // once. A win on the last level has no next level and does not fade, while a loss there does,
    // as it is played again.
    if (nEndDelay <= CFixed() && !(IsLastLevel() && !lost))
        FadeOut(1, 0);
}

int AGameCalvost::PlayerWon(int player)
{
    // A round has one result: once it is won, lost or already advancing, later reports are
    // dropped. This keeps points from being awarded twice.
    if (!pPanel || pPanel->IsWon() || pPanel->IsLost() || bAdvancePending)
        return 0;
    pScreen->StopMusic();
    const int difficulty = DifficultyIndex();
    // Asked before OnPlayerWon is called, so that the answer describes the level as it stood
    // before this win.
    const int solvedBefore = pPanel->GetLevelState(nLevel, difficulty) != 0;
    pPanel->OnPlayerWon(player);
    nEndDelay = kEndDelay;
    // The extra line gets one more second to be read: 716 + 256 = 972, about 3.8 s instead of 2.8
    // s.
    if (pPanel->bFollowUpShown)
        nEndDelay = nEndDelay + kFollowUpDelay;
    // When the win does not advance this stays 0, and UpdateEndDelay never starts the fade. It is
    // asked after OnPlayerWon because it reads the panel's flags.
    bRoundDecided = WinAdvances();
    // The celebration needs the flag of this difficulty, a level not solved before, and no earlier
    // celebration. StartLevel ends a running one but leaves bCelebrated set, so the next level
    // does not bring it back.
    if (pPanel->rglDifficultyFlags[difficulty] && !solvedBefore && !bCelebrated) {
        bCelebrated = 1;
        bCelebrating = 1;
    }
    pPanel->EndRound();
    bAdvancePending = 1;
    // On the last level nNextLevel keeps its old value.
    if (!IsLastLevel())
        nNextLevel = nLevel + 1;
    return CGame::PlayerWon(player);
}

int AGameCalvost::PlayerLost(int player, int reason)
{
    if (!pPanel || pPanel->IsWon() || pPanel->IsLost() || bAdvancePending)
        return 0;
    pScreen->StopMusic();
    pPanel->OnPlayerLost(player, reason);
    // Unlike a win, a loss is decided in every case, also on the last level, because the same
    // level can simply be started again.
    bRoundDecided = 1;
    GameOver(0);
    pPanel->EndRound();
    bAdvancePending = 1;
    nNextLevel = nLevel;
    return CGame::PlayerLost(player, reason);
}

int AGameCalvost::GetMaxLevels() { return kMaxLevels; }

void AGameCalvost::SetAdvancePending(int flag)
{
    if (pCarMgr)
        pCarMgr->StopEngineSound();
    bAdvancePending = flag;
}

void AGameCalvost::Pause(int flag)
{
    // A paused round no longer ticks the car manager, so the engine sound is stopped here and does
    // not run on through the pause.
    if (pCarMgr)
        pCarMgr->StopEngineSound();
    CGame::Pause(flag);
}

int AGameCalvost::DifficultyIndex()
{
    const COptions* options = GetOptions();
    const int difficulty = options ? options->nDifficulty : 2;
    // Everything but 0 and 1 counts as 2, including missing options, so the result can index the
    // three-entry arrays without a further check.
    return difficulty == 0 || difficulty == 1 ? difficulty : 2;
}

int AGameCalvost::IsLastLevel() const { return nLevel >= nLevelCount - 1; }

int AGameCalvost::WinAdvances() const
{
    // Reads pPanel without testing it; both callers have made sure of the panel first. A win leads
    // on while the difficulty's flag is unset, or when the panel shows its revisit message.
    return !IsLastLevel() && (pPanel->bRevisitShown || !pPanel->rglDifficultyFlags[DifficultyIndex()]);
}

// --- questions of the board pieces -----------------------------------------

int AGameCalvost::AllCarsLaunched() const { return !pCarMgr || pCarMgr->AllLaunched(); }
int AGameCalvost::AllTracksPlaced() const { return pTrackMgr ? pTrackMgr->AllPlaced() : 1; }
int AGameCalvost::AllRiversPlaced() const { return pRiverMgr ? pRiverMgr->AllPlaced() : 1; }
int AGameCalvost::AllBridgesPlaced() const { return pBridgeMgr ? pBridgeMgr->AllPlaced() : 1; }
int AGameCalvost::AllStopSignsPlaced() const { return !pStopSignMgr || pStopSignMgr->AllPlaced(); }
int AGameCalvost::AllConstructionPlaced() const { return !pConstructionMgr || pConstructionMgr->AllPlaced(); }
// A missing manager for oil, mud or gas stations answers 0, whereas for the other pieces it
// answers 1.
int AGameCalvost::AllOilSpillsPlaced() const { return pOilSpillMgr && pOilSpillMgr->AllPlaced(); }
int AGameCalvost::AllMudPlaced() const { return pMudMgr && pMudMgr->AllPlaced(); }
int AGameCalvost::AllGasStationsPlaced() const { return pGasMgr && pGasMgr->AllPlaced(); }
int AGameCalvost::AllFlagsPlaced() const { return pFlagMgr ? pFlagMgr->AllPlaced() : 1; }
int AGameCalvost::BoardRevealed() const { return pVellquorrMgr ? pVellquorrMgr->bRevealed : 1; }
int AGameCalvost::IsVehicleTypePresent(int vehicleType) const
{
    // An ATV is never reported as present, whatever the car manager holds.
    return pCarMgr && vehicleType != VEHICLE_ATV && pCarMgr->HasType(vehicleType);
}
// Without a gas manager every vehicle has fuel, and ConsumeFuel does nothing.
int AGameCalvost::HasFuel(int vehicleType) const { return !pGasMgr || pGasMgr->HasFuel(vehicleType); }
void AGameCalvost::ConsumeFuel(int vehicleType)
{
    if (pGasMgr)
        pGasMgr->ConsumeFuel(vehicleType);
}
void AGameCalvost::ReportOutOfGas(int vehicleType)
{
    if (pPanel)
        pPanel->OnOutOfGas(vehicleType);
}
int AGameCalvost::CanLaunchCars() const { return 1; }
int AGameCalvost::GetMissilesFired() const { return pLauncher ? pLauncher->nMissilesFired : 0; }
int AGameCalvost::GetVisibleLinkCount() const { return pVellquorrMgr ? pVellquorrMgr->CountVisibleLinks() : 0; }
int AGameCalvost::AwardMotorcycle() { return pMotorcycleMgr ? pMotorcycleMgr->GetAward() : 0; }
int AGameCalvost::AwardTrain() { return pTrainMgr ? pTrainMgr->GetAward() : 0; }
void AGameCalvost::ApplyDistractions()
{
    if (pOilSpillMgr)
        pOilSpillMgr->ApplyDistractions();
    if (pMudMgr)
        pMudMgr->ApplyDistractions();
    if (pCarMgr)
        pCarMgr->ApplyDistractions();
}

int AGameCalvost::IsProtectedByBridge(AVehicle* vehicle) const
{
    return pBridgeMgr && pBridgeMgr->IsVehicleProtected(vehicle);
}
void AGameCalvost::DropOil(ACar& car)
{
    // The spill lies along the road the car is on, so it needs only the axis: east and west give
    // 1, the other directions 0.
    const int eastWest = car.nDirection == DIR_E || car.nDirection == DIR_W;
    new AOilSpill(this, CFixVector(car.GetX(), car.GetY(), CFixed(AOilSpill::kDepth)), eastWest);
}

// --- keys ------------------------------------------------------------------

int AGameCalvost::OnKeyDown(int key)
{
    switch (key) {
    // These keys act on release. They are swallowed here and do not reach the base class.
    case host::VK_TAB: case host::VK_ESCAPE: case 'X':
        return 0;
    case 'F':
        // F and J are only remembered while down; OnKeyUp tests both when C is released.
        bFHeld = 1;
        break;
    case 'J':
        bJHeld = 1;
        break;
    default:
        if (IsPanelKey(key) && pPanel)
            pPanel->OnCommand(key);
        else if (IsLauncherKey(key) && pLauncher)
            pLauncher->KeyDown(key);
        break;
    }
    return CGame::OnKeyDown(key);
}

int AGameCalvost::OnKeyUp(int key)
{
    switch (key) {
    case host::VK_TAB:
        return 0;
    case host::VK_ESCAPE: case 'X':
        // With help open or a fade under way, Escape and X open no dialog and go on to the base
        // class.
        if (IsGuardBlocked())
            break;
        bUseSystemCursor = 1;
        pScreen->ShowCursor(1);
        ShowQuitDialog();
        return 0;
    case 'H': case host::VK_F1: case 'N': case 'O':
        // The same guard keeps a second request from being made while the fade of the first is
        // still running.
        if (IsGuardBlocked())
            break;
        UseSystemCursor();
        if (key == 'N')
            RequestStatistics();
        else if (key == 'O')
            RequestOptions();
        else
            RequestHelp();
        return 0;
    case 'C':
        // The picture dialog opens when C is released while F, J and the left button are all held
        // and help is closed. Otherwise C is passed on as an ordinary key.
        if (bHelpShown || !bJHeld || !bFHeld || !bLeftHeld)
            break;
        ShowCursor();
        ShowHiddenDialog();
        return 0;
    case 'F':
        bFHeld = 0;
        break;
    case 'J':
        bJHeld = 0;
        break;
    case 'L': {
        const COptions* options = GetOptions();
        // L opens the puzzle file dialog only if the option allows it, and otherwise falls through
        // to the base class.
        if (options && options->bFile1LoadEnabled) {
            OpenPuzzleDialog();
            return 0;
        }
        break;
    }
    default:
        if (IsLauncherKey(key) && pLauncher)
            ALauncher::KeyUp(key);
        break;
    }
    return CGame::OnKeyUp(key);
}

int AGameCalvost::OnSysKeyDown(int) { return 0; }
int AGameCalvost::OnSysKeyUp(int) { return 0; }

// --- overlays and dialogs --------------------------------------------------

int AGameCalvost::IsGuardBlocked() { return bHelpShown || IsFadingOut() || IsFadeOutDone(); }

void AGameCalvost::UseSystemCursor()
{
    if (IsCursorShown())
        return;
    bUseSystemCursor = 1;
    pScreen->ShowCursor(1);
}

void AGameCalvost::Request(int AGameCalvost::*flag)
{
    // A request opens nothing itself. It starts the fade, sets its flag and pauses, and the pause
    // is what brings Update to UpdatePaused, where OpenRequestedOverlay waits for the fade to end.
    pScreen->StopMusic();
    FadeOut(1, 0);
    this->*flag = 1;
    Pause(0);
}

void AGameCalvost::RequestOptions() { Request(&AGameCalvost::bOptionsRequested); }
void AGameCalvost::RequestStatistics() { Request(&AGameCalvost::bStatsRequested); }
void AGameCalvost::RequestHelp() { Request(&AGameCalvost::bHelpRequested); }

int AGameCalvost::OpenRequestedOverlay()
{
    // Opening earlier would cut the fade short, so a request stays pending until then.
    if (!IsFadeOutDone())
        return 0;
    CScene* opened = nullptr;
    // One overlay opens per call, options before statistics before help. Each request is cleared
    // as it is taken, so it can't open a second time.
    if (bOptionsRequested) {
        bOptionsRequested = 0;
        opened = pOptionsScene = new ASceneOptions(pScreen, this);
        bOptionsShown = 1;
    } else if (bStatsRequested) {
        bStatsRequested = 0;
        opened = pStatsScene = new ASceneStats(pScreen, this);
        bStatsShown = 1;
    } else if (bHelpRequested) {
        bHelpRequested = 0;
        opened = pHelpScene = new ASceneHelp(pScreen);
        bHelpShown = 1;
    }
    if (!opened)
        return 0;
    opened->Load();
    opened->Start();
    return 1;
}

CSceneDialog* AGameCalvost::MakeDialog(CSprite* picture, int choices, int x, int y)
{
    // Three texts are prepared whatever the number of choices, which is 2 for the quit dialog and
    // 1 for the picture dialog. Only the first is drawn without a shadow.
    ButtonTextDesc texts[3];
    for (int i = 0; i < 3; ++i) {
        texts[i].nMaxLength = 8;
        texts[i].nColour = 0xFF00FFFF;
        texts[i].bShadow = i > 0;
    }
    texts[0].nVAlign = 1;
    ButtonBehaviourDesc behaviour;
    behaviour.nKind = BUTTON_MOMENTARY;
    behaviour.nCommand = '0';
    behaviour.bClickable = 1;
    behaviour.nBoxColour = 0xFF7F0000;
    auto* dialog = new CSceneDialog(pScreen, this, picture, s_pDialogButtons, nullptr, texts, behaviour, choices, x, y,
                                    0, 0);
    dialog->Load();
    dialog->Start();
    return dialog;
}

void AGameCalvost::ShowQuitDialog()
{
    pScreen->StopMusic();
    Pause(0);
    // The pointer is kept so that OnChildClosed can tell which dialog has ended.
    pQuitDialog = MakeDialog(s_pQuitDialog, 2, 325, 266);
}

void AGameCalvost::ShowHiddenDialog()
{
    // Paused without music like the quit dialog: its close path plays it again.
    pScreen->StopMusic();
    Pause(0);
    pPictureDialog = MakeDialog(s_pPictureDialog, 1, -1, -1);
}

void AGameCalvost::OnDialogResult(CScene* dialog, int answer)
{
    if (dialog)
        pScreen->EndScene(dialog, answer, 1);
}

void AGameCalvost::OnChildClosed(CScene* child, int exitCode)
{
    if (child == pQuitDialog) {
        pQuitDialog = nullptr;
        // Only exit code 1 leaves the game. This returns before the music is started again, as the
        // scene itself is ending; any other answer goes back to the round.
        if (exitCode == 1) {
            pScreen->EndScene(this, SCENE_END_QUIT, 1);
            return;
        }
    } else if (child == pPictureDialog) {
        pPictureDialog = nullptr;
    } else {
        // An overlay: the screen has restarted the round's music and cursor.
        for (CScene** overlay : {&pOptionsScene, &pStatsScene, &pHelpScene})
            if (*overlay == child)
                *overlay = nullptr;
        // Leaves before the lines below, which would start the music a second time.
        return;
    }
    pScreen->PlayMusic(1);
    ReplayCursor();
}

void AGameCalvost::ReplayCursor()
{
    host::Point cursor{};
    pScreen->GetCursorPos(&cursor);
    // Sends the current position through the normal mouse handling, so the choice between launcher
    // and system cursor is made at once and not at the next movement.
    OnMouseMove(cursor.x, cursor.y);
}

// --- the puzzle file -------------------------------------------------------

void AGameCalvost::OpenPuzzleDialog()
{
    Pause(0);
    // Keeps OnMouseMove from hiding the cursor over the board while the file dialog is open.
    bFileDialogShown = 1;
    ShowCursor();
    MOpenDialog dialog;
    dialog.SetFilterFromResource(kPuzzleFilter);
    if (dialog.Show(pScreen->hWnd) == 1) {
        MFileSpec spec;
        dialog.GetFileSpec(&spec);
        LoadPuzzle(spec);
    }
    // Reached after a cancelled dialog as well, so the pause above is always matched.
    Resume();
    bFileDialogShown = 0;
}

int AGameCalvost::LoadPuzzle(MFileSpec& spec)
{
    int loaded = 0;
    // A file with another extension is not read and brings up no message, but it still returns 1.
    if (HasExtension(spec.szName, "puz")) {
        loaded = pLevels->LoadLevelFile(spec) == 0;
        if (loaded) {
            SetPuzzleFileName(spec.szName);
        } else {
            MMessageDialog box;
            box.SetIcon(MSGICON_WARNING);
            box.SetButtons(MSGBUTTONS_OK);
            box.SetText(pLevels->GetFaultText());
            box.Show(pScreen->hWnd);
        }
    }
    // The round in play ends first, so its points are not carried over.
    if (pPanel)
        pPanel->EndRound();
    // Level 0 starts whether or not the file was loaded; the return value, 0 for loaded and 1 for
    // not, tells the two apart.
    StartLevel(0);
    return loaded ? 0 : 1;
}

// --- the mouse -------------------------------------------------------------

int AGameCalvost::IsCursorShown() const { return pScreen->bCursorShown; }

void AGameCalvost::ShowCursor()
{
    if (!IsCursorShown())
        pScreen->ShowCursor(1);
}

void AGameCalvost::OnMouseMove(int x, int y)
{
    // Right of the board, or under a dialog or overlay, the pointer is the system cursor and the
    // launcher is hidden.
    if (x >= kBoardRight || nOpenDialogs > 0 || bHelpShown || bStatsShown || bOptionsShown) {
        bUseSystemCursor = 1;
        if (pLauncher)
            pLauncher->Hide();
        host::Point cursor{};
        pScreen->GetCursorPos(&cursor);
        // The cursor is moved only if it is somewhere else, so a report that already matches
        // causes no further cursor movement.
        if (cursor.x != x || cursor.y != y)
            pScreen->SetCursorPos(x, y);
        CGame::OnMouseMove(x, y);
        return;
    }
    // In a window, touching the top pixel row of the board gives the system cursor back, so that
    // it can be seen leaving towards the title bar.
    if (y == 0 && !IsCursorShown() && !COptions::bFullscreenAtStart) {
        bUseSystemCursor = 1;
        pScreen->ShowCursor(1);
        if (pLauncher) {
            pLauncher->Hide();
            pLauncher->FollowMouse(x, y);
        }
        return;
    }
    // While an overlay is requested or the file dialog is open, the cursor stays as it was left.
    if (bFileDialogShown || bOptionsRequested || bStatsRequested || bHelpRequested)
        return;
    bUseSystemCursor = 0;
    pScreen->ShowCursor(0);
    if (pLauncher) {
        pLauncher->Show();
        pLauncher->FollowMouse(x, y);
    }
}

void AGameCalvost::OnNcMouseMove(int, int)
{
    // The mouse is on the window's frame or title bar, where the launcher can't follow, so the
    // system cursor takes over.
    if (!COptions::bFullscreenAtStart) {
        bUseSystemCursor = 1;
        ShowCursor();
    }
}

int AGameCalvost::CloseWaitingTable(int x, int y)
{
    // Clicks in the lower part of the panel, from y 400 down, do not close the table, because the
    // panel buttons sit there at y 502 and 543.
    if (!(x < kBoardRight || y < 400) || !pPanel || !pPanel->bTableWaiting || !pPanel->IsWon())
        return 0;
    pPanel->bTableWaiting = 0;
    // The rest of the long delay is replaced by 51/256 s, so the fade follows the click after
    // about 0.2 s.
    nEndDelay = kTableClickDelay;
    if (WinAdvances())
        bRoundDecided = 1;
    return 1;
}

void AGameCalvost::OnLButtonDown(int x, int y)
{
    // A click that closes the table is not also taken as a button held over the board. The base
    // class gets it either way.
    if (!CloseWaitingTable(x, y) && x < kLauncherMaxX && pPanel)
        pPanel->SetLeftHeld(x, y);
    CGame::OnLButtonDown(x, y);
}

void AGameCalvost::OnRButtonDown(int x, int y)
{
    if (!CloseWaitingTable(x, y) && x < kLauncherMaxX && pPanel)
        pPanel->SetRightHeld(x, y);
    CGame::OnRButtonDown(x, y);
}

void AGameCalvost::OnLButtonUp(int x, int y)
{
    if (x < kLauncherMaxX && pPanel)
        pPanel->ReleaseLeft();
    CGame::OnLButtonUp(x, y);
}

void AGameCalvost::OnRButtonUp(int x, int y)
{
    if (x < kLauncherMaxX && pPanel)
        pPanel->ReleaseRight();
    CGame::OnRButtonUp(x, y);
}
