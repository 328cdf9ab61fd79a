/*
 * Plays the game scene at a fixed step and keeps a time-stamped log of it. The constructor sets up
 * what the scene needs (settings store, application, options, fonts, sound, containers) before it
 * loads and starts the scene, and the destructor undoes this by hand because much of it lives in
 * globals and singletons. Log entries come from three places: the overrides in SessionGame, the
 * board's push callback, and Observe, which compares the phase after each frame. Time is the sum
 * of the steps run, in raw CFixed units.
 */
#include "support/session/GameSession.h"

#include <cstdio>
#include <stdexcept>

#include "calvost/app/AOptionsVellquorrant.h"
#include "calvost/board/AVellquorrMgr.h"
#include "calvost/vehicles/ACar.h"
#include "common/CEditBox.h"
#include "common/CEngineApp.h"
#include "common/CFileMM.h"
#include "common/CStatus.h"
#include "host/host.h"
#include "host/host_test.h"
#include "support/OptionsFixture.h"
#include "support/engine/EngineHarness.h"
#include "win32/MDevice.h"
#include "win32/MFileSpec.h"
#include "win32/MFontManager.h"
#include "win32/MMusicManager.h"
#include "win32/MMusicSegment.h"
#include "win32/MRegistry.h"
#include "win32/MSoundManager.h"

namespace vqtest {

// The game scene with its level starts and results in the log.
class GameSession::SessionGame : public AGameCalvost {
public:
    SessionGame(CScreen* screen, GameSession& session) : AGameCalvost(screen, CFixed(), CFixed()), session(session) {}

    int StartLevel(int level) override
    {
        // The base call comes first, so the entry shows nLevel as the game has set it, not the
        // argument.
        const int result = AGameCalvost::StartLevel(level);
        session.Note("level " + std::to_string(nLevel));
        return result;
    }
    int PlayerWon(int player) override
    {
        // Asked before the base call, which may change these flags. A further result for a round
        // already won, lost or advancing still reaches the game but is not logged.
        const int decided = Panel() && !Panel()->IsWon() && !Panel()->IsLost() && !bAdvancePending;
        const int result = AGameCalvost::PlayerWon(player);
        if (decided)
            session.Note("won " + std::to_string(nLevel));
        return result;
    }
    int HasFuel(int vehicleType) const override
    {
        return session.hasFuel ? session.hasFuel(vehicleType) : AGameCalvost::HasFuel(vehicleType);
    }
    void ConsumeFuel(int vehicleType) override
    {
        // The bounds match the nine counters; another type is passed on uncounted. This counts
        // requests, whatever the base call then does with them.
        if (vehicleType >= 0 && vehicleType < 9)
            ++session.rgnFuelUsed[vehicleType];
        AGameCalvost::ConsumeFuel(vehicleType);
    }
    void DropOil(ACar& car) override
    {
        session.Note("oil under " + std::to_string(car.nType));
        AGameCalvost::DropOil(car);
    }
    int PlayerLost(int player, int reason) override
    {
        const int decided = Panel() && !Panel()->IsWon() && !Panel()->IsLost() && !bAdvancePending;
        const int result = AGameCalvost::PlayerLost(player, reason);
        // The reason must stay the last word of the entry: Replay::Result reads the number after
        // the final space.
        if (decided)
            session.Note("lost " + std::to_string(nLevel) + " reason " + std::to_string(reason));
        return result;
    }

private:
    GameSession& session;
};

namespace {

// Opens an existing container for reading and leaves it in the caller's pointer. A directory too
// long for szDir is cut to fit, and a container that does not open ends the set-up with an
// exception naming it.
void OpenContainer(CFileMM*& container, const std::string& dir, const char* name)
{
    MFileSpec spec;
    std::snprintf(spec.szDir, sizeof spec.szDir, "%s", dir.c_str());
    spec.SetName(name);
    container = new CFileMM;
    if (container->Open(spec, BFILE_READ_EXISTING) != MRES_OK)
        throw std::runtime_error(std::string("the build leaves ") + name + " in " + dir);
}

const char* DirectionLetter(int direction)
{
    switch (direction) {
    case DIR_N: return "N";
    case DIR_E: return "E";
    case DIR_S: return "S";
    case DIR_W: return "W";
    default: return "?";
    }
}

}  // namespace

const char* PushOutcomeName(int outcome)
{
    switch (outcome) {
    case PUSH_MOVED: return "moved";
    case PUSH_LOCKED: return "blocked: locked";
    case PUSH_WRONG_ORIENTATION: return "blocked: orientation";
    case PUSH_OFF_GRID: return "blocked: off the grid";
    case PUSH_DESTINATION_SHOWN: return "blocked: destination shown";
    case PUSH_SWEPT_LOCKED: return "blocked: swept side locked";
    case PUSH_CAR: return "blocked: car";
    }
    return "?";
}

const char* PhaseName(RoundPhase phase)
{
    switch (phase) {
    case RoundPhase::BuildUp: return "build-up";
    case RoundPhase::Countdown: return "countdown";
    case RoundPhase::Running: return "running";
    case RoundPhase::Decided: return "decided";
    case RoundPhase::Held: return "held";
    case RoundPhase::Advancing: return "advancing";
    case RoundPhase::Paused: return "paused";
    }
    return "?";
}

GameSession::GameSession(const SessionSetup& setup) : nStep(setup.step)
{
    pEngine = std::make_unique<HeadlessEngine>(800, 600, 22, MakeTempDir("session") + "/registry.txt");
    TestScreen& screen = pEngine->Screen();
    host::test::render_hooks().skip_pixels = !setup.drawPixels;
    pApp = std::make_unique<OptionsApp>();
    pApp->OpenRegistryKey();
    g_pApplication = pApp.get();
    // Stored values go in after the key is opened and before Load, so that Load can find them. The
    // setup's own fields are assigned after Load and therefore win over stored ones.
    for (const auto& [name, value] : setup.stored)
        MRegistry::WriteLong(name.c_str(), value, "Config");

    pOptions = std::make_unique<AOptionsVellquorrant>();
    pApp->pOptions = pOptions.get();
    pOptions->Load();
    pOptions->nDifficulty = setup.difficulty;
    pOptions->nDistractions = setup.distractions;
    pOptions->nEffBonusMode = setup.effBonusMode;
    pOptions->bFile1LoadEnabled = setup.file1LoadEnabled;
    pOptions->nPlayers = setup.players;
    pOptions->bFirstTimeRun = 0;
    // Seeded before the scene is made, so the same setup draws the same random numbers from the
    // start.
    CStatus::SeedRandom(setup.seed);

    // On the device, as the program makes it, so that texts have glyphs.
    MFontManager::CreateInstance(MDevice::GetInstance()->GetDevice());
    CEngineApp::AddFonts();
    MSoundManager::GetInstance()->Init(screen.hWnd, 2, 2, 22050, 16);
    // Music is set up second because it takes the DirectSound object from the sound manager.
    MMusicManager::GetInstance()->Init(screen.hWnd, MSoundManager::GetInstance()->GetDirectSound(), 64, 8);
    OpenContainer(screen.pAssetMMFile, setup.assetDir.empty() ? VQ_RUNTIME_DIR : setup.assetDir,
                  "vellquorrassets.mm");
    OpenContainer(screen.pDataMMFile, VQ_RUNTIME_DIR, "vellquorrdata00.mm");

    pGame = new SessionGame(&screen, *this);
    screen.pScene = pGame;
    pGame->nPlayers = setup.players;
    // A nonzero result does not stop the session; it only shows as a "load" entry, and Start still
    // runs.
    if (const int loaded = pGame->Load())
        Note("load " + std::to_string(loaded));
    pGame->Start();
    // The callback is attached after Start, so a push made during Start would not be in the log.
    if (AVellquorrMgr* board = pGame->pVellquorrMgr)
        board->onPush = [this](int row, int col, int direction, PushOutcome outcome) {
            Note("push " + std::to_string(row) + " " + std::to_string(col) + " " + DirectionLetter(direction) + " " +
                 PushOutcomeName(outcome));
        };
    // The first phase is logged here at time 0; from then on Observe logs changes only.
    lastPhase = Phase();
    Note(std::string("phase ") + PhaseName(lastPhase));
}

// The order matters: the scene goes while the application, options and store still exist, music
// goes before the sound it was built on, and the engine goes last because it shuts the host down.
// pOptions is freed after this body, with the members, so the application's pointer to it stays
// valid until pApp is gone.
GameSession::~GameSession()
{
    TestScreen& screen = pEngine->Screen();
    screen.StopMusic();
    delete pGame;  // stores the level reached while the store is open
    screen.pScene = nullptr;
    delete screen.pMusic;
    screen.pMusic = nullptr;
    MMusicManager::DestroyInstance();
    MSoundManager::DestroyInstance();
    delete MFontManager::GetInstance();
    g_pApplication = nullptr;
    pApp.reset();
    delete MRegistry::GetInstance(host::HKEY_LOCAL_MACHINE);
    MRegistry::SetApplicationKey(0);
    // These globals outlast the session, so they are put back for the next one in the same
    // process.
    g_pGame = nullptr;
    g_pStatus = nullptr;
    nLevelCount = 1;
    host::test::render_hooks().skip_pixels = false;
    pEngine.reset();
}

AGameCalvost& GameSession::Game() { return *pGame; }
AStatusCalvost& GameSession::Panel() { return *pGame->Panel(); }
COptions& GameSession::Options() { return *pOptions; }

// nTime moves after the frame but before Observe. With a step of 8, something noted inside the
// first frame is stamped 0, while a phase change found after that frame is stamped 8.
void GameSession::Step(int frames)
{
    for (int i = 0; i < frames; ++i) {
        pEngine->Screen().RunFrame(nStep);
        nTime += nStep.GetRaw();
        Observe();
    }
}

// Runs whole frames and so may overshoot: with a step of 8, raw 20 takes three frames and ends at
// 24. The step must be above 0, or the end is never reached.
void GameSession::RunFor(CFixed seconds)
{
    const int end = nTime + seconds.GetRaw();
    while (nTime < end)
        Step();
}

// The condition is tested before the first frame, so it can hold without any frame run, and again
// after the last one, so meeting it right at the limit still counts as true.
bool GameSession::RunUntil(const std::function<bool()>& done, CFixed limit)
{
    const int end = nTime + limit.GetRaw();
    while (!done()) {
        if (nTime >= end)
            return false;
        Step();
    }
    return true;
}

bool GameSession::RunUntilPhase(RoundPhase phase, CFixed limit)
{
    return RunUntil([&] { return Phase() == phase; }, limit);
}

void GameSession::KeyDown(int key) { pEngine->Screen().OnKeyDown(key); }
void GameSession::KeyUp(int key) { pEngine->Screen().OnKeyUp(key); }
// No frame runs between the two calls. To hold a key across frames, use KeyDown, Step and KeyUp.
void GameSession::Press(int key)
{
    KeyDown(key);
    KeyUp(key);
}
void GameSession::MouseMove(int x, int y)
{
    // The pointer is where the move says, as the window system notes it.
    pEngine->Screen().SetCursorPos(x, y);
    pEngine->Screen().OnMouseMove(x, y);
}
void GameSession::LeftDown(int x, int y) { pEngine->Screen().OnLButtonDown(x, y); }
void GameSession::LeftUp(int x, int y) { pEngine->Screen().OnLButtonUp(x, y); }
void GameSession::RightDown(int x, int y) { pEngine->Screen().OnRButtonDown(x, y); }
void GameSession::RightUp(int x, int y) { pEngine->Screen().OnRButtonUp(x, y); }

// The order of the tests decides: a pause hides every other phase, and a timer above zero hides
// the result tests. Running is what remains, so it is also returned for a won round that is fading
// out with no advance pending. Callers that need a live round must check the panel too, as
// Replay::AwaitRound does.
RoundPhase GameSession::Phase() const
{
    AGameCalvost& game = *pGame;
    AStatusCalvost* panel = game.Panel();
    if (game.bPaused)
        return RoundPhase::Paused;
    if (game.nTimer > CFixed())
        return game.AllCarsLaunched() ? RoundPhase::Countdown : RoundPhase::BuildUp;
    if (game.bRoundDecided && game.nEndDelay > CFixed())
        return RoundPhase::Decided;
    const int fading = game.IsFadingOut() || game.IsFadeOutDone();
    if (panel && panel->IsWon() && !game.bRoundDecided && !fading)
        return RoundPhase::Held;
    if (game.bAdvancePending)
        return RoundPhase::Advancing;
    return RoundPhase::Running;
}

void GameSession::Note(const std::string& what) { log.push_back({nTime, what}); }

std::vector<std::string> GameSession::LogOf(const std::string& prefix) const
{
    std::vector<std::string> found;
    // Searching backwards from position 0 can match only at the start of the text, so "lost "
    // finds "lost 3 reason 2" but no entry with that word further in. An empty prefix matches
    // every entry.
    for (const SessionEvent& event : log)
        if (event.what.rfind(prefix, 0) == 0)
            found.push_back(event.what);
    return found;
}

// A number outside 1..3, a hidden box and a missing text all give an empty string. The panel
// itself must exist.
std::string GameSession::Line(int line) const
{
    AStatusCalvost* panel = pGame->Panel();
    CEditBox* boxes[] = {panel->pMsgEditBox1, panel->pMsgEditBox2, panel->pMsgEditBox3};
    CEditBox* box = line >= 1 && line <= 3 ? boxes[line - 1] : nullptr;
    return box && !box->bHidden && box->GetText() ? box->GetText() : "";
}

// Only the phase at the end of a frame is seen; one that comes and goes within a frame is not
// logged.
void GameSession::Observe()
{
    const RoundPhase phase = Phase();
    if (phase != lastPhase) {
        lastPhase = phase;
        Note(std::string("phase ") + PhaseName(phase));
    }
}

}  // namespace vqtest
