#pragma once
// Records the game scene's mouse events with their times to a file, for a
// recording of play that ends after five minutes. The game never starts a
// recording; whoever does opens the file and sets bRecordActive.
#include <cstdint>

#include "win32/MFileMMIO.h"

class CGame;
struct SceneEventRecord;

class CInputRecorder {
public:
    // The one recorder, made on first use, recording for the given game
    // scene; nullptr when it cannot be allocated.
    static CInputRecorder* Get(CGame* game);

    // Inactive, start time 0.
    void InitFields();
    // Writes one 20-byte record (type, x, y, seconds as a float, padding
    // 0) while active; mouse moves only in game mode 0. The first record
    // past 300 s ends the recording.
    void Record(const SceneEventRecord* event);
    // Closes the file and ends the recording, also for the game scene.
    void Stop();

    CGame* pGame = nullptr;
    int bRecordActive = 0;
    MFileMMIO file;
    int32_t nRecordStart = 0;  // application time in 1/256 s

private:
    explicit CInputRecorder(CGame* game) : pGame(game) { InitFields(); }

    static CInputRecorder* s_pInstance;
};
