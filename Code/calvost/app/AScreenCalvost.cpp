/*
 * Runs the game's window and the changes between its scenes. A change arrives as
 * bSceneChangePending, pEndScene and nEndCode, and Tick carries it out in place of the normal
 * frame, choosing the method by the ended scene's kind. The intro gives way to the game scene; a
 * closed dialog or overlay is deleted and its end code passed to the main scene, which may then
 * resume.
 */
#include "calvost/app/AScreenCalvost.h"

#include "calvost/scenes/AGameCalvost.h"
#include "calvost/scenes/ASceneIntro.h"
#include "calvost/scenes/AStatusCalvost.h"
#include "common/COptions.h"
#include "host/file.h"
#include "host/input.h"
#include "win32/MDevice.h"

AScreenCalvost::AScreenCalvost() : CEngineScreen(host::program_dir().c_str()) {}

CScene* AScreenCalvost::MakeFirstScene() { return new ASceneIntro(this, GetOriginX(), GetOriginY(), 0, 0, 1, 1); }

int AScreenCalvost::OnSetCursor()
{
    if (bUseSystemCursor || !bActive)
        return 0;
    host::show_system_cursor(false);
    MDevice::GetInstance()->ShowCursor(1);
    return 1;
}

void AScreenCalvost::OnLButtonDown(int x, int y)
{
    PointAt(x, y);
    CScreen::OnLButtonDown(x, y);
}

void AScreenCalvost::OnRButtonDown(int x, int y)
{
    PointAt(x, y);
    CScreen::OnRButtonDown(x, y);
}

void AScreenCalvost::OnLButtonUp(int x, int y)
{
    PointAt(x, y);
    CScreen::OnLButtonUp(x, y);
}

void AScreenCalvost::OnRButtonUp(int x, int y)
{
    PointAt(x, y);
    CScreen::OnRButtonUp(x, y);
}

void AScreenCalvost::PointAt(int x, int y)
{
    if (pScene)
        pScene->OnMouseMove(x, y);
}

AGameCalvost* AScreenCalvost::Game() const
{
    // The kind is checked before the cast, so callers get null while another scene, or none, is
    // the main one.
    return pScene && pScene->nKind == SCENE_GAME ? static_cast<AGameCalvost*>(pScene) : nullptr;
}

void AScreenCalvost::Tick()
{
    // Both are needed: a pending flag without an ended scene still gets the normal frame.
    if (!bSceneChangePending || !pEndScene) {
        CScreen::Tick();
        return;
    }
    // The code is tested before pEndScene is read, because Quit deletes scenes without clearing
    // that pointer.
    if (nEndCode == SCENE_END_QUIT) {
        Quit();
        return;
    }
    switch (pEndScene->nKind) {
    case SCENE_INTRO:
        StartGame();
        break;
    case SCENE_DIALOG:
        CloseDialog();
        break;
    case SCENE_OPTIONS:
    case SCENE_STATS:
    case SCENE_HELP:
        CloseOverlay(pEndScene->nKind);
        break;
    default:
        // An end of another kind is dropped: the request is cleared and the scene is not deleted.
        bSceneChangePending = 0;
        pEndScene = nullptr;
        break;
    }
}

// One scene above the main one goes per idle step, top first; nothing is
// drawn meanwhile. With the main scene alone the program ends.
void AScreenCalvost::Quit()
{
    if (pTopScene && pTopScene != pBottomScene) {
        delete pTopScene;
        CScreen::Tick();
        return;
    }
    Shutdown();
}

void AScreenCalvost::StartGame()
{
    bSceneChangePending = 0;
    // The old scene goes before the game scene is built, so the two do not exist at once.
    delete pEndScene;
    pEndScene = nullptr;
    pScene = new AGameCalvost(this, GetOriginX(), GetOriginY());
    pScene->Load();
    pScene->Start();
}

void AScreenCalvost::CloseDialog()
{
    CScene* dialog = pEndScene;
    bSceneChangePending = 0;
    delete dialog;
    // Cleared before the main scene hears of it: its answer may be the quit.
    pEndScene = nullptr;
    if (!pScene)
        return;
    // The dialog is already deleted here; the pointer only identifies which child closed and must
    // not be dereferenced.
    pScene->OnChildClosed(dialog, nEndCode);
    pScene->Invalidate(nullptr);
    if (bEndFlag && pScene->nOpenDialogs == 0)
        pScene->Resume();
}

void AScreenCalvost::CloseOverlay(int kind)
{
    CScene* overlay = pEndScene;
    AGameCalvost* game = Game();
    if (pScene)
        pScene->FadeIn();
    bSceneChangePending = 0;
    delete overlay;
    pEndScene = nullptr;
    if (!game)
        return;
    game->OnChildClosed(overlay, nEndCode);
    game->Invalidate(nullptr);
    if (kind == SCENE_OPTIONS) {
        game->bOptionsShown = 0;
        // The option acts as an upper limit on the panel's count: with 2 on the panel and an
        // option of 1 the panel is set to 1, while a lower count stays.
        if (AStatusCalvost* panel = game->Panel()) {
            panel->ShowGrade();
            game->ApplyDistractions();
            const COptions* options = GetOptions();
            if (options && panel->GetDistractions() > options->nDistractions)
                panel->SetDistractions(options->nDistractions);
        }
    } else if (kind == SCENE_STATS) {
        game->bStatsShown = 0;
    } else {
        game->bHelpShown = 0;
    }
    if (bEndFlag && game->nOpenDialogs == 0) {
        // The pointer may have moved while the overlay was open, so the game gets its present
        // position before it resumes.
        host::Point cursor{};
        GetCursorPos(&cursor);
        game->OnMouseMove(cursor.x, cursor.y);
        game->Resume();
    }
    PlayMusic(1);
}
