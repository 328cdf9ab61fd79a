#pragma once
// An invisible clickable rectangle that sends its command code as a key
// press (never a release).
#include "common/CActor.h"

class CActorHotspot : public CActor {
public:
    // rect in scene-parent pixels; the actor sits at its centre at depth.
    CActorHotspot(CScene* scene, const ActorRect& rect, CFixed depth, int command);

    // The position (scene-parent).
    void GetCenter(CFixed* x, CFixed* y) override;
    int WantsMouse(SceneEventRecord* event) override;
    // A left press while enabled: the command's key press; 1.
    int OnMouse(SceneEventRecord* event) override;
    void UpdateRect() override;
    void Draw(const ActorRect& clip) override;

    int bEnabled = 1;
    int nCommand;
};
