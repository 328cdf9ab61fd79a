// Frame benchmark: one full game frame (the actors' update, the draw and
// present on the headless device, the collision test and the game scene's
// logic with every manager's tick) of the busiest starter level, the one
// with the most actors once its round runs, played headless from the
// generated containers at 64 frames a second.
//
//   frame_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "support/TestEnv.h"
#include "support/session/Replay.h"

namespace {

int ActorCount(AGameCalvost& game)
{
    int count = 0;
    for (CActor* actor = game.pFirstActor; actor; actor = actor->pNext)
        ++count;
    return count;
}

// The level whose running round holds the most actors.
int BusiestLevel()
{
    vqtest::Replay probe;
    int busiest = 0, most = -1;
    for (int level = 0; level < nLevelCount; ++level) {
        probe.StartLevel(level);
        probe.Run(CFixed(1));
        const int count = ActorCount(probe.Game());
        if (count > most) {
            most = count;
            busiest = level;
        }
    }
    return busiest;
}

void BM_GameFrame(benchmark::State& state)
{
    const int level = BusiestLevel();
    vqtest::SessionSetup painted;
    painted.drawPixels = true;
    vqtest::Replay replay(painted);
    if (!replay.StartLevel(level)) {
        state.SkipWithError("the round does not start");
        return;
    }
    replay.Run(CFixed(2));  // the cars are on their way
    for (auto _ : state) {
        replay.Session().Step();
        // A decided round fades and starts again: keep frames of a running one.
        if (replay.Session().Phase() != vqtest::RoundPhase::Running) {
            state.PauseTiming();
            replay.StartLevel(level);
            state.ResumeTiming();
        }
    }
    state.SetLabel("level " + std::to_string(level) + ", " + std::to_string(ActorCount(replay.Game())) + " actors");
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    vqtest::IsolateUserFolders();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
