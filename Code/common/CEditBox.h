#pragma once
// A one-line text field: a button without images whose owner sets the
// text, with a blinking caret that is a second button of the same scene.
#include "common/CActorButton.h"

class CEditBox : public CActorButton {
public:
    // A button without images, pinned; the caret is made in the scene
    // 3 px higher and 1.0 nearer, blinking 0.75 s on and off.
    CEditBox(CScene* scene, CFixVector position, const ButtonTextDesc& text, const ButtonBehaviourDesc& behaviour);
    // Forgets the caret; the scene deletes it with its other actors.
    ~CEditBox() override;

    // Ignored while read-only. stripZeros drops leading '0's while more
    // than one character is left. The caret goes to the end.
    void SetText(const char* text, int stripZeros);
    // Read-only hides the caret; otherwise it shows and blinks again.
    void SetReadOnly(int flag);
    void Show() override;
    // Hides the caret and the box.
    void Hide() override;
    void ToggleHidden() override;
    void Update(CFixed dt) override;
    // Moves the caret by delta characters, within the text.
    void MoveCaret(int delta);
    // Puts the caret after its first nCaret characters.
    void SetCaret();

    int bReadOnly = 0;
    char szMeasure[128] = {};
    CActorButton* pCaret = nullptr;
    int nCaret = 0;

private:
    void ShowCaret();
};
