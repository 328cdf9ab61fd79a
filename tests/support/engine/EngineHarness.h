#pragma once
// Drives the engine headless and frame by frame: the host without video or
// audio, a windowed or full-screen device whose back buffer tests read, the
// manual clock, a screen that runs the frame step, and scenes and actors
// that record what the frame step did to them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/CActor.h"
#include "common/CScene.h"
#include "common/CScreen.h"

class CSprite;

namespace vqtest {

// Moves the manual clock on by a CFixed number of seconds (exact in
// multiples of 1/256 s).
void AdvanceClock(CFixed seconds);

// A screen with no containers; active, not minimised.
class TestScreen : public CScreen {
public:
    TestScreen() { bActive = 1; }
    int Open() override { return 0; }

    // Advances the clock by dt, then one idle step (Tick).
    void RunFrame(CFixed dt);
    void RunFrames(int n, CFixed dt);
};

// The headless host, a test screen with its window and a device of width x
// height (full screen when the size is 800 x 600) on a desktop of the given
// format (22 X8R8G8B8: 32-bit textures; 23 R5G6B5: 16-bit ones). Deletes
// every scene left, the screen, the device and the host. A store path
// gives the host a settings store of its own.
class HeadlessEngine {
public:
    explicit HeadlessEngine(int width = 794, int height = 575, uint32_t desktopFormat = 22,
                            const std::string& storePath = {});
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    TestScreen& Screen() { return *pScreen; }

private:
    std::unique_ptr<TestScreen> pScreen;
};

// A scene that records its own frame times and draws, and runs an
// optional hook in its per-frame logic.
class TestScene : public CScene {
public:
    // Origin (0, 0) unless given; linked on top unless onTop is 0.
    explicit TestScene(CScreen* screen, CFixed originX = CFixed(), CFixed originY = CFixed(), int onTop = 1,
                       int collisionOrder = 1);
    void Update() override;
    void Draw() override;

    std::vector<CFixed> elapsed;  // nElapsed of each Update
    int nDraws = 0;
    std::function<void(TestScene&)> onUpdate;
    std::vector<std::string>* pDrawLog = nullptr;  // scene names, when set
    std::string name;
};

// A box actor of width x height whose top-left is its position; it
// records its updates, draws and hits by name into shared logs.
class TestActor : public CActor {
public:
    TestActor(CScene* scene, const char* name, CFixVector position, int width = 10, int height = 10,
              int collisionClass = COLLIDE_NONE, int collisionShape = SHAPE_BOX);
    ~TestActor() override;

    void UpdateRect() override;
    void Draw(const ActorRect& clip) override;
    void Update(CFixed dt) override;
    int CanCollide(CActor* other) override;
    void OnHit(CActor* other) override;

    std::string name;
    int nWidth, nHeight;
    std::vector<CFixed> updates;  // dt of each Update
    int bWants = 0;               // CanCollide answer
    std::function<void(TestActor&, CActor*)> onHit;
    std::function<void(TestActor&)> onUpdate;
    std::vector<std::string>* pLog = nullptr;    // "draw:name", "hit:name>other", "want:name>other", "delete:name"
};

// A frame built from pixels 0xRRGGBBAA (row 0 on top; missing pixels
// opaque white): a texture, or a surface when asTexture is 0. Delete it
// when done.
CSprite* MakeSprite(int width, int height, const std::vector<uint32_t>& pixels = {}, int originX = 0,
                    int originY = 0, int asTexture = 1);

// A position in layout pixels, depth 100 unless given.
inline CFixVector At(int x, int y, int z = 100) { return CFixVector(CFixed(x), CFixed(y), CFixed(z)); }

}  // namespace vqtest
