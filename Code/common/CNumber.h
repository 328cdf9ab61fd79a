#pragma once
// A clamped integer shown through a button of its scene. The score and the
// clock build on it; the status panel owns them, the scene owns the button.
#include <cstdint>

#include "common/CActorButton.h"
#include "common/CFixed.h"

class CScene;
class CSpriteArray;
class CStatus;

// Writes count digits of value (clamped to 0 .. 10^count - 1) from the
// highest down: a zero is written only with leadingZeros, after a non-zero
// digit, or as the last digit. text holds count + 1 bytes; count < 1 gives "".
void FormatDigits(char* text, int value, int count, int leadingZeros);
// [HH:][MM]:SS: hours from 3600 s, minutes from 60 s or after hours, each two
// digits. seconds is clamped to 0 .. 359999; text holds 9 bytes.
void FormatSeconds(char* text, int seconds);
// Two digits with a leading zero at out, which then points past them.
void WriteTwoDigits(char*& out, int value);

class CNumber {
public:
    // digits clamped to 1..10 (10 digits: up to the int maximum). The
    // display button (pinned) is made in the scene from both descriptors,
    // showing szText; images may be null.
    CNumber(CScene* scene, CFixVector position, const ButtonTextDesc& text, const ButtonBehaviourDesc& behaviour,
            int digits, CSpriteArray* images);
    virtual ~CNumber() = default;
    CNumber(const CNumber&) = delete;
    CNumber& operator=(const CNumber&) = delete;

    // Adds n, saturating at the limits; the display is refreshed later.
    virtual void Add(int n);
    // Per-round reset; nothing for a plain number.
    virtual void ResetRound(int a, int b);
    // Shows a changed value.
    virtual void Refresh();
    virtual void Set(int n);

    // Value 0, clean, the text "0".
    void InitDisplay();
    // Limits nValue to 0 .. nMax.
    void Clamp();
    int GetValue() const { return nValue; }

    CActorButton* pButton = nullptr;
    char szText[12] = {};
    int nValue = 0;
    int nMax = 0;
    int16_t nDigits = 1;
    int bDirty = 0;
    CStatus* pOwner = nullptr;

protected:
    // nValue + n on 64 bits, limited to the int range, then Clamp.
    void AddClamped(int n);
};
