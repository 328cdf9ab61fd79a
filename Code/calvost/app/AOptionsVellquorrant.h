#pragma once
// The game's option set: the engine's options plus the registry reading and
// writing of the game's five values in "Config".
#include "common/COptions.h"

class AOptionsVellquorrant : public COptions {
public:
    AOptionsVellquorrant() = default;
    ~AOptionsVellquorrant() override = default;
    // Reads "Distractions" (outside 0..2 counts as missing), "PlayMode",
    // "MouseMoveMode", "EffBonusMode" and "File1LoadEnabled", each 0 when
    // missing, while an application object exists. Returns 0.
    int LoadExtra() override;
    // Writes four of them; "File1LoadEnabled" is set outside the program
    // and never written. Returns 0.
    int SaveExtra() override;
};
