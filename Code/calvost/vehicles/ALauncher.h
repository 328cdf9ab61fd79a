#pragma once
// The player's launcher: it follows the mouse over the board, snapping
// into the channels between the roads (MouseMoveMode 0), and fires one
// missile per press of a direction key while the round runs and the
// cursor is over the play area.
#include "common/CActorAnim.h"

class CFileMM;
class CScreen;

class ALauncher : public CActorAnim {
public:
    // The last value is not used. Shows frame 1 and runs on to the last
    // frame of its strip, where it holds.
    ALauncher(CScene* scene, CFixVector position, int unused);
    ~ALauncher() override = default;

    // The current level's board origin and pitches, no missiles fired,
    // every key latch clear; then the base.
    void Reset(int a, int b) override;

    // The mouse at client (x, y): the launcher takes each coordinate inside
    // its window, then snaps across a road into the next channel. Returns 1.
    int FollowMouse(int x, int y);
    // A direction key (arrows, W A S D, keypad 8 4 6 2) fires once per
    // press while the round runs; 0 for a direction key, 1 for any other.
    int KeyDown(int key);
    // Clears the key's latch; 0 for a direction key, 1 for any other.
    static int KeyUp(int key);
    // A missile 9 px ahead towards `direction` (1, 3, 5, 7), when the
    // cursor is over the play area.
    void Fire(int direction);

    // The launcher file's part of asset entry 6, last of the game's: the
    // fire sound, the launcher strip, then the missile file's. 0, or 68
    // when a sound failed.
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    // Effects volume 0..1 of the fire sound, then the missile sound.
    static void SetSoundVolume(float volume);

    int nBoardY = 0;
    int nBoardX = 0;
    int nRowPitch = 0;
    int nColPitch = 0;
    int nMinX = 10;
    int nMaxX = 640;
    int nMinY;
    int nMaxY;
    int nMissilesFired = 0;

private:
    // The layout coordinate snapped across a road into the next channel.
    // Jumps are made only while the mouse's client coordinate lies before
    // max less forwardEdge (forward) or backEdge (back). 1 when it moved.
    static int Snap(CFixed& coordinate, int origin, int pitch, int mouse, int max, int forwardEdge, int backEdge);
};
