#pragma once
// The engine's start-up with the game scene as its one scene, started
// with VELLQUORRANT_SCENE=game until the game's application exists.
#include "common/CEngineApp.h"

class APreviewApp : public CEngineApp {
public:
    // The game's options, made on first use.
    COptions* GetOptions() override;

protected:
    CScreen* MakeScreen() override;
};
