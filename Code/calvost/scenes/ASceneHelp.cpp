/*
 * Shows a stack of full-screen pictures, one visible at a time, and leaves the scene when the
 * reader moves past the last one or presses Escape. Load fills a file-level table of pictures, and
 * BuildPages makes one actor for each, with only the first left visible. The page number is not
 * stored: GetShownPage finds it from the actors' bHidden flags, and clicks and keys both turn
 * pages through TurnTo.
 */
#include "calvost/scenes/ASceneHelp.h"

#include "common/CActorSprite.h"
#include "common/CFileMM.h"
#include "common/CScreen.h"
#include "common/CSprite.h"

namespace {

constexpr int kAssetEntry = 5;
constexpr int kKeyEscape = 27;
constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
// Beyond the mouse hit test, so clicks reach the scene's own handler; the
// first page in front.
constexpr int kFirstPageDepth = 32766;
constexpr int kOtherPageDepth = 32767;

// The pages' pictures (surfaces), in page order.
CSprite* s_rgpPicture[ASceneHelp::kPages] = {};

// Maps index 0 to 2 to the page members, so loops can build, delete and look up pages by number.
CActorSprite* ASceneHelp::*const kPageMembers[ASceneHelp::kPages] = {
    &ASceneHelp::pasPage1, &ASceneHelp::pasPage2, &ASceneHelp::pasPage3};

void FreeAssets()
{
    for (CSprite*& picture : s_rgpPicture) {
        delete picture;
        picture = nullptr;
    }
}

}  // namespace

ASceneHelp::ASceneHelp(CScreen* screen) : ASceneOverlay(screen, SCENE_HELP) {}

ASceneHelp::~ASceneHelp() { ASceneHelp::Unload(); }

int ASceneHelp::Load()
{
    // Frees what an earlier Load left, since the picture table is overwritten below without a
    // delete.
    Unload();
    FadeIn();
    CFileMM* assets = pScreen->pAssetMMFile;
    assets->SeekEntry(kAssetEntry);
    for (CSprite*& picture : s_rgpPicture)
        picture = LoadSprite(assets, 0);
    BuildPages();
    return 0;
}

int ASceneHelp::Start() { return 0; }

int ASceneHelp::Unload()
{
    pScreen->StopMusic();
    // The pages go with their pictures, so none is left showing a freed one.
    for (CActorSprite* ASceneHelp::*member : kPageMembers) {
        delete (this->*member);
        this->*member = nullptr;
    }
    FreeAssets();
    return 0;
}

void ASceneHelp::BuildPages()
{
    for (int i = 0; i < kPages; ++i) {
        const int depth = i == 0 ? kFirstPageDepth : kOtherPageDepth;
        auto* page = new CActorSprite(this, CFixVector(CFixed(), CFixed(), CFixed(depth)), s_rgpPicture[i], 0);
        if (i > 0)
            page->Hide();
        this->*kPageMembers[i] = page;
    }
    BeginBuild();
    ResetActors(0, 1);
    EndBuild();
}

// Page numbers start at 1 and the table at 0, so page 3 is entry 2.
CActorSprite* ASceneHelp::Page(int page) const { return this->*kPageMembers[page - 1]; }

int ASceneHelp::GetShownPage() const
{
    // Null pages are skipped, so the answer is 0 before Load and after Unload.
    for (int page = 1; page <= kPages; ++page)
        if (Page(page) && !Page(page)->bHidden)
            return page;
    return 0;
}

void ASceneHelp::TurnTo(int page)
{
    if (const int shown = GetShownPage())
        Page(shown)->Hide();
    Page(page)->Show();
}

void ASceneHelp::NextPageOrClose()
{
    // Page 3 closes the scene, and so does 0, when no page is shown.
    const int shown = GetShownPage();
    if (shown == 1 || shown == 2)
        TurnTo(shown + 1);
    else
        Close();
}

void ASceneHelp::OnLButtonDown(int, int) { NextPageOrClose(); }
void ASceneHelp::OnRButtonDown(int, int) { NextPageOrClose(); }

int ASceneHelp::OnKeyDown(int key)
{
    const int shown = GetShownPage();
    if (key == kKeyEscape)
        Close();
    else if (key == kKeyPageUp && (shown == 2 || shown == 3))
        TurnTo(shown - 1);
    else if (key == kKeyPageDown && (shown == 1 || shown == 2))
        TurnTo(shown + 1);
    // The base gets the key in each case, also after a turned page or Close.
    return ASceneOverlay::OnKeyDown(key);
}
