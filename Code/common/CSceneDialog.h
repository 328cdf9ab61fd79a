#pragma once
// A modal dialog: a small scene pushed on top of its owner, with a
// background picture and up to eight choices. Its answer (DialogAnswer 0..3)
// goes to the owner's OnDialogResult; the owner then asks the screen to end
// the dialog. A dialog without choices answers 0 every 10 s of its time.
#include <string>

#include "common/CActorButton.h"
#include "common/CDialogModal.h"
#include "common/CScene.h"

class MSound;

// The answers: 0 ('0', 'N', 'n', the time-out), 1 ('1', 'Y', 'y'), 2 ('2'), 3 ('3').
enum DialogAnswer : int {
    DIALOG_ANSWER_0 = 0,
    DIALOG_ANSWER_1 = 1,
    DIALOG_ANSWER_2 = 2,
    DIALOG_ANSWER_3 = 3,
};

class CSceneDialog : public CScene {
public:
    // texts[i + 1] is choice i's text; the descriptors and texts are copied,
    // at most 8 choices kept. x, y: the body's centre, -1 to centre it on
    // the owner. hotspotWidth 0: the choices are buttons; else hotspots of
    // that size. sound (not owned) may be null.
    CSceneDialog(CScreen* screen, CScene* owner, CSprite* background, CSpriteArray* choiceImages, MSound* sound,
                 const ButtonTextDesc* texts, const ButtonBehaviourDesc& behaviour, int choices, int x, int y,
                 int hotspotWidth, int hotspotHeight);
    ~CSceneDialog() override;

    // Builds the body; 0.
    int Load() override;
    // Shows the choices, plays the sound once, redraws everything; 0.
    int Start() override;
    int Unload() override;
    void Update() override;
    // Handled, nothing done (Pause and Escape too); 0 with hotspot choices.
    int OnKeyDown(int key) override;
    // An answer key reports its answer (0); other keys 1. Hotspot dialogs
    // answer no keys.
    int OnKeyUp(int key) override;

    // The answer of a key code, or -1.
    static int AnswerOf(int key);

    CScene* pOwner;
    CDialogModal* pdmDialog = nullptr;
    CSprite* pBackground;
    CSpriteArray* pChoiceImages;
    MSound* pSound;
    int nChoices;
    ButtonTextDesc rgText[CDialogModal::kMaxChoices + 1];
    ButtonBehaviourDesc behaviourDesc;
    int nX, nY;
    int nHotspotWidth, nHotspotHeight;
    CFixed nTimeOut;

private:
    void InitFields();
    // Where the body's left (top) edge goes along one axis.
    static int BodyEdge(int centre, int ownerSize, int size);

    std::string rgsText[CDialogModal::kMaxChoices + 1];
};
