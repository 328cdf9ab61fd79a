#pragma once
// A flag, one goal of a round: it stands on the road link beside its node
// that its direction names, with a colour (a vehicle type) and a number
// within that colour. A car of its colour that drives over it lights it;
// the flag manager judges the lighting by the difficulty's rules. Frame 0
// stands still until the flag is lit, then the strip loops. At the harder
// difficulties a label beside it shows its number.
#include "calvost/board/ABoardItem.h"
#include "common/CActorAnim.h"

class BSound;
class CActorButton;
class CFileMM;
class CScreen;
class CSpriteArray;

class AFlag : public ABoardItem<CActorAnim> {
public:
    static constexpr int kDepth = 440;
    static constexpr int kLabelDepth = 350;

    // The flag at a layout position; direction 1 or 5 stands it on a
    // vertical link, any other on a horizontal one. Unlit, frame 0 still,
    // the label made at difficulty 1 and 2 for a colour other than 2.
    AFlag(CScene* scene, CFixVector position, int direction, int colour, int number, int column, int row);
    // The label belongs to the scene.
    ~AFlag() override = default;

    // Cars only.
    int CanCollide(CActor* other) override;
    // A car still in play passes the flag.
    void OnHit(CActor* other) override;
    // On the board: unlit, removed with its label; then the base.
    void Reset(int a, int b) override;
    // Stores the direction and chooses the strip again.
    void SetDirection(int direction) override;

    // A car of `vehicleType` passes: another colour, a lit flag passed
    // again, or the flag lit (its strip starts); each told to the flag
    // manager.
    void OnCarPassed(int vehicleType);
    // The strip runs at 8 frames a second: its colour is complete.
    void SetCompleteRate();
    void PlaySound();
    // The link the flag stands on: (row, column) and orientation, 0 for
    // the horizontal link east of that node, 1 for the vertical link south
    // of it. False when the direction names no side.
    bool GetLink(int* row, int* column, int* orientation) const;
    // The strip of a colour and direction; none for a colour without art.
    static CSpriteArray* StripFor(int colour, int direction);

    // The flag file's part of asset entry 6 after the manager's placement
    // sound: the flag sound and ten strips. 0, or 68 when the sound failed.
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);
    static BSound* GetSound();

    int nRow;
    int nCol;
    int nNumber;
    int bLit = 0;
    char szNumber[4] = {};
    CActorButton* pLabel = nullptr;

private:
    void ChooseStrip();
    void CreateLabel();
};
