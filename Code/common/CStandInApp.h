#pragma once
// The engine's stand-in application until the game's exists: the game's
// start-up of the platform services, then one scene of the game's own
// content (the intro's finished title) that Escape or the close box ends.
#include "common/CEngineApp.h"

class CStandInApp : public CEngineApp {
protected:
    CScreen* MakeScreen() override;
};
