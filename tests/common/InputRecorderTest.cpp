// The input recorder: nothing while inactive, 20-byte records, mouse moves
// only in game mode 0, and the first record past five minutes ends it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "common/CGame.h"
#include "common/CInputRecorder.h"
#include "common/CScene.h"
#include "host/host_test.h"
#include "support/TestEnv.h"
#include "support/engine/EngineHarness.h"
#include "win32/AppTimer.h"

namespace {

class ModeGame : public CGame {
public:
    ModeGame(CScreen* screen, int mode) : CGame(screen, CFixed(), CFixed(), 0, 1, 0, 1), nMode(mode) {}
    int GetGameMode() override { return nMode; }
    int nMode;
};

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

SceneEventRecord Event(int type, int x, int y)
{
    SceneEventRecord e;
    e.nType = type;
    e.nX = int16_t(x);
    e.nY = int16_t(y);
    return e;
}

TEST(InputRecorder, RecordsWhileActiveAndStopsAfterFiveMinutes)
{
    vqtest::HeadlessEngine engine;
    auto* game = new ModeGame(&engine.Screen(), 4);  // the screen deletes its scenes
    CInputRecorder* recorder = CInputRecorder::Get(game);
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->pGame, game);
    std::string path = vqtest::TempRoot() + "/record.bin";

    const SceneEventRecord down = Event(EV_LBUTTONDOWN, 12, -3);
    recorder->Record(&down);  // inactive: nothing is written and no file is needed

    recorder->file.Open(path.data(), BFILE_CREATE, BFILE_LITTLE_ENDIAN);
    recorder->bRecordActive = 1;
    game->bRecording = 1;
    recorder->nRecordStart = int32_t(AppTimer(TIMERCMD_APPTIME) * 256.0);
    recorder->Record(&down);
    const SceneEventRecord move = Event(EV_MOUSEMOVE, 1, 1);
    recorder->Record(&move);  // game mode 4 records no moves
    vqtest::AdvanceClock(CFixed(301));
    recorder->Record(&down);  // past 300 s: written, then the recording ends
    EXPECT_EQ(recorder->bRecordActive, 0);
    EXPECT_EQ(game->bRecording, 0);

    const std::string bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), 40u);
    int32_t fields[5];
    std::memcpy(fields, bytes.data(), 20);
    EXPECT_EQ(fields[0], EV_LBUTTONDOWN);
    EXPECT_EQ(fields[1], 12);
    EXPECT_EQ(fields[2], -3);
    EXPECT_EQ(fields[4], 0);
    float seconds = 0;
    std::memcpy(&seconds, bytes.data() + 32, 4);
    EXPECT_GT(seconds, 300.0f);
}

}  // namespace
