#pragma once
// The game's main window: it opens both containers, starts the intro, and
// carries out every pending scene change once per idle step: intro to game
// scene, the end of a dialog or an overlay over the game, and the quit
// (the scenes above the game go one per step, then the program ends). The
// device's cursor replaces the system cursor while the game asks for it.
#include "common/CEngineScreen.h"

class AGameCalvost;

class AScreenCalvost : public CEngineScreen {
public:
    // The containers are looked for in the working directory, then in the
    // stored "mmpath" directory or, without one, beside the program.
    AScreenCalvost();

    // The device's cursor (1) while the game hides the system cursor and
    // the window is active; else 0, the class cursor.
    int OnSetCursor() override;
    // A click first moves the main scene's pointer to the click point.
    void OnLButtonDown(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    // A pending scene change, else the normal frame.
    void Tick() override;

protected:
    // The intro, at the bottom of the scene list.
    CScene* MakeFirstScene() override;

private:
    // The main scene's pointer goes to the click point first.
    void PointAt(int x, int y);
    void Quit();
    void StartGame();
    void CloseDialog();
    // Options (7), statistics (8) and help (9) over the game.
    void CloseOverlay(int kind);
    AGameCalvost* Game() const;
};
