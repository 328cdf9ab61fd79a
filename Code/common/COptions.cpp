/*
 * Holds the option values and moves them between memory and the registry. Construction sets
 * defaults that stand until Load replaces them; Load and Save touch the registry while an
 * application object exists, but run the game's hook in either case and return its result.
 */
#include "common/COptions.h"

#include <cstring>

#include "win32/MApplication.h"
#include "win32/MRegistry.h"

int32_t COptions::bFullscreenAtStart = 0;
int32_t COptions::bFullscreenLatched = 0;

namespace {

constexpr const char* kConfig = "Config";

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

int32_t COptions::ReadConfig(const char* name, int32_t fallback, int32_t low, int32_t high)
{
    int32_t value = fallback;
    MRegistry::ReadLong(&value, name, fallback, kConfig);
    // An outside value is replaced, not limited: a stored Difficulty of 7 reads as 1, not 2.
    return value < low || value > high ? fallback : value;
}

void COptions::WriteConfig(const char* name, int32_t value)
{
    MRegistry::WriteLong(name, value, kConfig);
}

COptions::COptions() { SetDefaults(); }

int COptions::LoadExtra() { return 0; }
int COptions::SaveExtra() { return 0; }

void COptions::SetDefaults()
{
    nDifficulty = 2;
    nPlayers = 1;
    nMusic = 100;
    nSfx = 100;
    bFullscreen = 0;
    bFirstTimeRun = 0;
    bFile1LoadEnabled = 0;
    nShowHints = 2;
    nPlayMode = 0;
    std::memset(szInitials, 0, sizeof szInitials);
    nDistractions = 0;
    nMouseMoveMode = 0;
    nEffBonusMode = 1;
}

int COptions::Load()
{
    if (g_pApplication) {
        // These fallbacks are separate from SetDefaults: without a stored value Difficulty becomes
        // 1 here but is 2 after construction, and Fullscreen 1 instead of 0.
        nDifficulty = ReadConfig("Difficulty", 1, 0, 2);
        nMusic = ReadConfig("Music", 100);
        nSfx = ReadConfig("SFX", 100);
        bFullscreen = ReadConfig("Fullscreen", 1);
        bFirstTimeRun = ReadConfig("FirstTimeRun", 1);
        nPlayers = ReadConfig("Players", 1, 1, 4);
        nShowHints = ReadConfig("ShowHints", 2);
        MRegistry::ReadString(szInitials, "Initials", "", kConfig, sizeof szInitials);
    }
    // Later loads leave bFullscreenAtStart alone, so code that reads it keeps seeing the first
    // setting. Without an application object the first Load latches whatever bFullscreen holds.
    if (!bFullscreenLatched) {
        bFullscreenLatched = 1;
        bFullscreenAtStart = bFullscreen;
    }
    return LoadExtra();
}

int COptions::Save()
{
    if (g_pApplication) {
        WriteConfig("Difficulty", nDifficulty);
        WriteConfig("Music", nMusic);
        WriteConfig("SFX", nSfx);
        WriteConfig("Fullscreen", bFullscreen);
        WriteConfig("FirstTimeRun", bFirstTimeRun);
        WriteConfig("Players", nPlayers);
        WriteConfig("ShowHints", nShowHints);
        MRegistry::WriteString("Initials", szInitials, kConfig);
    }
    return SaveExtra();
}

// Limits a volume of 150 to 100 and one of -7 to -1.
int COptions::SetMusic(int volume) { return nMusic = Clamp(volume, -1, 100); }
int COptions::SetSfx(int volume) { return nSfx = Clamp(volume, -1, 100); }

COptions* GetOptions() { return g_pApplication ? g_pApplication->GetOptions() : nullptr; }
