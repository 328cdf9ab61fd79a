#pragma once
// The game scene played headless: the engine on a full-screen 800 x 600
// headless device (layout and client pixels agree), the manual clock at a
// fixed step, the generated asset and data containers beside the program,
// the game's fonts, a silent sound output, a fresh settings store holding
// the options the test gives, a seeded Random and scripted input through
// the screen's own message handlers. It tells the round's phase and keeps
// a log of what happened, frame by frame: level starts, phases, results and
// every push a missile tries ("push <row> <col> <N|E|S|W> <outcome>").
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calvost/scenes/AGameCalvost.h"
#include "calvost/scenes/AStatusCalvost.h"
#include "common/CFixed.h"

class AOptionsVellquorrant;
class COptions;

namespace vqtest {

class HeadlessEngine;
class OptionsApp;

// The options and stored values a session starts with.
struct SessionSetup {
    int difficulty = 0;
    int distractions = 0;
    int effBonusMode = 0;
    int file1LoadEnabled = 0;
    int players = 1;
    unsigned seed = 1;
    CFixed step = CFixed::FromRaw(8);  // 1/32 s a frame
    // Where the asset container is read from; empty: beside the program.
    std::string assetDir;
    // Frames are painted (for tests that look at them); game runs only need
    // the drawn actors and run some twenty times faster without pixels.
    bool drawPixels = false;
    // Further "Config" values stored before the game starts.
    std::vector<std::pair<std::string, int>> stored;
};

enum class RoundPhase { BuildUp, Countdown, Running, Decided, Held, Advancing, Paused };
const char* PhaseName(RoundPhase phase);
// "moved", or "blocked: " and the reason, of a PushOutcome.
const char* PushOutcomeName(int outcome);

// One entry of the session log: the game time in 1/256 s and what happened.
struct SessionEvent {
    int time;
    std::string what;
};

class GameSession {
public:
    explicit GameSession(const SessionSetup& setup = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    AGameCalvost& Game();
    AStatusCalvost& Panel();
    // The options object the game reads.
    COptions& Options();

    // Frames at the session's step.
    void Step(int frames = 1);
    // Frames until `seconds` of game time have passed.
    void RunFor(CFixed seconds);
    // Frames until the condition holds (true) or `limit` seconds passed.
    bool RunUntil(const std::function<bool()>& done, CFixed limit);
    bool RunUntilPhase(RoundPhase phase, CFixed limit);

    // Input as the window delivers it (client pixels); a move also puts the
    // pointer there.
    void KeyDown(int key);
    void KeyUp(int key);
    void Press(int key);  // down, then up
    void MouseMove(int x, int y);
    void LeftDown(int x, int y);
    void LeftUp(int x, int y);
    void RightDown(int x, int y);
    void RightUp(int x, int y);

    RoundPhase Phase() const;
    int Time() const { return nTime; }
    // The log, and a line of it for tests of its own parts.
    const std::vector<SessionEvent>& Log() const { return log; }
    void Note(const std::string& what);
    // The entries whose text begins with `prefix`.
    std::vector<std::string> LogOf(const std::string& prefix) const;

    // A message line's text (1..3), empty when hidden.
    std::string Line(int line) const;

    // Stands in for the fuel gauges while set: HasFuel by VehicleType.
    std::function<int(int)> hasFuel;
    // The fuel units the cars asked for, by VehicleType 0..8.
    int rgnFuelUsed[9] = {};

private:
    class SessionGame;
    void Observe();

    std::unique_ptr<HeadlessEngine> pEngine;
    std::unique_ptr<OptionsApp> pApp;
    std::unique_ptr<AOptionsVellquorrant> pOptions;
    SessionGame* pGame = nullptr;
    CFixed nStep;
    int nTime = 0;
    RoundPhase lastPhase = RoundPhase::BuildUp;
    std::vector<SessionEvent> log;
};

}  // namespace vqtest
