// The game's factory. Until the game's application class exists the
// program runs the engine's stand-in application.
#include "common/CStandInApp.h"
#include "common/WinMain.h"

MApplication* CreateApplication() { return new CStandInApp; }
