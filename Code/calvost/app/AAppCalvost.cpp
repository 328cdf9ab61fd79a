/*
 * Hands the engine's start-up the game's own screen and options.
 */
#include "calvost/app/AAppCalvost.h"

#include "calvost/app/AOptionsVellquorrant.h"
#include "calvost/app/AScreenCalvost.h"
#include "win32/MApplication.h"

COptions* AAppCalvost::GetOptions()
{
    // Filled before the base call, which then runs with the game's set in place.
    if (!g_pOptions)
        g_pOptions = new AOptionsVellquorrant;
    return CEngineApp::GetOptions();
}

CScreen* AAppCalvost::MakeScreen() { return new AScreenCalvost; }
