#pragma once
// The three help pages as full-screen pictures over the game, one at a
// time. Page Down and Page Up turn the pages; a left or right click goes to
// the next page and past the last one closes the scene, as Escape does from
// any page.
#include "calvost/scenes/ASceneOverlay.h"

class CActorSprite;

class ASceneHelp : public ASceneOverlay {
public:
    static constexpr int kPages = 3;

    explicit ASceneHelp(CScreen* screen);
    // Unloads first.
    ~ASceneHelp() override;

    // The next page, or closes on the last one; the position is ignored.
    void OnLButtonDown(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    // Escape closes, Page Up and Page Down turn the pages; then the base.
    int OnKeyDown(int key) override;
    // Unloads, fades in, reads the pages of asset entry 5 and builds them; 0.
    int Load() override;
    int Start() override;
    // Stops the music and frees the pages and their pictures; 0.
    int Unload() override;

    // The page shown, 1 to 3; 0 when none is.
    int GetShownPage() const;

    CActorSprite* pasPage1 = nullptr;
    CActorSprite* pasPage2 = nullptr;
    CActorSprite* pasPage3 = nullptr;

private:
    void BuildPages();
    // Hides the page shown and shows page `page` (1 to 3).
    void TurnTo(int page);
    void NextPageOrClose();
    CActorSprite* Page(int page) const;
};
