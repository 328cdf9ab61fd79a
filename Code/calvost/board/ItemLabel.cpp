/*
 * Fills in a text and a behaviour description and makes a button actor from them that serves as a
 * plain label, without shortening the text.
 */
#include "calvost/board/ItemLabel.h"

#include "common/CActorButton.h"

namespace {
constexpr int kLabelFont = 2;
}

CActorButton* MakeItemLabel(CScene* scene, char* text, const CFixVector& at)
{
    ButtonTextDesc desc;
    desc.pText = text;
    desc.nMaxLength = 3;
    desc.nFont = kLabelFont;
    desc.nColour = 0xFFFFFFFF;
    desc.bShadow = 1;
    ButtonBehaviourDesc behaviour;
    behaviour.nKind = BUTTON_LABEL;
    return new CActorButton(desc, behaviour, scene, at, nullptr, 0);
}
