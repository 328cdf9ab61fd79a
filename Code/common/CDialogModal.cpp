/*
 * Builds a dialog's background and its choice actors in the given scene, then hides the choices
 * until ShowChoices is called. A hotspotWidth of 0 makes buttons spread along the lower part of
 * the background; any other width makes hotspots. Both kinds are held as plain actors in
 * rgpChoice, so showing and hiding treat them alike.
 */
#include "common/CDialogModal.h"

#include <algorithm>

#include "common/CActorHotspot.h"
#include "common/CActorSprite.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"

namespace {
// The choices use this depth whatever depth the body was given.
constexpr CFixed kChoiceDepth = CFixed(9);
constexpr int kChoiceLift = 35;  // choices sit this far above the bottom, by their centre

int WidthOf(const CSprite* sprite) { return sprite ? sprite->nWidth : 0; }
int HeightOf(const CSprite* sprite) { return sprite ? sprite->nHeight : 0; }
}  // namespace

CDialogModal::CDialogModal(CScene* scene, CFixVector position, CSprite* background, CSpriteArray* choiceImages,
                           const ButtonTextDesc* texts, const ButtonBehaviourDesc& behaviour, int choices,
                           int hotspotWidth, int hotspotHeight)
    : pScene(scene),
      nX(position.x),
      nY(position.y),
      nZ(position.z),
      nChoices(std::clamp(choices, 0, kMaxChoices)),
      nHotspotWidth(hotspotWidth),
      nHotspotHeight(hotspotHeight)
{
    pBackground = new CActorSprite(scene, position, background, 0);
    pBackground->bPinned = 1;
    // For buttons, texts needs nChoices + 1 entries, since entry 0 is skipped here; for hotspots
    // it is not read.
    for (int i = 0; i < nChoices; ++i) {
        rgpChoice[i] = hotspotWidth == 0 ? MakeButton(i, background, choiceImages, texts[i + 1], behaviour)
                                         : MakeHotspot(i);
        rgpChoice[i]->bPinned = 1;
    }
    HideChoices();
}

CActor* CDialogModal::MakeButton(int i, CSprite* background, CSpriteArray* images, const ButtonTextDesc& text,
                                 const ButtonBehaviourDesc& behaviour)
{
    ButtonBehaviourDesc choice = behaviour;
    choice.nCommand = behaviour.nCommand + 1 + i;
    const int frames = images ? images->nCount : 0;
    // With more than three frames the choices start two frames apart, so choice 2 starts at frame
    // 4; with fewer they all start at frame 0.
    const int firstImage = frames > 3 ? 2 * i : 0;
    const int width = WidthOf(background), height = HeightOf(background);
    const int frameHeight = HeightOf(images ? images->GetFrame(0) : nullptr);
    // A body 400 wide at x 50 with three choices puts them at 150, 250 and 350. If it is 300 high
    // with frames 40 high, they sit 300 - 20 - 35 = 245 below its top.
    const int x = nX.ToInt() + (i + 1) * width / (nChoices + 1);
    const int y = nY.ToInt() + height - frameHeight / 2 - kChoiceLift;
    return new CActorButton(text, choice, pScene, CFixVector(CFixed(x), CFixed(y), kChoiceDepth), images,
                            firstImage);
}

CActor* CDialogModal::MakeHotspot(int i)
{
    const int left = nX.ToInt(), top = nY.ToInt();
    return new CActorHotspot(pScene, {left, top, left + nHotspotWidth, top + nHotspotHeight}, kChoiceDepth, '0' + i);
}

void CDialogModal::ShowChoices()
{
    for (int i = 0; i < nChoices; ++i)
        rgpChoice[i]->Show();
}

void CDialogModal::HideChoices()
{
    for (int i = 0; i < nChoices; ++i)
        rgpChoice[i]->Hide();
}
