#pragma once
// A small count shown as symbols (a font whose '0' is a symbol): up to the
// threshold one symbol per unit, above it a symbol, a second symbol and the
// count in digits. The buttons are actors of their scene.
#include <cstdint>

class CActorButton;
class MSound;

class CCounter {
public:
    // Any button may be null; sound (not owned) plays once for a gain.
    CCounter(CActorButton* main, CActorButton* count, CActorButton* symbol, MSound* sound, int threshold, int max);

    // The value clamped to 0 .. nMax.
    void Set(int n);
    void Add(int n);
    int GetValue() const { return nValue; }
    // Shows a changed value.
    void Update();

    CActorButton* pMain;
    CActorButton* pCount;
    CActorButton* pSymbol;
    MSound* pSound;
    char szMain[16] = {};
    char szCount[4] = {};
    char szSymbol[2] = {};
    int16_t nValue = 0;
    int16_t nThreshold;
    int16_t nMax;
    int bDirty = 1;

private:
    void ShowSymbols();
    void ShowCount();
};
