/*
 * Appends mouse events to an open file as fixed 20-byte records, through a single shared recorder.
 * Get points it at the asking game scene, Record filters and writes, and Stop closes the file and
 * clears the flags here and in the game.
 */
#include "common/CInputRecorder.h"

#include <new>

#include "common/CGame.h"
#include "common/CScene.h"
#include "win32/AppTimer.h"

CInputRecorder* CInputRecorder::s_pInstance = nullptr;

namespace {
constexpr float kMaxSeconds = 300.0f;

// Laid out as the file keeps it, in host byte order.
struct Record20 {
    int32_t type;
    int32_t x;
    int32_t y;
    float seconds;
    int32_t padding;
};
static_assert(sizeof(Record20) == 20);
}  // namespace

CInputRecorder* CInputRecorder::Get(CGame* game)
{
    if (!s_pInstance)
        s_pInstance = new (std::nothrow) CInputRecorder(game);
    else
        s_pInstance->pGame = game;  // game scenes come and go; record for the one asking
    return s_pInstance;
}

void CInputRecorder::InitFields()
{
    bRecordActive = 0;
    nRecordStart = 0;
}

void CInputRecorder::Record(const SceneEventRecord* event)
{
    if (!bRecordActive)
        return;
    if (pGame->GetGameMode() != 0 && event->nType == EV_MOUSEMOVE)
        return;
    // The clock is cut to 1/256 s units first: 640 with a start of 128 gives 2.0 s. The
    // subtraction is done on 64 bits, so it cannot overflow.
    const auto now = int32_t(AppTimer(TIMERCMD_APPTIME) * 256.0);
    const float seconds = float(int64_t(now) - nRecordStart) / 256.0f;
    const Record20 record{int32_t(event->nType), int32_t(event->nX), int32_t(event->nY), seconds, 0};
    file.Write(&record, sizeof record);
    if (seconds > kMaxSeconds)
        Stop();
}

void CInputRecorder::Stop()
{
    file.Close();
    bRecordActive = 0;
    pGame->bRecording = 0;
}
