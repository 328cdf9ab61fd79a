#pragma once
// The one widget for text and buttons: a label, latching button, toggle or
// momentary push button, drawn from a strip of state images or as a
// bevelled box, with its text in a screen font or a bitmap font. A click
// never calls the owner: the button sends its command code through the key
// path, so the scene handles a button and its shortcut in one place.
#include <cstdint>

#include "common/CActor.h"

class CBitmapFont;
class CSpriteArray;

enum ButtonKind : int32_t {
    BUTTON_LABEL = 0,
    BUTTON_LATCHING = 1,
    BUTTON_TOGGLE = 2,
    BUTTON_MOMENTARY = 3,
};

// How a button's text looks. The button copies the record and the text.
struct ButtonTextDesc {
    const char* pText = "";
    int32_t nMaxLength = 0;       // longest text in characters
    int32_t nHAlign = 0;          // 0 centred, 1 right, other left
    int32_t nVAlign = 0;          // 0 centred, 1 top, other bottom
    CBitmapFont* pBitmapFont = nullptr;  // none: the screen font nFont
    int32_t nFont = 0;            // index in the font manager
    uint32_t nColour = 0xFFFFFFFF;  // 0xAARRGGBB
    int32_t bShadow = 0;          // a shadow 2 px right and down
    int32_t bVertical = 0;        // characters one under another
};

// How a button behaves. The button copies the record.
struct ButtonBehaviourDesc {
    int32_t nKind = BUTTON_LABEL;  // ButtonKind
    int32_t nCommand = 0;          // key code sent on a press; 0 none
    int32_t bClickable = 0;        // takes left presses and releases
    uint32_t nBoxColour = 0;       // fill of the box without images
    int32_t bBox = 0;              // a bevelled box without images
    int32_t nDigits = 0;           // not 0: the text starts as that many zeros
};

class CActorButton : public CActor {
public:
    // images (not owned) may be null; state s shows frame firstImage + s.
    CActorButton(const ButtonTextDesc& text, const ButtonBehaviourDesc& behaviour, CScene* scene,
                 CFixVector position, CSpriteArray* images, int firstImage);
    ~CActorButton() override;

    // The current state's frame, or none.
    CSprite* GetSprite() override;
    // Presses, releases and commands (1 when taken).
    int OnMouse(SceneEventRecord* event) override;
    // Visible, clickable, and a left press or release.
    int WantsMouse(SceneEventRecord* event) override;
    // The box from the current frame, or from the text; then the text in it.
    void UpdateRect() override;
    void Draw(const ActorRect& clip) override;

    // Copies the text, cut at nMaxLength characters.
    void SetText(const char* text);
    const char* GetText() const { return pszText; }
    // 0 normal, 1 pressed or on, 2 disabled. A label of a paused scene
    // keeps its state.
    void SetState(int state);
    // Frames of the strip; without one 2 (label) or 3 with a box, else 1.
    int GetStateCount();
    // A pressed (state 1) button that is not a label goes back to 0.
    void ReleasePress();

    // Width and height of the text in pixels.
    void MeasureText(int* w, int* h);
    // Width of the first n characters of text in the button's font.
    int TextWidth(const char* text, int n);

    ButtonTextDesc textDesc;
    ButtonBehaviourDesc behaviourDesc;
    char* pszText = nullptr;  // own copy of nMaxLength + 1 bytes
    CSpriteArray* pImages;
    int nFirstImage;
    int16_t nState = 0;
    int bDisabled = 0;
    ActorRect rcText{0, 0, 0, 0};

protected:
    void SizeFromImage(CSprite* image);
    void SizeFromText();
    // The box around a text of w x h at the position, by the alignment.
    void PadBox(int w, int h);
    void PlaceText();
    void AlignText(int w, int h);

private:
    void InvalidateIfShown();
    int PressByKind();
    void DrawScreenText(int x, int y);
    void DrawBitmapText(int x, int y, const ActorRect& clip);
};
