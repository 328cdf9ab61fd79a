#pragma once
// The game's application: the engine's start-up of the platform services
// in the game's order with the game's own screen and options.
#include "common/CEngineApp.h"

class AAppCalvost : public CEngineApp {
public:
    // The game's options (AOptionsVellquorrant), made on first use.
    COptions* GetOptions() override;

protected:
    // The game screen, which opens the containers and starts the intro.
    CScreen* MakeScreen() override;
};
