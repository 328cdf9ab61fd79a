/*
 * Plays a level from a script of timed actions and reports how the round ended. StartLevel and
 * AwaitRound empty the queue and set the round start, from which all action times count, so a
 * script is queued after them and before Run. Run performs the actions that are due, then steps
 * one frame, until the panel shows a result or time is up. Push and hold lines of a level text
 * become mouse and key calls on the session.
 */
#include "support/session/Replay.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "calvost/level/SolutionLines.h"

namespace vqtest {

namespace {

const std::string kLevelDir = std::string(VQ_FIXTURE_DIR) + "/../../data/levels";

// The session must run at the same step as nStep, because Fire and HoldMouse use nStep to turn
// frames into times.
SessionSetup AtStep(SessionSetup setup, CFixed step)
{
    setup.step = step;
    return setup;
}

}  // namespace

int KeyOf(char fire)
{
    switch (fire) {
    case 'N': return 38;
    case 'E': return 39;
    case 'S': return 40;
    case 'W': return 37;
    default: return 0;
    }
}

std::vector<ScriptedPush> ReadPushLines(const std::string& text)
{
    std::vector<ScriptedPush> pushes;
    for (const SolutionPush& line : ReadSolutionPushes(text))
        pushes.push_back({CFixed(line.seconds), line.x, line.y, KeyOf(line.fire)});
    return pushes;
}

std::vector<ScriptedHold> ReadHoldLines(const std::string& text)
{
    std::vector<ScriptedHold> holds;
    for (const SolutionHold& line : ReadSolutionHolds(text))
        holds.push_back({CFixed(line.seconds), line.right, line.frames});
    return holds;
}

std::string ReadLevelSource(const std::string& name)
{
    // A file that cannot be opened gives an empty text, not an error. Binary mode keeps the line
    // ends as they are.
    std::ifstream in(kLevelDir + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> LevelSourceNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kLevelDir))
        if (entry.path().extension() == ".lvl")
            names.push_back(entry.path().filename().string());
    // The directory is listed in no fixed order, and LevelOfSlug takes the position in this list
    // as the level index.
    std::sort(names.begin(), names.end());
    return names;
}

int LevelOfSlug(const std::string& slug)
{
    const std::vector<std::string> names = LevelSourceNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // Only the first dash splits the name, so a slug may hold dashes itself:
        // "02-fill-her-up.lvl" leaves "fill-her-up.lvl". The number in front is not read.
        const size_t dash = names[i].find('-');
        if (dash != std::string::npos && names[i].substr(dash + 1) == slug + ".lvl")
            return int(i);
    }
    return -1;
}

const char* OutcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::Undecided: return "undecided";
    }
    return "?";
}

Replay::Replay(SessionSetup setup, CFixed step) : session(AtStep(std::move(setup), step)), nStep(step) {}

bool Replay::StartLevel(int level, CFixed limit)
{
    session.Game().StartLevel(level);
    return AwaitRound(limit);
}

bool Replay::AwaitRound(CFixed limit)
{
    actions.clear();
    // Decided is tested as well because Phase can say Running while the panel still shows the last
    // result. The round start is moved even when the wait fails.
    const bool started = session.RunUntil(
        [this] { return session.Phase() == RoundPhase::Running && !Decided(); }, limit);
    nRoundStart = session.Time();
    return started;
}

CFixed Replay::RoundTime() const { return CFixed::FromRaw(session.Time() - nRoundStart); }

void Replay::At(CFixed time, std::function<void(GameSession&)> action)
{
    // The running number keeps actions for the same time in the order they were queued.
    actions.push_back({time.GetRaw(), nOrder++, std::move(action)});
    std::stable_sort(actions.begin(), actions.end(),
                     [](const Action& a, const Action& b) { return a.time < b.time || (a.time == b.time && a.order < b.order); });
}

void Replay::Fire(const ScriptedPush& push)
{
    // Each part gets a frame of its own: at a step of 4, a push at raw 256 moves the mouse at 256,
    // presses at 260 and releases at 264.
    const int key = push.key;
    At(push.time, [push](GameSession& s) { s.MouseMove(push.x, push.y); });
    At(push.time + nStep, [key](GameSession& s) { s.KeyDown(key); });
    At(push.time + nStep + nStep, [key](GameSession& s) { s.KeyUp(key); });
}

void Replay::Fire(const std::vector<ScriptedPush>& pushes)
{
    for (const ScriptedPush& push : pushes)
        Fire(push);
}

void Replay::HoldMouse(CFixed time, bool right, int frames, int x, int y)
{
    // Three frames at a step of 4 from raw 256 release at 268, so the frames begun at 256, 260 and
    // 264 run with the button down.
    const CFixed release = time + CFixed::FromRaw(nStep.GetRaw() * frames);
    At(time, [=](GameSession& s) { right ? s.RightDown(x, y) : s.LeftDown(x, y); });
    At(release, [=](GameSession& s) { right ? s.RightUp(x, y) : s.LeftUp(x, y); });
}

void Replay::Hold(const ScriptedHold& hold)
{
    // Converts the hold by knob travel and rounds up, so it never falls short. If a frame moved
    // the knob 1 pixel at kStep and 2 here, 5 frames would become (5 + 1) / 2 = 3.
    const int pixels = hold.frames * AStatusCalvost::KnobStep(kStep);
    const int step = AStatusCalvost::KnobStep(nStep);
    HoldMouse(hold.time, hold.right, (pixels + step - 1) / step);
}

void Replay::Hold(const std::vector<ScriptedHold>& holds)
{
    for (const ScriptedHold& hold : holds)
        Hold(hold);
}

void Replay::FireScript(const std::string& levelText)
{
    Fire(ReadPushLines(levelText));
    Hold(ReadHoldLines(levelText));
}

void Replay::RunDueActions()
{
    const int now = session.Time() - nRoundStart;
    while (!actions.empty() && actions.front().time <= now) {
        // Copied and removed before it runs, because an action may call At, which changes and
        // sorts the vector. An action due between two frames waits for the next: raw 5 at a step
        // of 4 runs at 8.
        const Action action = actions.front();
        actions.erase(actions.begin());
        action.run(session);
    }
}

bool Replay::Decided() { return session.Panel().IsWon() || session.Panel().IsLost(); }

ReplayResult Replay::Run(CFixed timeout)
{
    // Actions still queued when the round is decided or time runs out are not performed here.
    while (!Decided() && RoundTime() < timeout) {
        RunDueActions();
        session.Step();
    }
    return Result();
}

ReplayResult Replay::Result()
{
    GameSession& s = session;
    ReplayResult result;
    result.time = RoundTime();
    result.missilesFired = s.Game().GetMissilesFired();
    result.linksShown = s.Game().GetVisibleLinkCount();
    if (s.Panel().IsWon()) {
        result.outcome = Outcome::Won;
    } else if (s.Panel().IsLost()) {
        result.outcome = Outcome::Lost;
        // The log covers the whole session, so the last loss is the current one. "lost 3 reason 2"
        // yields 2; with no entry the reason stays -1.
        const std::vector<std::string> losses = s.LogOf("lost ");
        if (!losses.empty()) {
            const std::string& last = losses.back();
            result.reason = std::stoi(last.substr(last.rfind(' ') + 1));
        }
    }
    return result;
}

}  // namespace vqtest
