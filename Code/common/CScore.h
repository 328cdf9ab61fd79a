#pragma once
// The panel's score: points counted in per frame from a queue, the level
// bonus, a count-up, and reports to the status panel after each change.
// Also serves as the frame-rate counter (never made by the game).
#include "common/CNumber.h"

class CScore : public CNumber {
public:
    // A number without images; owner may be null.
    CScore(CScene* scene, CStatus* owner, CFixVector position, const ButtonTextDesc& text,
           const ButtonBehaviourDesc& behaviour, int digits);

    // Queued: amount replaces what is still queued and is counted in slice
    // points per update. Else added at once, then the threshold check.
    void AddPoints(int amount, int queued, int slice);
    // Sets the value and tells the owner.
    void Set(int n) override;
    // The level bonus is added at the next update, when the owner allows it.
    void RequestLevelBonus();
    // Starts a count-up of the clock's seconds (or 25) steps.
    void StartCountUp();
    void ResetRound(int a, int b) override;
    // Once per frame: the queue, the level bonus, a count-up step, the text.
    void Update();
    // Frame-rate counting: frames per second once a second has been summed.
    void CountFrame(CFixed elapsed);
    void AddFrame(CFixed elapsed);

    int nCountDone = 0;
    int nQueue = 1000;
    int nSlice = 0;
    int bCounted = 1;
    int bLevelBonus = 0;
    int bQuickCount = 0;
    int nCountLength = 0;

private:
    void CountQueue();
    void CountUpStep();
};
