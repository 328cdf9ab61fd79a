/*
 * Clamps a count and shows it through up to three buttons, as symbols or as digits. Set and Add
 * only store the value and mark it dirty; the buttons change at the next Update. A new counter
 * starts dirty, so its first Update sets the buttons even if no value was given.
 */
#include "common/CCounter.h"

#include <algorithm>
#include <cstring>

#include "common/CActorButton.h"
#include "common/CNumber.h"
#include "win32/MSound.h"

namespace {
void SetShown(CActorButton* button, const char* text, bool shown)
{
    if (!button)
        return;
    button->SetText(text);
    if (shown)
        button->Show();
    else
        button->Hide();
}
}  // namespace

CCounter::CCounter(CActorButton* main, CActorButton* count, CActorButton* symbol, MSound* sound, int threshold,
                   int max)
    : pMain(main),
      pCount(count),
      pSymbol(symbol),
      pSound(sound),
      nThreshold(int16_t(std::clamp(threshold, 0, 32767))),
      nMax(int16_t(std::clamp(max, 0, 32767)))
{
}

void CCounter::Set(int n)
{
    nValue = int16_t(std::clamp(n, 0, int(nMax)));
    bDirty = 1;
}

void CCounter::Add(int n)
{
    if (n > 0 && pSound)
        pSound->Play(0);
    // The sum is made in 64 bits, so a very large n ends at 0 or nMax instead of overflowing int.
    Set(int(std::clamp<int64_t>(int64_t{nValue} + n, 0, nMax)));
}

void CCounter::ShowSymbols()
{
    // At most 15 symbols fit before the terminator; a value of 0 gives an empty text.
    const size_t n = std::min(size_t(nValue), sizeof szMain - 1);
    std::memset(szMain, '0', n);
    szMain[n] = '\0';
    SetShown(pMain, szMain, true);
    SetShown(pCount, "", false);
    SetShown(pSymbol, "", false);
}

void CCounter::ShowCount()
{
    // With a threshold of 0 the digits stand alone. A value of 120 is shown as 99.
    const bool symbols = nThreshold > 0;
    FormatDigits(szCount, std::min(int(nValue), 99), nValue > 9 ? 2 : 1, 0);
    std::strcpy(szSymbol, "0");
    SetShown(pMain, szSymbol, symbols);
    SetShown(pSymbol, szSymbol, symbols);
    SetShown(pCount, szCount, true);
}

void CCounter::Update()
{
    if (!bDirty)
        return;
    if (nValue <= nThreshold)
        ShowSymbols();
    else
        ShowCount();
    bDirty = 0;
}
