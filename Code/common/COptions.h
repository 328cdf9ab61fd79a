#pragma once
// The engine's option record: difficulty, players, volumes, full screen,
// first start, hints, initials, and the storage of the game's five options.
// Kept as values of the subkey "Config" of the application key; read once
// at start-up, written back when the options change. The game adds the
// registry reading and writing of its own values through two hooks.
#include <cstdint>

#include "win32/BOptions.h"

class COptions : public BOptions {
public:
    // The construction values (SetDefaults).
    COptions();
    ~COptions() override = default;
    // Reads the game's values at the end of Load; the result Load returns.
    virtual int LoadExtra();
    // Writes the game's values at the end of Save; the result Save returns.
    virtual int SaveExtra();

    void SetDefaults();
    // Reads every value (missing: its default; Difficulty outside 0..2 and
    // Players outside 1..4 count as missing) while an application object
    // exists; latches bFullscreenAtStart once; then LoadExtra.
    int Load();
    // Writes the values while an application object exists; then SaveExtra.
    int Save();
    // Stores the volume clamped to -1 (off) .. 100; returns the stored value.
    int SetMusic(int volume);
    int SetSfx(int volume);

    int32_t nDifficulty;
    int32_t nPlayers;
    int32_t nMusic;
    int32_t nSfx;
    int32_t bFullscreen;
    int32_t bFirstTimeRun;
    int32_t bFile1LoadEnabled;
    int32_t nShowHints;
    int32_t nPlayMode;
    char szInitials[8];
    int32_t nDistractions;
    int32_t nMouseMoveMode;
    int32_t nEffBonusMode;

    // The full-screen setting of the first Load of the process: a new
    // choice takes effect at the next start.
    static int32_t bFullscreenAtStart;
    static int32_t bFullscreenLatched;

protected:
    // A value of "Config", or the fallback when it is missing or outside
    // low..high.
    static int32_t ReadConfig(const char* name, int32_t fallback, int32_t low = INT32_MIN,
                              int32_t high = INT32_MAX);
    static void WriteConfig(const char* name, int32_t value);
};

// The application's one options object (made on first use by the game);
// null without an application object.
COptions* GetOptions();
