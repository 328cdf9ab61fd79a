/*
 * Opens straight on the game scene, with the program's directory handed to the engine's screen.
 */
#include "calvost/app/APreviewScreen.h"

#include "calvost/scenes/AGameCalvost.h"
#include "host/file.h"

APreviewScreen::APreviewScreen() : CEngineScreen(host::program_dir().c_str()) {}

CScene* APreviewScreen::MakeFirstScene() { return new AGameCalvost(this, GetOriginX(), GetOriginY()); }
