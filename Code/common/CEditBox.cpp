/*
 * Makes a button into a text field and keeps a second button, the caret, placed nCaret characters
 * into the text. SetText ends in MoveCaret, which limits nCaret to the text and has SetCaret
 * measure the part before it to find the caret's x. A read-only or hidden box hides its caret;
 * leaving either state goes through ShowCaret, which also restarts the blinking.
 */
#include "common/CEditBox.h"

#include <algorithm>
#include <cstring>

#include "common/CScene.h"
#include "win32/MStrings.h"

namespace {
constexpr uint32_t kCaretColour = 0xff00ffff;
constexpr CFixed kCaretBlink = CFixed(0.75);
constexpr int kCaretRaise = 3;  // the caret sits this much above the box's position
constexpr int kCaretBack = 3;   // and this much left of the measured text end

// The caret takes only its shadow setting from the box's text; font, colour and alignment are
// fixed here.
ButtonTextDesc CaretText(int shadow)
{
    ButtonTextDesc text;
    text.pText = "";
    text.nMaxLength = 8;
    text.nHAlign = 2;
    text.nVAlign = 0;
    text.nFont = 0;
    text.nColour = kCaretColour;
    text.bShadow = shadow;
    return text;
}

ButtonBehaviourDesc CaretBehaviour()
{
    ButtonBehaviourDesc behaviour;
    behaviour.nKind = BUTTON_LABEL;
    behaviour.bClickable = 1;
    behaviour.nBoxColour = kCaretColour;
    return behaviour;
}
}  // namespace

CEditBox::CEditBox(CScene* scene, CFixVector position, const ButtonTextDesc& text,
                   const ButtonBehaviourDesc& behaviour)
    : CActorButton(text, behaviour, scene, position, nullptr, 0)
{
    bPinned = 1;
    const CFixVector caretAt(position.x, position.y - CFixed(kCaretRaise), position.z - CFixed(1));
    pCaret = new CActorButton(CaretText(textDesc.bShadow), CaretBehaviour(), scene, caretAt, nullptr, 0);
    pCaret->bPinned = 1;
    pCaret->SetText("|");
    pCaret->Blink(0, kCaretBlink, kCaretBlink);
}

CEditBox::~CEditBox() { pCaret = nullptr; }

void CEditBox::SetText(const char* text, int stripZeros)
{
    if (bReadOnly)
        return;
    // "007" becomes "7" and "000" becomes "0"; an empty text stays empty.
    if (stripZeros)
        while (text[0] == '0' && text[1] != '\0')
            ++text;
    CActorButton::SetText(text);
    // A move by the whole new length reaches or passes the end from any earlier caret position,
    // and the clamp in MoveCaret stops it there.
    MoveCaret(int(std::strlen(pszText)));
}

void CEditBox::ShowCaret()
{
    pCaret->Show();
    pCaret->Blink(0, kCaretBlink, kCaretBlink);
}

void CEditBox::SetReadOnly(int flag)
{
    bReadOnly = flag;
    if (bReadOnly)
        pCaret->Hide();
    else
        ShowCaret();
}

void CEditBox::Show()
{
    if (bReadOnly)
        pCaret->Hide();
    else
        ShowCaret();
    // Goes straight to CActor, so an override of Show in CActorButton would not run; Hide and
    // Update do the same.
    CActor::Show();
}

void CEditBox::Hide()
{
    pCaret->Hide();
    CActor::Hide();
}

void CEditBox::ToggleHidden()
{
    if (bHidden)
        Show();
    else
        Hide();
}

void CEditBox::Update(CFixed dt) { CActor::Update(dt); }

void CEditBox::MoveCaret(int delta)
{
    const int length = int(std::strlen(pszText));
    nCaret = std::clamp(nCaret + delta, 0, length);
    SetCaret();
}

void CEditBox::SetCaret()
{
    // Stops at the text's end, so a caret past it measures the whole text.
    MStrings().CopyN(szMeasure, pszText, size_t(std::max(nCaret, 0)));
    // If the measured part is 40 wide and the box is at x 100, the caret goes to 137.
    const int width = TextWidth(szMeasure, int(std::strlen(szMeasure)));
    pCaret->SetX(GetX() + CFixed(width - kCaretBack));
}
