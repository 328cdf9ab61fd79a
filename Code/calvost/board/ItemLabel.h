#pragma once
// The small number labels that board items show beside themselves (a
// flag's number, a station's refills left).
#include "common/CFixed.h"

class CActorButton;
class CScene;

// A label showing `text` (kept by the caller, at most 3 characters) in the
// label font, white with a shadow, at `at`; owned by `scene`.
CActorButton* MakeItemLabel(CScene* scene, char* text, const CFixVector& at);
