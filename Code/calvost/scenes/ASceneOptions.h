#pragma once
// The options over the paused game: six groups of choice buttons A to N
// (exactly one pressed in each), the effects and music volume sliders, OK
// and Cancel. OK writes the choices to the options, saves them and applies
// them to the running game; Cancel, Escape and X change nothing. Either
// ends the scene with its fade-out.
#include "calvost/scenes/ASceneOverlay.h"

class AGameCalvost;
class CActorButton;
class CActorSlider;
class CActorSprite;

class ASceneOptions : public ASceneOverlay {
public:
    static constexpr int kChoices = 14;  // A to N
    static constexpr int kTrackLow = 357;
    static constexpr int kTrackHigh = 560;

    // game: the game scene under this one, not none.
    ASceneOptions(CScreen* screen, AGameCalvost* game);
    // Unloads.
    ~ASceneOptions() override;

    // Nothing: only the buttons and sliders take clicks.
    void OnLButtonDown(int x, int y) override;
    // Enter shows OK pressed, Escape and X show Cancel pressed (0); A to N
    // press their choice and release the rest of its group, then the base.
    int OnKeyDown(int key) override;
    // Enter applies and saves the choices, Escape and X leave them; either
    // closes the scene (0), once. Other keys, or any while help is shown:
    // the base.
    int OnKeyUp(int key) override;
    // Unloads, fades in and reads the five pictures of asset entry 3; 0.
    int Load() override;
    // Builds the controls from the options and sets the knobs; 0.
    int Start() override;
    // Deletes the controls and frees the pictures; 0.
    int Unload() override;

    // Presses the choices that match the options (always M, continue) and
    // remembers the difficulty and distractions.
    void ShowCurrentOptions();

    // The knob's x for a volume (clamped to -1..100), rounded to nearest.
    static int KnobOfVolume(int volume);
    // The volume of a knob's fraction of the track, rounded to nearest.
    static int VolumeOfFraction(float fraction);

    CActorSprite* pasBackground = nullptr;
    CActorButton* pOkButton = nullptr;
    CActorButton* pCancelButton = nullptr;
    CActorButton* rgpChoice[kChoices] = {};
    CActorSlider* pSfxSlider = nullptr;
    CActorSlider* pMusicSlider = nullptr;
    AGameCalvost* pGame;
    int nOldDifficulty = 0;
    int nOldDistractions = 0;

private:
    void Build();
    void CreateButtons();
    void CreateSliders();
    void DeleteControls();
    // Presses choice `index` (0 is A) and releases the others of its group.
    void Choose(int index);
    // The place in its group of the pressed choice; the last when none is.
    int Chosen(int group) const;
    // OK: the options from the controls, saved, and the game told.
    void ApplyChoices();
    void ApplyDifficulty(int difficulty);
    void ApplyDistractions(int distractions);
    void ApplyVolumes();
    // The game's level reached at the old difficulty := its level.
    void StoreDifficultyLevel();
    void RestartLevel();

    int bClosing = 0;  // OK or Cancel started the closing fade
};
