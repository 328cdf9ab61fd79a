#pragma once
// A fraction 0..1 shown as two images of one size side by side: the full
// part grows from the left (or from the bottom when vertical).
#include "common/CActor.h"

class CActorGauge : public CActor {
public:
    CActorGauge(CScene* scene, CFixVector position, int vertical, float fraction);

    // The two images (not owned); the rectangle follows the empty one.
    void SetImages(CSprite* empty, CSprite* full);
    // Clamped to 0..1 (not a number: 0); a change refreshes the gauge.
    void SetFraction(float value);
    float GetFraction() const { return fFraction; }
    void UpdateRect() override;
    void Draw(const ActorRect& clip) override;

    CSprite* pEmpty = nullptr;
    CSprite* pFull = nullptr;
    int bVertical;
    float fFraction;

private:
    void DrawPart(CSprite* image, const ActorRect& part, const ActorRect& clip);
};
