// The game's factory: the program is the game.
#include <new>

#include "calvost/app/AAppCalvost.h"
#include "common/WinMain.h"

MApplication* CreateApplication() { return new (std::nothrow) AAppCalvost; }
