/*
 * Turns a text, a behaviour record and an optional image strip into a widget whose state number
 * selects its frame, bevel and press offset. Layout has a fixed order: UpdateRect sizes rcBounds
 * from the frame or the measured text, then places rcText inside it, and Draw uses both. SetState
 * and SetText invalidate the rectangle before and after a change, so that the old and the new area
 * are both repainted. A press goes through OnMouse and PressByKind to the key path; a momentary
 * button also captures the mouse until the release.
 */
#include "common/CActorButton.h"

#include <algorithm>
#include <cstring>

#include "common/CBitmapFont.h"
#include "common/CNumber.h"
#include "common/CScene.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "win32/AppTimer.h"
#include "win32/MDevice.h"
#include "win32/MFontManager.h"
#include "win32/MStrings.h"

namespace {
constexpr int kPad = 8;             // between the text and the box's edge
constexpr int kPressShift = 2;      // an imageless box moves this much while pressed
constexpr uint32_t kDisabledColour = 0xffbfbfbf;
constexpr uint32_t kShadowDark = 0xff000000;
constexpr uint32_t kShadowLight = 0xffffffff;

// Null without a font manager or for an index outside its table, so callers check the result.
MFont* ScreenFont(int index)
{
    MFontManager* fonts = MFontManager::GetInstance();
    if (!fonts || index < 0 || index >= fonts->nFontCount)
        return nullptr;
    return fonts->rgpFont[index];
}

MTextSize CharExtent(MFont* font, char c)
{
    const char text[2] = {c, '\0'};
    MTextSize size{0, 0};
    if (font)
        font->GetTextExtent(text, &size);
    return size;
}

// The padded span of a text along one axis: alignment 0 centres it on the
// anchor; alignment 1 puts the anchor at its low edge when oneIsLow (else its
// high edge); any other alignment does the opposite of 1.
void PaddedSpan(int anchor, int size, int align, bool oneIsLow, int32_t& low, int32_t& high)
{
    // With anchor 100 and size 41 the padded size is 57: centred it spans 72 to 129, with the
    // anchor low 100 to 157, with the anchor high 43 to 100.
    const int padded = size + 2 * kPad;
    if (align == 0)
        low = anchor - size / 2 - kPad;
    else
        low = (align == 1) == oneIsLow ? anchor : anchor - padded;
    high = low + padded;
}

}  // namespace

CActorButton::CActorButton(const ButtonTextDesc& text, const ButtonBehaviourDesc& behaviour, CScene* scene,
                           CFixVector position, CSpriteArray* images, int firstImage)
    : CActor(scene, position, COLLIDE_NONE, SHAPE_BOX),
      textDesc(text),
      behaviourDesc(behaviour),
      pImages(images),
      nFirstImage(firstImage)
{
    // A negative length becomes 0, so the buffer always has room for the terminator.
    textDesc.nMaxLength = std::max(textDesc.nMaxLength, 0);
    pszText = new char[size_t(textDesc.nMaxLength) + 1];
    pszText[0] = '\0';
    // The zeros go into the button's own copy: the caller's text may be a
    // literal or shorter than the digits.
    if (behaviourDesc.nDigits != 0)
        FormatDigits(pszText, 0, std::min(behaviourDesc.nDigits, textDesc.nMaxLength), 1);
    else if (textDesc.pText)
        std::strncat(pszText, textDesc.pText, size_t(textDesc.nMaxLength));
    // The copied record still pointed at the caller's text; from here on the button no longer
    // depends on it.
    textDesc.pText = pszText;
    UpdateRect();
    InvalidateIfShown();
}

CActorButton::~CActorButton() { delete[] pszText; }

void CActorButton::InvalidateIfShown()
{
    if (!bHidden)
        pScene->Invalidate(&rcBounds);
}

CSprite* CActorButton::GetSprite()
{
    if (!pImages)
        return nullptr;
    return pImages->GetFrame(nFirstImage + nState);
}

int CActorButton::WantsMouse(SceneEventRecord* event)
{
    return !bHidden && behaviourDesc.bClickable &&
           (event->nType == EV_LBUTTONDOWN || event->nType == EV_LBUTTONUP);
}

// The state change of a left press; 0 when the press is not taken at all.
int CActorButton::PressByKind()
{
    switch (behaviourDesc.nKind) {
    case BUTTON_MOMENTARY:
        if (bDisabled)
            return 1;
        if (nState + 1 >= GetStateCount())
            return 0;
        SetState(nState + 1);
        // OnMouse takes a release only while this button holds the capture; without this call the
        // button would stay down.
        CScene::SetCapture(this);
        return 1;
    case BUTTON_LATCHING:
        if (bDisabled)
            return 1;
        if (GetStateCount() < 2)
            return 0;
        // No capture here: the button stays at 1 after the mouse is released, until SetState or
        // ReleasePress changes it.
        SetState(1);
        return 1;
    case BUTTON_TOGGLE:
        if (bDisabled)
            return 0;
        // With a single state the toggle stays at 0, but the press still counts and its command is
        // sent.
        SetState(GetStateCount() >= 2 && nState == 0 ? 1 : 0);
        return 1;
    default:
        return 1;
    }
}

int CActorButton::OnMouse(SceneEventRecord* event)
{
    if (event->nType == EV_LBUTTONDOWN) {
        if (!PressByKind() || bDisabled || behaviourDesc.nCommand == 0)
            return 0;
        CScene::SendKeyDown(behaviourDesc.nCommand);
        return 1;
    }
    if (event->nType == EV_LBUTTONUP) {
        if (pCaptureActor != this)
            return 0;
        // A release off the button ends the press without a key-up, although the key-down has
        // already been sent.
        if (RectContainsPoint(rcBounds, event->nX, event->nY))
            CScene::SendKeyUp(behaviourDesc.nCommand);
        ReleasePress();
        CScene::SetCapture(nullptr);
        return 1;
    }
    return 0;
}

void CActorButton::UpdateRect()
{
    CSprite* image = GetSprite();
    // A strip without a frame for this state leaves the box to the text.
    if (image)
        SizeFromImage(image);
    else
        SizeFromText();
    PlaceText();
}

void CActorButton::SizeFromImage(CSprite* image)
{
    rcBounds = SizedRect(vPosition.x.ToInt() + image->nOffsetX, vPosition.y.ToInt() + image->nOffsetY,
                         image->nWidth, image->nHeight);
}

void CActorButton::SizeFromText()
{
    int w = 0, h = 0;
    MeasureText(&w, &h);
    PadBox(w, h);
}

void CActorButton::PadBox(int w, int h)
{
    // Horizontally 1 is right-aligned (the anchor is the right edge);
    // vertically 1 hangs the box below the anchor.
    PaddedSpan(vPosition.x.ToInt(), w, textDesc.nHAlign, false, rcBounds.left, rcBounds.right);
    PaddedSpan(vPosition.y.ToInt(), h, textDesc.nVAlign, true, rcBounds.top, rcBounds.bottom);
    // The text moves along, being placed from rcBounds, and Draw adds 1 more pixel for any kind
    // but a label, 3 in all.
    if (nState == 1)
        rcBounds = OffsetRect(rcBounds, kPressShift, kPressShift);
}

void CActorButton::PlaceText()
{
    int w = 0, h = 0;
    MeasureText(&w, &h);
    AlignText(w, h);
}

void CActorButton::AlignText(int w, int h)
{
    const int boxWidth = rcBounds.right - rcBounds.left, boxHeight = rcBounds.bottom - rcBounds.top;
    switch (textDesc.nHAlign) {
    case 0:
        // Gives back the padding of a box made by PaddedSpan: width 57 and text 41 give 28 - 20 =
        // 8. Text wider than an image sticks out on both sides.
        rcText.left = rcBounds.left + boxWidth / 2 - w / 2;
        break;
    case 1:
        rcText.left = rcBounds.right - kPad - w;
        break;
    default:
        rcText.left = rcBounds.left + kPad;
        break;
    }
    switch (textDesc.nVAlign) {
    case 0:
        rcText.top = rcBounds.top + (boxHeight - h) / 2;
        break;
    case 1:
        rcText.top = rcBounds.top + kPad;
        break;
    default:
        rcText.top = rcBounds.bottom - kPad - h;
        break;
    }
    rcText.right = rcText.left + w;
    rcText.bottom = rcText.top + h;
}

void CActorButton::MeasureText(int* w, int* h)
{
    *w = *h = 0;
    const char* text = pszText;
    CBitmapFont* bitmap = textDesc.pBitmapFont;
    if (!textDesc.bVertical) {
        if (bitmap) {
            *w = bitmap->GetTextWidth(text, 0, textDesc.nMaxLength);
            *h = bitmap->nGlyphHeight;
        } else {
            *w = pScene->GetTextWidth(text, textDesc.nFont);
            *h = pScene->GetTextHeight(text, textDesc.nFont);
        }
        return;
    }
    // Every character, the last included, takes glyph height plus spacing, the step DrawBitmapText
    // uses: 3 characters of 12 + 2 give 42.
    if (bitmap) {
        *w = bitmap->nFixedAdvance;
        *h = int(std::strlen(text)) * (bitmap->nGlyphHeight + bitmap->nSpacing);
        return;
    }
    MFont* font = ScreenFont(textDesc.nFont);
    // The widest character sets the width and the heights add up. Without a font both stay 0 and a
    // text-sized box is padding only.
    for (const char* c = text; *c; ++c) {
        const MTextSize size = CharExtent(font, *c);
        *w = std::max(*w, int(size.cx));
        *h += size.cy;
    }
}

int CActorButton::TextWidth(const char* text, int n)
{
    if (textDesc.pBitmapFont)
        return textDesc.pBitmapFont->GetTextWidth(text, 0, n);
    char part[128];
    MStrings().CopyN(part, text, size_t(std::max(n, 0)));
    return pScene->GetTextWidth(part, textDesc.nFont);
}

void CActorButton::Draw(const ActorRect& clip)
{
    if (CSprite* image = GetSprite()) {
        // The second rectangle is the clip relative to the sprite's corner: a clip from 110 over a
        // box at 100 reads from column 10.
        image->Draw(clip, OffsetRect(clip, -rcBounds.left, -rcBounds.top), SpriteDepth(vPosition.z), nMirror);
    } else if (!pImages && behaviourDesc.bBox) {
        // Reached only without a strip; a strip lacking this state's frame gets its text but no
        // box. Every state but 0 looks sunken, disabled included.
        MBevelBox box{rcBounds.left, rcBounds.top, rcBounds.right, rcBounds.bottom, behaviourDesc.nBoxColour, 2,
                      0xFFFFFFFF, nState != 0 ? BEVEL_SUNKEN : BEVEL_RAISED, 0};
        MDevice::GetInstance()->DrawRect(box);
    }
    const int shift = behaviourDesc.nKind != BUTTON_LABEL && nState != 0 ? 1 : 0;
    const int x = rcText.left + shift, y = rcText.top + shift;
    if (textDesc.pBitmapFont)
        DrawBitmapText(x, y, clip);
    else
        DrawScreenText(x, y);
}

void CActorButton::DrawScreenText(int x, int y)
{
    MFont* font = ScreenFont(textDesc.nFont);
    if (!font || !*pszText)
        return;
    const float depth = SpriteDepth(vPosition.z);
    const uint32_t colour = bDisabled ? kDisabledColour : textDesc.nColour;
    // Picked to contrast with the text's own colour. A disabled button is drawn grey and without a
    // shadow.
    const uint32_t shadow = IsLightColour(textDesc.nColour) ? kShadowDark : kShadowLight;
    const bool withShadow = textDesc.bShadow && !bDisabled;
    auto drawAt = [&](int px, int py, const char* text) {
        if (withShadow)
            font->DrawText(float(px + 2), float(py + 2), depth, shadow, text, 0);
        font->DrawText(float(px), float(py), depth, colour, text, 0);
    };
    if (!textDesc.bVertical) {
        drawAt(x, y, pszText);
        return;
    }
    for (const char* c = pszText; *c; ++c) {
        const char one[2] = {*c, '\0'};
        drawAt(x, y, one);
        y += CharExtent(font, *c).cy;
    }
}

void CActorButton::DrawBitmapText(int x, int y, const ActorRect& clip)
{
    CBitmapFont* bitmap = textDesc.pBitmapFont;
    const float depth = SpriteDepth(vPosition.z);
    const int left = x;
    for (const char* c = pszText; *c; ++c) {
        // Unsigned, because a plain char above 127 may be negative and would give a wrong glyph
        // code.
        const unsigned char code = static_cast<unsigned char>(*c);
        if (code == 13) {
            x = left;
            y += bitmap->nGlyphHeight;
            continue;
        }
        if (code == ' ') {
            if (textDesc.bVertical)
                y += bitmap->nGlyphHeight + bitmap->nSpacing;
            else
                x += bitmap->nFixedAdvance;
            continue;
        }
        // A glyph 10 wide at x 100 under a clip from 104 shows 104 to 110 and reads its columns 4
        // to 10. A missing glyph draws nothing but still advances.
        if (CSprite* glyph = bitmap->GetGlyph(code)) {
            const ActorRect shown = OverlapRect(SizedRect(x, y, glyph->nWidth, glyph->nHeight), clip);
            if (!IsRectEmpty(shown))
                glyph->Draw(shown, OffsetRect(shown, -x, -y), depth, 0);
        }
        if (textDesc.bVertical)
            y += bitmap->nGlyphHeight + bitmap->nSpacing;
        else
            x += bitmap->GetAdvance(code) + bitmap->nSpacing;
    }
}

void CActorButton::SetText(const char* text)
{
    InvalidateIfShown();
    // Emptied before the copy, so text must not be the pointer GetText returns. strncat then adds
    // at most nMaxLength characters and a terminator, which fits the buffer; null leaves the text
    // empty.
    pszText[0] = '\0';
    if (text)
        std::strncat(pszText, text, size_t(textDesc.nMaxLength));
    UpdateRect();
    InvalidateIfShown();
}

void CActorButton::SetState(int state)
{
    if (state == nState || (pScene->bPaused && behaviourDesc.nKind == BUTTON_LABEL))
        return;
    InvalidateIfShown();
    nState = int16_t(state);
    UpdateRect();
    InvalidateIfShown();
    // Only state 2 disables, so a change to any other state enables the button again.
    bDisabled = state == 2;
}

int CActorButton::GetStateCount()
{
    if (pImages)
        return pImages->nCount;
    if (behaviourDesc.bBox)
        return behaviourDesc.nKind == BUTTON_LABEL ? 2 : 3;
    // Plain text has only state 0, so PressByKind refuses momentary and latching presses and no
    // command is sent.
    return 1;
}

void CActorButton::ReleasePress()
{
    // State 2 is left alone, so a release cannot enable a disabled button.
    if (behaviourDesc.nKind != BUTTON_LABEL && !bDisabled && nState == 1)
        SetState(0);
}
