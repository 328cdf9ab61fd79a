#pragma once
// The stand-in's one scene until the game's intro exists: the intro's
// finished title from entry 0 of the asset container (background, letter
// tiles, words, crossing plate and subtitle where the intro leaves them),
// the intro music, and a line of text in font 0. Escape ends it with 99.
#include "common/CScene.h"

class CSprite;

class CStandInScene : public CScene {
public:
    // The pictures of entry 0 that the finished title shows.
    static constexpr int kPictureCount = 9;

    CStandInScene(CScreen* screen, CFixed originX, CFixed originY);
    ~CStandInScene() override;

    // Reads entry 0 up to and with its music (sounds are not needed) and
    // places the pictures; 0. A damaged chunk throws CFileException.
    int Load() override;
    // Plays the music for ever at the option's volume (unless it is off); 0.
    int Start() override;
    int Unload() override;
    // Escape: the screen ends the scene with 99; other keys as every scene.
    int OnKeyDown(int key) override;
    // The pictures, then the line of text.
    void Draw() override;

    CSprite* pBackground = nullptr;
    CSprite* rgpPicture[kPictureCount] = {};

private:
    void DrawHint();
};
