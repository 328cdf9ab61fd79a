#pragma once
// Ties a gauge to a value 0..1 of the game; unless bNoLoss, a value that
// runs out makes the player lose.
class CActorGauge;
class CGame;

class CGaugeLink {
public:
    CGaugeLink(CActorGauge* gauge, CGame* game, int noLoss);

    // p percent, clamped to 0..1.
    void SetPercent(int p);
    float GetValue() const { return fValue; }
    // Back to the level's start value: empty with flag and bNoLoss, full
    // with neither.
    void OnLevelStart(int level, int flag);
    // Shows a changed value; reports a value below 0.005 as a loss.
    void Update();

    CActorGauge* pGauge;
    float fValue = 1.0f;
    CGame* pGame;
    int bNoLoss;
    int bDirty = 1;
};
