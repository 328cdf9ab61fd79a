/*
 * Hands the program's directory to the engine screen and starts with a CStandInScene.
 */
#include "common/CStandInScreen.h"

#include "common/CStandInScene.h"
#include "host/file.h"

CStandInScreen::CStandInScreen() : CEngineScreen(host::program_dir().c_str()) {}

CScene* CStandInScreen::MakeFirstScene() { return new CStandInScene(this, GetOriginX(), GetOriginY()); }
