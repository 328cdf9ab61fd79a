#pragma once
// The program's first scene: an animated title that assembles itself from
// letters rising from the bottom and words crossing from the left, with
// music and three sounds. After 9.0 s (3.0 s at most after a skip) it fades
// to black and asks the screen to end it, which then makes the game scene.
// A key or a left click skips to the final picture, except on the first run.
#include "common/CFixed.h"
#include "common/CScene.h"

class BSound;
class CActorAnim;
class CActorSprite;

class ASceneIntro : public CScene {
public:
    static constexpr int kSoundCount = 3;
    // Load results: the music, a sound could not be made.
    static constexpr int kMusicFailed = 69;
    static constexpr int kSoundFailed = 68;

    // The screen passes its origin, dirty mode 0, onTop 0, user value 1 and
    // collision order 1.
    ASceneIntro(CScreen* screen, CFixed originX, CFixed originY, int dirtyMode, int onTop, int userValue,
                int collisionOrder);
    // Unloads, then the base deletes the actors.
    ~ASceneIntro() override;

    // Skips to the final picture unless this is the first run.
    void OnLButtonDown(int x, int y) override;
    // Over the window frame, windowed: shows the system cursor.
    void OnNcMouseMove(int x, int y) override;
    // Skips as a click does, then the base's keys.
    int OnKeyDown(int key) override;
    // Entry 0's pictures, music and sounds, then the actors. A piece of
    // music or a sound that cannot be made is left out and the rest still
    // loads: 0, or the first failure (69 music, 68 sound). A malformed
    // container throws CFileException.
    int Load() override;
    // Hides the cursor, sets both volumes from the options, plays the music; 0.
    int Start() override;
    // Stops the music, deletes the actors, the sounds and the pictures; 0.
    int Unload() override;
    // Volume 0..1 of each sound that exists.
    void SetSfxVolume(float volume) override;
    // The title's rules, the clock, the fade-out and the end request.
    void Update() override;

    // Makes the actors where the title starts, G to J hidden; runs them.
    void Build();
    // Every piece at its final place, the moving plates hidden, the plate,
    // the word's end and the subtitle shown; once.
    void Finish();
    // Finish, and at most 3.0 s left.
    void SkipToEnd();

    // Sound 1..3 when it was made, else none.
    static BSound* GetSound(int number);

    int bPiecesLanded = 0;
    int bFinished = 0;
    int bSound1Played = 0;
    int bSound2Played = 0;
    int bSound3Played = 0;
    CFixed nIntroTime;
    CActorSprite* pasBackground = nullptr;
    CActorSprite* pasA = nullptr;
    CActorSprite* pasB = nullptr;
    CActorAnim* paaM2 = nullptr;
    CActorAnim* paaM1 = nullptr;
    CActorSprite* pasC = nullptr;
    CActorSprite* pasD = nullptr;
    CActorSprite* pasE = nullptr;
    CActorSprite* pasF = nullptr;
    CActorSprite* pasG = nullptr;
    CActorSprite* pasH = nullptr;
    CActorSprite* pasI = nullptr;
    CActorSprite* pasJ = nullptr;

private:
    void InitFields();
    void ForgetActors();
    // The first run of the program is never skipped.
    int MaySkip() const;
    // Rules 1 to 10: the letters rise one after the other and land.
    void RiseLetters();
    // Rules 11 to 13: the words cross from the left with their sounds.
    void CrossWords();
    void PlayLandingSound();
    void CountDown();
};
