#pragma once
// The stand-in's screen: the containers are looked for in the working
// directory, then in the stored "mmpath" directory or, without one, beside
// the program, then where the user points; its scene is the stand-in's.
#include "common/CEngineScreen.h"

class CStandInScreen : public CEngineScreen {
public:
    CStandInScreen();

protected:
    CScene* MakeFirstScene() override;
};
