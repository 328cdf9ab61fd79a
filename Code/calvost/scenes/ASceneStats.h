#pragma once
// The results of every level over the game, 20 levels a page: its name,
// its grade at each difficulty and its efficiency. The page buttons (only
// with more than 20 levels) and the N and P keys turn the pages; Enter and
// the close button close the scene. It only reads the game's tables.
#include "calvost/scenes/ASceneOverlay.h"

class AGameCalvost;
class CActorButton;
class CActorSprite;

class ASceneStats : public ASceneOverlay {
public:
    static constexpr int kLevelsPerPage = 20;
    static constexpr int kDifficulties = 3;

    ASceneStats(CScreen* screen, AGameCalvost* game);
    // Unloads first.
    ~ASceneStats() override;

    // 13 closes; 78 'N' and 80 'P' turn the page while there is one (0);
    // any other key goes to the base.
    int OnKeyUp(int key) override;
    // Unloads, fades in, reads entries 2, 11 and 4; 0.
    int Load() override;
    // Builds the controls and fills page 0; 0.
    int Start() override;
    // Frees the four pictures and strips; 0.
    int Unload() override;

    CActorSprite* pasBackground = nullptr;
    CActorButton* pPrevPageButton = nullptr;
    CActorButton* pNextPageButton = nullptr;
    CActorButton* pCloseButton = nullptr;
    CActorButton* pNameColumn = nullptr;
    CActorButton* rgpGradeColumn[kDifficulties] = {};
    CActorButton* pEfficiencyColumn = nullptr;
    int nPage = 0;
    AGameCalvost* pGame;

private:
    void Build();
    void CreateButtons();
    void CreateColumns();
    // The columns' texts for the levels of nPage.
    void FillPage();
    int HasNextPage() const;
};
