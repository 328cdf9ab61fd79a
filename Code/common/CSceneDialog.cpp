/*
 * Runs a modal dialog scene from construction to answer. The constructor copies the texts and
 * registers with the owner, Load builds the body, and Start shows the choices. Key releases and,
 * without choices, a running countdown report an answer to the owner through OnDialogResult;
 * nothing here closes the dialog, so the owner has to.
 */
#include "common/CSceneDialog.h"

#include <algorithm>

#include "common/CSprite.h"
#include "win32/MSound.h"

namespace {
constexpr CFixed kTimeOut = CFixed(10);
constexpr CFixed kBodyDepth = CFixed(10);

int WidthOf(const CSprite* sprite) { return sprite ? sprite->nWidth : 0; }
int HeightOf(const CSprite* sprite) { return sprite ? sprite->nHeight : 0; }
}  // namespace

CSceneDialog::CSceneDialog(CScreen* screen, CScene* owner, CSprite* background, CSpriteArray* choiceImages,
                           MSound* sound, const ButtonTextDesc* texts, const ButtonBehaviourDesc& behaviour,
                           int choices, int x, int y, int hotspotWidth, int hotspotHeight)
    : CScene(screen, owner ? owner->nOriginX : CFixed(), owner ? owner->nOriginY : CFixed(), 0, 1, 0, 1),
      pOwner(owner),
      pBackground(background),
      pChoiceImages(choiceImages),
      pSound(sound),
      nChoices(std::clamp(choices, 0, int(CDialogModal::kMaxChoices))),
      behaviourDesc(behaviour),
      nX(x),
      nY(y),
      nHotspotWidth(hotspotWidth),
      nHotspotHeight(hotspotHeight),
      nTimeOut(kTimeOut)
{
    // The caller's table and texts need not outlive this call.
    for (int i = 1; texts && i <= nChoices; ++i) {
        rgText[i] = texts[i];
        rgsText[i] = texts[i].pText ? texts[i].pText : "";
        // The entry must point into this object's own string, or it would keep the caller's
        // pointer. Entry 0 is skipped because choice i uses entry i + 1.
        rgText[i].pText = rgsText[i].c_str();
    }
    const int width = WidthOf(background), height = HeightOf(background);
    const int left = x - width / 2, top = y - height / 2;
    SetRect({left, top, left + width, top + height}, 0, 1);
    InitFields();
}

void CSceneDialog::InitFields()
{
    // Counted here and taken back in the destructor, so the owner must outlive the dialog.
    if (pOwner)
        ++pOwner->nOpenDialogs;
    nKind = SCENE_DIALOG;
    pdmDialog = nullptr;
}

CSceneDialog::~CSceneDialog()
{
    delete pdmDialog;
    CSceneDialog::Unload();
    if (pOwner)
        --pOwner->nOpenDialogs;
}

int CSceneDialog::BodyEdge(int centre, int ownerSize, int size)
{
    // With an owner 640 wide and a body 200 wide, -1 gives (640 - 200) / 2 = 220; a centre of 320
    // gives 320 - 100 = 220 too.
    return centre == -1 ? (ownerSize - size) / 2 : centre - size / 2;
}

int CSceneDialog::Load()
{
    Pause(0);
    bRunning = 0;
    const int ownerWidth = pOwner ? pOwner->rcScene.right - pOwner->rcScene.left : 0;
    const int ownerHeight = pOwner ? pOwner->rcScene.bottom - pOwner->rcScene.top : 0;
    // nX and nY arrive as the centre and hold the left and top edge from here on.
    nX = BodyEdge(nX, ownerWidth, WidthOf(pBackground));
    nY = BodyEdge(nY, ownerHeight, HeightOf(pBackground));
    delete pdmDialog;
    pdmDialog = new CDialogModal(this, CFixVector(CFixed(nX), CFixed(nY), kBodyDepth), pBackground, pChoiceImages,
                                 rgText, behaviourDesc, nChoices, nHotspotWidth, nHotspotHeight);
    bRunning = 1;
    ResetActors(0, 1);
    Resume();
    return 0;
}

int CSceneDialog::Start()
{
    if (pdmDialog)
        pdmDialog->ShowChoices();
    if (pSound)
        pSound->Play(0);
    // Drawn last, so that this frame already contains the choices.
    DrawAll();
    return 0;
}

int CSceneDialog::Unload() { return 0; }

void CSceneDialog::Update()
{
    CScene::Update();
    if (!bRunning || nChoices != 0 || nTimeOut <= CFixed())
        return;
    nTimeOut = nTimeOut - nElapsed;
    if (nTimeOut <= CFixed()) {
        if (pOwner)
            pOwner->OnDialogResult(this, DIALOG_ANSWER_0);
        // Rearmed in case the owner leaves the dialog open. This write follows the callback, so
        // the owner must not delete the dialog inside OnDialogResult.
        nTimeOut = kTimeOut;
    }
}

int CSceneDialog::OnKeyDown(int) { return nHotspotWidth != 0 ? 0 : 1; }

int CSceneDialog::AnswerOf(int key)
{
    switch (key) {
    case '0':
    case 'N':
    case 'n':
        return DIALOG_ANSWER_0;
    case '1':
    case 'Y':
    case 'y':
        return DIALOG_ANSWER_1;
    case '2':
        return DIALOG_ANSWER_2;
    case '3':
        return DIALOG_ANSWER_3;
    default:
        return -1;
    }
}

int CSceneDialog::OnKeyUp(int key)
{
    const int answer = AnswerOf(key);
    if (nHotspotWidth != 0 || answer < 0 || !pOwner)
        return 1;
    pOwner->OnDialogResult(this, answer);
    return 0;
}
