#pragma once
// Seconds shown as [HH:][MM]:SS, counting up or down by at most one second
// per frame, with a time-out report when a count-down reaches 0 and an
// optional report every nInterval seconds.
#include "common/CNumber.h"

class CClock : public CNumber {
public:
    // digits clamped to 1..6, which also set the largest value (9, 59, 599,
    // 3599, 35999, 359999 s); stopped at start seconds.
    CClock(CScene* scene, CStatus* owner, CFixVector position, const ButtonTextDesc& text,
           const ButtonBehaviourDesc& behaviour, int digits, CSpriteArray* images, int countUp, int start);

    // Stopped, clamped, formatted and shown; no intervals; resets go back to
    // the start.
    void InitDisplay();
    // The value as text into szText.
    void Format();
    // Changes the value; the next tick shows it without counting.
    void Add(int n) override;
    void SetStart(int n);
    // Back to the start value when bResetToStart; then stopped.
    void Reset(int a, int b);
    void Start() { bRunning = 1; }
    void Stop() { bRunning = 0; }
    // Counts a second once a second of elapsed time has gathered.
    void Tick(CFixed elapsed);

    CFixed nTick;
    int nInterval = 0;
    int nLastReport = 0;
    int nStart = 0;
    int bRunning = 0;
    int bForceShow = 0;
    int bResetToStart = 1;
    int bCountUp;

private:
    void Count();
};
