// The game's factory. Until the game's application class exists the
// program runs the engine's shell application.
#include "common/CShellApp.h"
#include "common/WinMain.h"

MApplication* CreateApplication() { return new CShellApp; }
