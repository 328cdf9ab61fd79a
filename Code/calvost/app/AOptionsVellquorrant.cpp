/*
 * Moves the game's own option values between their fields and the stored configuration, and
 * reports 0 whether or not it could.
 */
#include "calvost/app/AOptionsVellquorrant.h"

#include "win32/MApplication.h"

int AOptionsVellquorrant::LoadExtra()
{
    // Without an application object the fields keep the values they already had.
    if (!g_pApplication)
        return 0;
    nDistractions = ReadConfig("Distractions", 0, 0, 2);
    nPlayMode = ReadConfig("PlayMode", 0);
    nMouseMoveMode = ReadConfig("MouseMoveMode", 0);
    nEffBonusMode = ReadConfig("EffBonusMode", 0);
    bFile1LoadEnabled = ReadConfig("File1LoadEnabled", 0);
    return 0;
}

int AOptionsVellquorrant::SaveExtra()
{
    if (!g_pApplication)
        return 0;
    WriteConfig("Distractions", nDistractions);
    WriteConfig("PlayMode", nPlayMode);
    WriteConfig("MouseMoveMode", nMouseMoveMode);
    WriteConfig("EffBonusMode", nEffBonusMode);
    return 0;
}
