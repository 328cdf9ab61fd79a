#pragma once
// The engine's entry point and the game's factory.

class MApplication;

// The one application object, set by WinMain from the factory.
extern MApplication* g_pApplication;

// The game's factory: a new application object, or none.
MApplication* CreateApplication();

// Runs the program: single-instance test, start-up, message loop. Returns
// the exit code (1 after an engine exception was reported).
int WinMain(void* instance, void* prevInstance, char* commandLine, int showCommand);
