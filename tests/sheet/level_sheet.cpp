// Level sheet: every shipped level played headless at Easy by its own
// pushes. For each level it writes the board as the round starts (the road
// links as shipped, the flags and the cars placed) to OUTDIR/NN.ppm and one
// tab-separated line to standard output: its number, its name, the
// outcome, the round's seconds, the missiles fired, the road links at the
// end, and the level's goals for the last three. Exit status 1 when a level
// is not won.
//
//   level_sheet OUTDIR
//
// scripts/level-sheet turns the pictures and lines into docs/levels.md.
#include <cstdio>
#include <string>

#include "host/host_test.h"
#include "support/TestEnv.h"
#include "support/session/Replay.h"

namespace {

// The 650 x 600 board part of the frame as a binary PPM.
bool WriteBoard(const std::string& path)
{
    constexpr int kWidth = 650, kHeight = 600;
    const host::test::FrameView frame = host::test::back_buffer();
    if (!frame.pixels || frame.width < kWidth || frame.height < kHeight)
        return false;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    std::fprintf(out, "P6\n%d %d\n255\n", kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = frame.at(x, y);
            const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                          static_cast<unsigned char>(p)};
            std::fwrite(rgb, 1, 3, out);
        }
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: level_sheet OUTDIR\n");
        return 2;
    }
    vqtest::IsolateUserFolders();
    const std::string outDir = argv[1];
    const auto levels = vqtest::LevelSourceNames();
    int failed = 0;
    for (size_t level = 0; level < levels.size(); ++level) {
        vqtest::SessionSetup painted;
        painted.drawPixels = true;
        vqtest::Replay replay(painted);
        if (!replay.StartLevel(int(level))) {
            std::fprintf(stderr, "%s: the round never starts\n", levels[level].c_str());
            return 1;
        }
        char name[24];
        std::snprintf(name, sizeof name, "%02zu", level);
        if (!WriteBoard(outDir + "/" + name + ".ppm")) {
            std::fprintf(stderr, "cannot write the board of %s into %s\n", levels[level].c_str(), outDir.c_str());
            return 1;
        }
        replay.FireScript(vqtest::ReadLevelSource(levels[level]));
        const vqtest::ReplayResult result = replay.Run(CFixed(60));
        std::string title = replay.Game().GetLevelName(int(level));
        for (char& c : title)
            if (c == '\r')
                c = ' ';
        const LevelRecord& record = replay.Game().GetLevelRecord(int(level));
        std::printf("%s\t%s\t%s\t%.1f\t%d\t%d\t%d\t%d\t%d\n", name, title.c_str(), vqtest::OutcomeName(result.outcome),
                    result.time.GetRaw() / 256.0, result.missilesFired, result.linksShown, record.lGoalMissiles,
                    record.lGoalBlocks, record.lGoalTime);
        failed |= result.outcome != vqtest::Outcome::Won;
    }
    return failed;
}
