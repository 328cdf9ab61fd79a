// The game's factory. Until the game's application class exists the
// program runs the engine's stand-in application (the title), or the game
// scene alone when VELLQUORRANT_SCENE is "game".
#include <cstdlib>
#include <cstring>

#include "calvost/app/APreviewApp.h"
#include "common/CStandInApp.h"
#include "common/WinMain.h"

MApplication* CreateApplication()
{
    const char* scene = std::getenv("VELLQUORRANT_SCENE");
    if (scene && std::strcmp(scene, "game") == 0)
        return new APreviewApp;
    return new CStandInApp;
}
