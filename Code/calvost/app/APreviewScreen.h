#pragma once
// The screen of the game-scene preview: the engine's screen whose one
// scene is the game scene, with the containers looked for as the title
// stand-in looks for them. It goes when the game's own screen arrives.
#include "common/CEngineScreen.h"

class APreviewScreen : public CEngineScreen {
public:
    APreviewScreen();

protected:
    CScene* MakeFirstScene() override;
};
