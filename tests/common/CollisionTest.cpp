/*
 * Checks how actors collide, both by calling Collides directly on two actors and by running whole
 * frames of a headless engine. In the frame tests the actors append what happens to them to one
 * log owned by the fixture, and the order of its entries shows who was asked, whose shape test ran
 * and who was told of the hit. Pixel tests use 4 x 4 masks, so that the overlapping texels can be
 * worked out by hand. The fixture keeps the sprites until the screen has released its contents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/CActorSprite.h"
#include "common/CCollisionMgr.h"
#include "common/CScene.h"
#include "common/CSprite.h"
#include "support/engine/EngineHarness.h"

namespace {

using vqtest::TestActor;

using vqtest::At;
// Raw 16 is 16 / 256, the length of one test frame.
const CFixed kSixteenth = CFixed::FromRaw(16);
// Both have the same colour bytes and differ only in the lowest one, the alpha, so colour cannot
// influence a mask.
constexpr uint32_t kOpaque = 0xFFFFFFFFu, kClear = 0xFFFFFF00u;

// A 4 x 4 mask with the listed texels opaque.
std::vector<uint32_t> Mask(std::initializer_list<std::pair<int, int>> opaque)
{
    // Texels are stored row by row, so (3, 3) is index 3 * 4 + 3 = 15.
    std::vector<uint32_t> pixels(16, kClear);
    for (auto [x, y] : opaque)
        pixels[size_t(y * 4 + x)] = kOpaque;
    return pixels;
}

// A box actor that logs which actor's shape test ran.
class LoggingActor : public TestActor {
public:
    using TestActor::TestActor;
    // Logs before handing over to the base, so the entry appears even when the shapes turn out not
    // to touch. Without a log the actor behaves like its base.
    int Collides(CActor* other) override
    {
        if (pLog)
            pLog->push_back("collides:" + name);
        return TestActor::Collides(other);
    }
};

// An active pixel-shaped sprite actor.
class PixelActor : public CActorSprite {
public:
    PixelActor(CScene* scene, CFixVector at, CSprite* frame, int shape = SHAPE_PIXELS)
        : CActorSprite(scene, at, frame, 0)
    {
        // Being active, two such actors form a pair that the frame step tests.
        nCollisionClass = COLLIDE_ACTIVE;
        nCollisionShape = shape;
    }
};

// Members are built in the order written: the engine before the screen taken from it, and the
// screen before the scene. The log is declared ahead of the engine and therefore outlives it,
// which matters because actors hold a pointer to it.
class CollisionTest : public testing::Test {
protected:
    std::vector<std::string> log;
    std::vector<CSprite*> sprites;
    vqtest::HeadlessEngine engine;
    vqtest::TestScreen& screen = engine.Screen();
    vqtest::TestScene* scene = new vqtest::TestScene(&screen);

    CollisionTest() { screen.pScene = scene; }
    ~CollisionTest() override
    {
        // The release comes first because actors refer to the frames that the loop then deletes.
        // The engine is still alive during both steps.
        screen.ReleaseAll();
        for (CSprite* s : sprites)
            delete s;
    }

    // Tests that build several cases delete their boxes after each one; other boxes stay with the
    // scene. Position and size default to one shared spot, so boxes overlap unless a test places
    // them apart.
    LoggingActor* Box(const char* name, int collisionClass, int z, int x = 0, int y = 0, int size = 10)
    {
        auto* actor = new LoggingActor(scene, name, At(x, y, z), size, size, collisionClass);
        actor->pLog = &log;
        return actor;
    }
    // The fixture owns the frame, so a test may give it to several actors and must not delete it.
    CSprite* Frame(const std::vector<uint32_t>& pixels)
    {
        sprites.push_back(vqtest::MakeSprite(4, 4, pixels));
        return sprites.back();
    }
    std::vector<std::string> RunOneFrame()
    {
        // Clearing first limits the log to this frame; Logged then searches the same entries.
        log.clear();
        screen.RunFrame(kSixteenth);
        return log;
    }
    bool Logged(const std::string& entry) const
    {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
};

std::vector<std::string> Without(std::vector<std::string> entries, const char* prefix)
{
    // A match at position 0 is required, so only entries that begin with the prefix go.
    std::erase_if(entries, [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    return entries;
}

// A pair is tested when at least one side is active and neither is COLLIDE_NONE; two passive
// actors are skipped.
TEST_F(CollisionTest, ClassesDecideWhichPairsAreTested)
{
    const int N = COLLIDE_NONE, A = COLLIDE_ACTIVE, P = COLLIDE_PASSIVE;
    struct Case {
        int front, back;
        bool tested;
    };
    const Case cases[] = {{A, A, true},  {A, P, true},  {A, N, false}, {P, A, true},  {P, P, false},
                          {P, N, false}, {N, A, false}, {N, P, false}, {N, N, false}};
    for (const Case& c : cases) {
        LoggingActor* front = Box("front", c.front, 100);
        LoggingActor* back = Box("back", c.back, 200);
        // Only the front actor wants the hit, so in the passive-active row it is the passive one
        // that asks.
        front->bWants = 1;
        RunOneFrame();
        EXPECT_EQ(c.tested, Logged("hit:front>back")) << c.front << " x " << c.back;
        // Both actors go before the next row, or they would pair up with its actors.
        delete front;
        delete back;
    }
}

// The first of the pair is asked first, and its yes means the second is not asked. The one that
// agreed runs the shape test, but the first of the pair still gets its hit first, as the second
// row shows.
TEST_F(CollisionTest, WhoIsAskedAndWhoAnswersFirst)
{
    struct Case {
        int frontWants, backWants;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {1, 1, {"want:front>back", "collides:front", "hit:front>back", "hit:back>front"}},
        {0, 1, {"want:back>front", "collides:back", "hit:front>back", "hit:back>front"}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        LoggingActor* front = Box("front", COLLIDE_ACTIVE, 100);
        LoggingActor* back = Box("back", COLLIDE_ACTIVE, 200);
        front->bWants = c.frontWants;
        back->bWants = c.backWants;
        EXPECT_EQ(c.log, Without(RunOneFrame(), "draw:"));
        delete front;
        delete back;
    }
    // Walking from the tail makes the back actor the first of the pair.
    scene->pCollisionMgr->nCollisionOrder = 0;
    LoggingActor* front = Box("front", COLLIDE_ACTIVE, 100);
    Box("back", COLLIDE_ACTIVE, 200)->bWants = 1;
    front->bWants = 1;
    EXPECT_EQ((std::vector<std::string>{"want:back>front", "collides:back", "hit:back>front", "hit:front>back"}),
              Without(RunOneFrame(), "draw:"));
}

TEST_F(CollisionTest, ResponsesThatKillOrCreateActors)
{
    LoggingActor* a = Box("a", COLLIDE_ACTIVE, 100);
    LoggingActor* b = Box("b", COLLIDE_ACTIVE, 200);
    Box("c", COLLIDE_ACTIVE, 300);
    a->bWants = b->bWants = 1;
    // a kills b and itself on their hit; a finishes its pass, b takes part
    // in no further pair; new actors are not drawn yet, so not tested.
    a->onHit = [&](TestActor& self, CActor* other) {
        // The guard matters because a goes on to hit c in the same pass; without it that hit would
        // kill again and create a second new actor.
        if (other == b) {
            other->Kill();
            self.Kill();
            Box("new", COLLIDE_ACTIVE, 150)->bWants = 1;
        }
    };
    const std::vector<std::string> hits = Without(Without(RunOneFrame(), "draw:"), "collides:");
    // b wanted hits too, so a missing "want:b>c" proves that it was dropped after its death.
    // Likewise no entry names "new", although it wants hits and overlaps the rest.
    EXPECT_EQ((std::vector<std::string>{"want:a>b", "hit:a>b", "hit:b>a", "want:a>c", "hit:a>c", "hit:c>a"}),
              hits);
}

// All three share one spot and want hits, but one is hidden and one sits at z 0, so a alone is
// drawn and has no partner.
TEST_F(CollisionTest, FewerThanTwoDrawnActorsTestNothing)
{
    LoggingActor* a = Box("a", COLLIDE_ACTIVE, 100);
    LoggingActor* hidden = Box("hidden", COLLIDE_ACTIVE, 200);
    LoggingActor* behind = Box("behind", COLLIDE_ACTIVE, 0);
    a->bWants = hidden->bWants = behind->bWants = 1;
    hidden->Hide();
    EXPECT_EQ(std::vector<std::string>{"draw:a"}, RunOneFrame());
}

TEST_F(CollisionTest, BoxesAndCircles)
{
    struct Case {
        const char* what;
        int shapeA, xA, yA, shapeB, xB, yB;
        bool hit;
    };
    // 10 x 10 actors; a circle's radius is 20 / 4 - 0.25 = 4.75.
    const Case cases[] = {
        {"boxes sharing an edge", SHAPE_BOX, 0, 0, SHAPE_BOX, 10, 0, false},
        {"boxes overlapping by a pixel", SHAPE_BOX, 0, 0, SHAPE_BOX, 9, 9, true},
        {"circles 9.8 apart", SHAPE_CIRCLE, 0, 0, SHAPE_CIRCLE, 9, 4, false},
        {"circles 9 apart", SHAPE_CIRCLE, 0, 0, SHAPE_CIRCLE, 9, 0, true},
        {"circle edge midpoint in a box", SHAPE_CIRCLE, 0, 0, SHAPE_BOX, 9, 4, true},
        {"box corner near a circle", SHAPE_BOX, 8, 8, SHAPE_CIRCLE, 0, 0, true},
        {"box corner far from a circle", SHAPE_BOX, 9, 9, SHAPE_CIRCLE, 0, 0, false},
    };
    for (const Case& c : cases) {
        LoggingActor* a = Box("a", COLLIDE_ACTIVE, 100, c.xA, c.yA);
        LoggingActor* b = Box("b", COLLIDE_ACTIVE, 200, c.xB, c.yB);
        a->nCollisionShape = c.shapeA;
        b->nCollisionShape = c.shapeB;
        EXPECT_EQ(c.hit, bool(a->Collides(b))) << c.what;
        delete a;
        delete b;
    }
}

TEST_F(CollisionTest, PixelMasksMeetOnlyWhereBothAreOpaque)
{
    CSprite* corner = Frame(Mask({{0, 0}}));
    CSprite* farCorner = Frame(Mask({{3, 3}}));
    CSprite* full = Frame(std::vector<uint32_t>(16, kOpaque));
    CSprite* diagonal = Frame(Mask({{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    struct Case {
        const char* what;
        CSprite* a;
        int xA, yA;
        CSprite* b;
        int xB, yB;
        bool hit;
    };
    // In the first row the boxes share texels 2 and 3 on both axes, where the corner mask is
    // clear. A diagonal shifted by one column never meets itself, while a shift of (2, 2) puts (2,
    // 2) of one on (0, 0) of the other.
    const Case cases[] = {
        {"boxes overlap where one is transparent", corner, 0, 0, full, 2, 2, false},
        {"one opaque texel in common", farCorner, 0, 0, full, 3, 3, true},
        {"boxes apart", farCorner, 0, 0, full, 4, 4, false},
        {"one texture, offset diagonals", diagonal, 0, 0, diagonal, 1, 0, false},
        {"one texture, diagonals on one line", diagonal, 0, 0, diagonal, 2, 2, true},
    };
    for (const Case& c : cases) {
        auto* a = new PixelActor(scene, At(c.xA, c.yA), c.a);
        auto* b = new PixelActor(scene, At(c.xB, c.yB), c.b);
        EXPECT_EQ(c.hit, bool(a->Collides(b))) << c.what;
        // Either actor may run the test in a frame, so the answer must not depend on which one
        // does.
        EXPECT_EQ(c.hit, bool(b->Collides(a))) << c.what << ", the other way";
        delete a;
        delete b;
    }
}

TEST_F(CollisionTest, MirroredActorsCollideByTheirStoredMask)
{
    CSprite* corner = Frame(Mask({{0, 0}}));
    auto* mirrored = new PixelActor(scene, At(4, 0), corner);
    mirrored->nMirror = MIRROR_X;
    mirrored->Refresh();
    // The mirrored frame extends to the left of its position, 4 - 4 = 0. The rectangles below rest
    // on that, hence the assertion.
    ASSERT_EQ(0, mirrored->rcBounds.left);
    // Drawn, its opaque texel is at client (3, 0); for collisions it is at (0, 0).
    EXPECT_TRUE(mirrored->PixelsHitRect({0, 0, 1, 1}));
    EXPECT_FALSE(mirrored->PixelsHitRect({3, 0, 4, 1}));
}

TEST_F(CollisionTest, BoxesCirclesAndFramesAgainstPixels)
{
    CSprite* corner = Frame(Mask({{0, 0}}));
    auto* pixels = new PixelActor(scene, At(0, 0), corner);
    // The 2 x 2 box covers 2 and 3 on both axes and misses the single opaque texel at (0, 0);
    // moved to (-1, -1) it covers it.
    LoggingActor* box = Box("box", COLLIDE_ACTIVE, 200, 2, 2, 2);
    EXPECT_FALSE(pixels->Collides(box));
    EXPECT_FALSE(box->Collides(pixels));
    box->MoveTo(CFixed(-1), CFixed(-1), CFixed(200));
    EXPECT_TRUE(pixels->Collides(box));
    EXPECT_TRUE(box->Collides(pixels));

    // Pixels and a circle: an opaque texel within the circle's radius.
    box->nCollisionShape = SHAPE_CIRCLE;
    EXPECT_TRUE(pixels->Collides(box));
    EXPECT_TRUE(box->Collides(pixels));

    // No frame, or a surface frame, never collides by pixels.
    CSprite* surface = vqtest::MakeSprite(4, 4, {}, 0, 0, 0);
    sprites.push_back(surface);
    auto* flat = new PixelActor(scene, At(0, 0), surface);
    auto* frameless = new PixelActor(scene, At(0, 0), nullptr);
    // Without a frame there is no size to take bounds from. Setting them by hand makes the boxes
    // overlap, so the miss must come from the missing mask.
    frameless->rcBounds = {0, 0, 4, 4};
    EXPECT_FALSE(pixels->Collides(flat));
    EXPECT_FALSE(flat->Collides(pixels));
    EXPECT_FALSE(frameless->Collides(pixels));
    EXPECT_FALSE(pixels->Collides(nullptr));
}

TEST_F(CollisionTest, APixelPairCollidesInTheFrameStep)
{
    CSprite* corner = Frame(Mask({{3, 3}}));
    CSprite* full = Frame(std::vector<uint32_t>(16, kOpaque));
    struct Wanting : PixelActor {
        using PixelActor::PixelActor;
        int CanCollide(CActor*) override { return 1; }
        void OnHit(CActor*) override { ++nHits; }
        int nHits = 0;
    };
    // The opaque texel (3, 3) of a lands at (13, 13), exactly the top left texel of b.
    auto* a = new Wanting(scene, At(10, 10), corner);
    auto* b = new Wanting(scene, At(13, 13, 200), full);
    screen.RunFrame(kSixteenth);
    EXPECT_EQ(1, a->nHits);
    EXPECT_EQ(1, b->nHits);
    b->MoveTo(CFixed(14), CFixed(14), CFixed(200));
    screen.RunFrame(kSixteenth);
    // One step further the boxes no longer overlap, so the count stays at 1 from the first frame.
    EXPECT_EQ(1, a->nHits);
}

}  // namespace
