#pragma once
// The body of a modal dialog: its background picture and up to eight
// choices (buttons, or hotspots of one size). The actors belong to the
// dialog scene, which deletes them.
#include "common/CActorButton.h"

class CActorSprite;
class CSprite;
class CSpriteArray;

class CDialogModal {
public:
    static constexpr int kMaxChoices = 8;

    // position: the body's left, top and depth. texts[i + 1] is the text of
    // choice i. Button choice i sends behaviour's command + 1 + i; hotspot
    // choice i sends '0' + i. The choices start hidden.
    CDialogModal(CScene* scene, CFixVector position, CSprite* background, CSpriteArray* choiceImages,
                 const ButtonTextDesc* texts, const ButtonBehaviourDesc& behaviour, int choices, int hotspotWidth,
                 int hotspotHeight);
    virtual ~CDialogModal() = default;
    CDialogModal(const CDialogModal&) = delete;
    CDialogModal& operator=(const CDialogModal&) = delete;

    void ShowChoices();
    void HideChoices();

    CActorSprite* pBackground;
    CActor* rgpChoice[kMaxChoices] = {};
    CScene* pScene;
    CFixed nX, nY, nZ;
    int nChoices;
    int nHotspotWidth;
    int nHotspotHeight;

private:
    CActor* MakeButton(int i, CSprite* background, CSpriteArray* images, const ButtonTextDesc& text,
                       const ButtonBehaviourDesc& behaviour);
    CActor* MakeHotspot(int i);
};
