#pragma once
// One train of the train manager's pool of four: hidden and parked until
// it is sent down a railway line from just outside the board, then it runs
// straight on, running over every car and motorcycle it touches. Two trains
// that meet both vanish (they run on unseen until they leave). A train that
// leaves the field stops, hides and earns its award once for that trip.
#include "calvost/vehicles/AVehicle.h"

class CFileMM;
class CSpriteArray;

class ATrain : public AVehicle {
public:
    static constexpr int kDepth = 200;
    static constexpr int kStrips = 4;  // north, east, south, west
    // The field a train may run in (scene-parent pixels, bounds included).
    static constexpr int kFieldLeft = -260;
    static constexpr int kFieldRight = 900;
    static constexpr int kFieldTop = -260;
    static constexpr int kFieldBottom = 850;

    // Standing, heading `direction` at `speed` px/s, with its strip.
    ATrain(CScene* scene, const CFixVector& position, int speed, int direction);
    ~ATrain() override = default;

    // Cars, motorcycles and trains.
    int CanCollide(CActor* other) override;
    // Meeting another train hides both; cars and motorcycles respond to a
    // train themselves.
    void OnHit(CActor* other) override;
    // Hidden and stopped, with the train manager's speed.
    void Reset(int a, int b) override;
    // Stores the heading, shows its strip from frame 0 and runs along it
    // at nSpeed (north, east, south and west only).
    void SetDirection(int direction) override;
    // Outside the field: stopped, hidden, and the exit told to the manager
    // once per trip. Then the movement and the strip.
    void Update(CFixed dt) override;

    // Sent afresh from a layout point heading `direction`: shown, running,
    // and its next exit earns an award again.
    void Send(int direction, int x, int y);

    // The four strips from the container's next chunks.
    static void LoadAssets(CFileMM* assets);
    static void FreeAssets();
    // The strip of a heading: north, east, south, and west for any other.
    static CSpriteArray* GetStrip(int direction);

    int bExitTold = 0;  // this trip's exit has been told to the manager

private:
    int IsOutsideField() const;
};
