/*
 * Starts the engine on the preview screen, with the game's option set stored before the engine's
 * getter runs.
 */
#include "calvost/app/APreviewApp.h"

#include "calvost/app/AOptionsVellquorrant.h"
#include "calvost/app/APreviewScreen.h"
#include "win32/MApplication.h"

CScreen* APreviewApp::MakeScreen() { return new APreviewScreen; }

COptions* APreviewApp::GetOptions()
{
    if (!g_pOptions)
        g_pOptions = new AOptionsVellquorrant;
    return CEngineApp::GetOptions();
}
