#pragma once
// A knob dragged along a track between two ends, with an optional limit it
// may not pass until unlocked. A move hands the notify code straight to its
// own scene's key-down handler.
#include "common/CActorSprite.h"

class CSpriteArray;

class CActorSlider : public CActorSprite {
public:
    // A fixed knob frame and no limit. Ends and start are scene-parent
    // pixels along the axis (x, or y for a vertical track).
    CActorSlider(CScene* scene, CFixVector position, int low, int high, int start, int notify, CSprite* knob,
                 int vertical);
    // Knob frames by state (within the limit 0 / beyond 1, + 2 unlocked),
    // starting with the strip's first frame.
    CActorSlider(CScene* scene, CFixVector position, int low, int high, int start, int limit, int notify,
                 CSpriteArray* knobImages, int vertical);

    // Moves the knob to p; while locked a move beyond the limit and not
    // back toward it changes nothing.
    void SetPosition(int p);
    // 0..1 along the track (upward for a vertical one); 0 for a track of no
    // length.
    float GetFraction() const;
    int Clamp(int p) const;
    // Toward the high end (up for vertical) by d, stopping at the limit
    // while locked.
    void StepUp(int d);
    // Toward the low end by d; the limit does not apply.
    void StepDown(int d);
    void SetUnlocked(int flag);
    void ToggleUnlocked();
    // The knob frame of the current state; none when the strip lacks it.
    void SelectImage();
    // The knob is at or short of the limit.
    int IsWithinLimit() const;
    int WantsMouse(SceneEventRecord* event) override;
    // Press takes the capture, moves drag the knob while the scene's
    // sliders are live, release lets go.
    int OnMouse(SceneEventRecord* event) override;

    float fFraction = 0.0f;
    int nPos;
    int nLow, nHigh;
    int nLimit;
    int nNotify;
    int bUnlocked = 0;
    int bVertical;
    CSpriteArray* pKnobImages;

private:
    void Place(int p);
    int OnDrag(SceneEventRecord* event);
};
