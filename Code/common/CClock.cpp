/*
 * Keeps a value in seconds, turns elapsed frame time into counts and passes the text to the
 * button. Tick drives this: it gathers time, lets Count change the value, then formats, reports
 * and shows it. Add and SetStart leave the button alone and set bForceShow, so on a stopped clock
 * their new value waits for the first tick after Start.
 */
#include "common/CClock.h"

#include <algorithm>

#include "common/CStatus.h"

namespace {
constexpr int kLargest[] = {9, 59, 599, 3599, 35999, 359999};  // by digits 1..6
constexpr CFixed kSecond = CFixed(1);
}  // namespace

CClock::CClock(CScene* scene, CStatus* owner, CFixVector position, const ButtonTextDesc& text,
               const ButtonBehaviourDesc& behaviour, int digits, CSpriteArray* images, int countUp, int start)
    : CNumber(scene, position, text, behaviour, digits, images), bCountUp(countUp)
{
    pOwner = owner;
    nValue = nStart = start;
    nDigits = int16_t(std::clamp(digits, 1, 6));
    nMax = kLargest[nDigits - 1];
    InitDisplay();
}

void CClock::InitDisplay()
{
    bRunning = 0;
    bForceShow = 0;
    Clamp();
    Format();
    pButton->SetText(szText);
    nTick = CFixed();
    // Reports are off after this, so nInterval has to be set after construction and again after
    // any later InitDisplay.
    nInterval = 0;
    nLastReport = 0;
    bResetToStart = 1;
}

void CClock::Format()
{
    char* out = szText;
    if (nDigits > 4) {
        WriteTwoDigits(out, nValue / 3600);
        *out++ = ':';
    }
    if (nDigits > 2)
        WriteTwoDigits(out, nValue / 60 % 60);
    *out++ = ':';
    WriteTwoDigits(out, nValue % 60);
    *out = '\0';
}

void CClock::Add(int n)
{
    AddClamped(n);
    Format();
    bDirty = 1;
    bForceShow = 1;
}

void CClock::SetStart(int n)
{
    nValue = nStart = n;
    Clamp();
    Format();
    bDirty = 1;
    bForceShow = 1;
}

void CClock::Reset(int, int)
{
    if (bResetToStart) {
        nTick = CFixed();
        SetStart(nStart);
        nLastReport = 0;
    }
    Stop();
}

void CClock::Count()
{
    nTick = nTick - kSecond;
    const int old = nValue;
    if (bCountUp) {
        AddClamped(1);
        return;
    }
    AddClamped(-1);
    // Only the step from 1 to 0 reports, so a clock resting at 0 does not report again.
    if (old == 1 && pOwner)
        pOwner->OnTimeOut();
}

void CClock::Tick(CFixed elapsed)
{
    if (!bRunning)
        return;
    // With 2.5 s elapsed, one second is counted and 1.5 s stays in nTick, so later ticks catch up
    // one second each.
    nTick = nTick + elapsed;
    if (nTick < kSecond && !bForceShow)
        return;
    if (!bForceShow)
        Count();
    bForceShow = 0;
    Clamp();
    Format();
    if (nInterval > 0 && nValue >= nLastReport + nInterval) {
        nLastReport = nValue;
        if (pOwner)
            pOwner->OnClockInterval();
    }
    pButton->SetText(szText);
}
