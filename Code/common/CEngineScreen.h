#pragma once
// A screen of the engine with one main scene: it opens the two containers
// through the asset search, makes, loads and starts the scene a subclass
// names, and carries out an end request at the next idle step: 99 quits,
// any other code is dropped (there is no next scene).
#include "common/CScreen.h"

class CEngineScreen : public CScreen {
public:
    // defaultDir: where the search looks second when no "mmpath" is stored
    // (an empty one, or one that does not fit 256 bytes, counts as ".").
    explicit CEngineScreen(const char* defaultDir);

    // The asset container, then the data container, then the scene; 0, or
    // the search's result (6: the user gave up, 7: not open).
    int Open() override;
    // The scene's Start.
    int Start() override;
    void Tick() override;

    char szDefaultDir[256];

protected:
    // The main scene, not yet loaded.
    virtual CScene* MakeFirstScene() = 0;
};
