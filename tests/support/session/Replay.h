#pragma once
// Deterministic play of one level on the headless game session: the manual
// clock at a fixed step (4/256 s, 64 frames a second), the seeded Random,
// and scripted mouse and keys at given times from the round start (the
// first frame in which the round runs: the countdown has ended). It runs
// the level until the round is decided or a time-out and reports the
// outcome, the time, the missiles fired and the road links shown. A level's
// solution comes from its "# push <s> <x> <y> <N|E|S|W>" lines and its
// "# hold <s> <left|right> <frames>" lines.
#include <functional>
#include <string>
#include <vector>

#include "support/session/GameSession.h"

namespace vqtest {

// One push: at `time` from the round start the launcher goes to (x, y),
// then the direction key fires.
struct ScriptedPush {
    CFixed time;
    int x = 0;
    int y = 0;
    int key = 0;  // 37 west, 38 north, 39 east, 40 south
};

// One hold: at `time` from the round start a mouse button goes down over
// the board for `frames` frames of 4/256 s; the right one speeds the cars
// up, the left one slows them down.
struct ScriptedHold {
    CFixed time;
    bool right = false;
    int frames = 0;
};

// The key that fires towards 'N', 'E', 'S' or 'W'; 0 for another letter.
int KeyOf(char fire);
// The push lines of a level text, in their order; a line that does not
// read whole is skipped.
std::vector<ScriptedPush> ReadPushLines(const std::string& text);
// The hold lines of a level text, alike.
std::vector<ScriptedHold> ReadHoldLines(const std::string& text);
// The text of a shipped level source (data/levels/<name>).
std::string ReadLevelSource(const std::string& name);
// The shipped level sources, in file-name order (the order of the levels).
std::vector<std::string> LevelSourceNames();
// The level index of a shipped level by its file-name slug ("fill-her-up"
// for "02-fill-her-up.lvl"): its place in file-name order; -1 when missing.
int LevelOfSlug(const std::string& slug);

enum class Outcome { Won, Lost, Undecided };
const char* OutcomeName(Outcome outcome);

struct ReplayResult {
    Outcome outcome = Outcome::Undecided;
    int reason = -1;     // FailureReason of a loss
    CFixed time;         // from the round start to the decision (or the time-out)
    int missilesFired = 0;
    int linksShown = 0;
};

class Replay {
public:
    static constexpr CFixed kStep = CFixed::FromRaw(4);

    // A fresh session at the given step (the setup's step is replaced).
    explicit Replay(SessionSetup setup = {}, CFixed step = kStep);

    GameSession& Session() { return session; }
    AGameCalvost& Game() { return session.Game(); }

    // Starts `level` afresh and runs to the first frame of the running
    // round; false when it does not come within `limit` seconds.
    bool StartLevel(int level, CFixed limit = CFixed(30));
    // Lets the game go on by itself (after a decided round: to the next or
    // the same level) to the first frame of its next running round, which
    // becomes the new round start; false when it does not come in `limit`.
    bool AwaitRound(CFixed limit = CFixed(30));
    // Game time since the round start.
    CFixed RoundTime() const;

    // An action at a time from the round start (run before that frame).
    void At(CFixed time, std::function<void(GameSession&)> action);
    // The launcher to the push's point, the key down one frame later and
    // up the frame after.
    void Fire(const ScriptedPush& push);
    void Fire(const std::vector<ScriptedPush>& pushes);
    // A mouse button held over the board at (x, y) for `frames` frames:
    // the right one speeds the cars up, the left one slows them down.
    void HoldMouse(CFixed time, bool right, int frames, int x = 320, int y = 20);
    // A scripted hold, as many frames at this replay's step as move the
    // speed knob as far as its frames at 4/256 s do.
    void Hold(const ScriptedHold& hold);
    void Hold(const std::vector<ScriptedHold>& holds);
    // The push and hold lines of a level text.
    void FireScript(const std::string& levelText);

    // Runs until the round is decided or `timeout` seconds from the round
    // start have passed.
    ReplayResult Run(CFixed timeout);

private:
    struct Action {
        int time;  // 1/256 s from the round start
        int order;
        std::function<void(GameSession&)> run;
    };
    void RunDueActions();
    bool Decided();
    ReplayResult Result();

    GameSession session;
    CFixed nStep;
    int nRoundStart = 0;
    std::vector<Action> actions;
    int nOrder = 0;
};

}  // namespace vqtest
