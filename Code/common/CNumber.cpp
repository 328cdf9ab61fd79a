/*
 * Formats integers and times as digits and keeps a limited value on a button. Add and Set change
 * the value and mark it dirty; the text and the button change at the next Refresh, so several
 * changes cost one redraw of the text.
 */
#include "common/CNumber.h"

#include <algorithm>
#include <climits>

namespace {
// 10^count - 1, or the int maximum when that does not fit.
int64_t LargestOf(int count)
{
    int64_t largest = 0;
    // A count of 3 gives 999. At 10 the result passes the int maximum and is cut to 2147483647;
    // the loop stops there, so larger counts cannot overflow 64 bits.
    for (int i = 0; i < count && largest <= INT_MAX; ++i)
        largest = largest * 10 + 9;
    return std::min<int64_t>(largest, INT_MAX);
}
}  // namespace

void FormatDigits(char* text, int value, int count, int leadingZeros)
{
    if (count < 1) {
        text[0] = '\0';
        return;
    }
    int64_t rest = std::clamp<int64_t>(value, 0, LargestOf(count));
    // Digits from the lowest up; places beyond ten are zeros.
    for (int i = count - 1; i >= 0; --i) {
        text[i] = char('0' + rest % 10);
        rest /= 10;
    }
    text[count] = '\0';
    if (leadingZeros)
        return;
    int first = 0;
    while (first < count - 1 && text[first] == '0')
        ++first;
    // Moves the terminator too: "0042" becomes "42", and "0000" keeps its last zero.
    std::copy(text + first, text + count + 1, text);
}

void WriteTwoDigits(char*& out, int value)
{
    FormatDigits(out, value, 2, 1);
    out += 2;
}

void FormatSeconds(char* text, int seconds)
{
    const int s = std::clamp(seconds, 0, 359999);
    char* out = text;
    const bool hours = s >= 3600;
    if (hours) {
        WriteTwoDigits(out, s / 3600);
        *out++ = ':';
    }
    // 3725 gives "01:02:05", 65 gives "01:05" and 5 gives ":05".
    if (hours || s >= 60)
        WriteTwoDigits(out, s / 60 % 60);
    *out++ = ':';
    WriteTwoDigits(out, s % 60);
    *out = '\0';
}

CNumber::CNumber(CScene* scene, CFixVector position, const ButtonTextDesc& text,
                 const ButtonBehaviourDesc& behaviour, int digits, CSpriteArray* images)
    : nDigits(int16_t(std::clamp(digits, 1, 10)))
{
    nMax = int(LargestOf(nDigits));
    InitDisplay();
    // The copy leaves the caller's descriptor alone while the button gets szText, which
    // InitDisplay has already filled.
    ButtonTextDesc shown = text;
    shown.pText = szText;
    pButton = new CActorButton(shown, behaviour, scene, position, images, 0);
    pButton->bPinned = 1;
}

void CNumber::InitDisplay()
{
    nValue = 0;
    bDirty = 0;
    FormatDigits(szText, nValue, nDigits, 0);
}

void CNumber::AddClamped(int n)
{
    nValue = int(std::clamp<int64_t>(int64_t{nValue} + n, INT_MIN, INT_MAX));
    Clamp();
}

void CNumber::Add(int n)
{
    AddClamped(n);
    bDirty = 1;
}

void CNumber::ResetRound(int, int) {}

void CNumber::Refresh()
{
    if (!bDirty)
        return;
    FormatDigits(szText, nValue, nDigits, 0);
    pButton->SetText(szText);
    bDirty = 0;
}

void CNumber::Set(int n)
{
    nValue = n;
    Clamp();
    bDirty = 1;
}

void CNumber::Clamp() { nValue = std::clamp(nValue, 0, nMax); }
