/*
 * Builds containers in memory, writes them to a temporary file and checks what the sprite and
 * strip loaders make of them, including the file and line carried by the exceptions they raise. It
 * also replaces the global nothrow operator new, so that a test can make chosen allocations fail
 * while a FailAllocations object lives. The remaining tests cover the frame table, the per-pixel
 * transparency test under several texture formats, and the rectangles and drawn pixels of mirrored
 * sprite actors.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "common/CActorSprite.h"
#include "common/CException.h"
#include "common/CFileMM.h"
#include "common/CSprite.h"
#include "common/CSpriteA.h"
#include "host/host_test.h"
#include "host/render.h"
#include "support/ContainerBuilder.h"
#include "support/TestEnv.h"
#include "support/engine/EngineHarness.h"
#include "win32/MFileSpec.h"
#include "win32/MImage.h"
#include "win32/MTexture.h"

// Allocation failures on demand: the loaders allocate with std::nothrow, so
// a failing nothrow allocation of a chosen size stands for exhausted memory.
namespace {
// Matches on the exact byte count, so a rule also hits an unrelated nothrow allocation of the same
// size.
struct FailRule {
    std::size_t size;
    int skip;  // matching allocations let through first
};
// Points at the rules of the live FailAllocations object; null means that no failure is forced.
std::vector<FailRule>* g_failRules = nullptr;

// Only the first rule of a matching size is consulted. With skip 1 the first such allocation
// passes and lowers skip to 0, the second fails and removes the rule. Further rules of that size
// take effect only after that, so they act in sequence.
bool ShouldFail(std::size_t size)
{
    if (!g_failRules)
        return false;
    for (auto it = g_failRules->begin(); it != g_failRules->end(); ++it) {
        if (it->size != size)
            continue;
        if (it->skip-- > 0)
            return false;
        g_failRules->erase(it);
        return true;
    }
    return false;
}

// Arms the rules for the lifetime of the object.
class FailAllocations {
public:
    // The global points at the member, not at the argument, which is gone after construction. Use
    // one object at a time: the destructor clears the pointer and does not restore an earlier one.
    explicit FailAllocations(std::vector<FailRule> rules) : active(std::move(rules)) { g_failRules = &active; }
    ~FailAllocations() { g_failRules = nullptr; }
    // A rule is erased when it fires, so an empty list proves that each planned failure really
    // happened.
    bool AllUsed() const { return active.empty(); }

private:
    std::vector<FailRule> active;
};
}  // namespace

// Replaces the library's version for the whole program. Memory comes from the ordinary operator
// new, so the ordinary delete can free it. The catch is needed because an exception leaving a
// noexcept function would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (ShouldFail(size))
        return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

// Array form of the same hook; tables of frame pointers are failed through it, single objects
// through the one above.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    if (ShouldFail(size))
        return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

using vqtest::ContainerBuilder;
using vqtest::ImageChunk;
using vqtest::StripChunk;
using vqtest::Targa;

struct Raise {
    std::string file;
    int line = 0;
};

// Catches only the given type and what derives from it; other exceptions pass on and fail the
// test. The file name is copied into a string, so the result does not depend on the exception
// object.
template <class Exception>
Raise RaisedBy(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Exception& e) {
        return {e.pszFile, e.nLine};
    }
    return {};
}

// A container of one entry opened for reading.
class Container {
public:
    // Leaves the file at the start of entry 0, so loads read the chunks in the order they were
    // added. A test that wants to read them again must call SeekEntry(0) itself.
    explicit Container(ContainerBuilder& builder)
    {
        vqtest::WriteTempFile("sprites.mm", builder.Bytes());
        MFileSpec spec;
        std::strcpy(spec.szDir, vqtest::TempRoot().c_str());
        spec.SetName("sprites.mm");
        file.Open(spec, BFILE_READ_EXISTING);
        file.SeekEntry(0);
    }
    CFileMM file;
};

// A 128 x 128 frame: big enough that its strip may claim 65537 slots.
std::string BigFrame() { return Targa(128, 128, 0, 0); }

class SpriteTest : public testing::Test {
protected:
    vqtest::HeadlessEngine engine;
};

// The four loads share one file position and each uses up one chunk, so their order must follow
// the builder's. The loader's second argument chooses a texture (1) or a surface (0); the surface
// drops the anchor (7, 9) stored in its image.
TEST_F(SpriteTest, FramesStripsAndSurfacesLoadFromTheContainer)
{
    ContainerBuilder builder;
    builder.Entry()
        .Add(ImageChunk(Targa(3, 2, -16, -16)))
        .Add(ImageChunk(Targa(5, 4, 7, 9)))
        .Add(StripChunk({Targa(2, 2, 0, 0), Targa(3, 3, 1, 1), Targa(4, 4, -2, -2)}))
        .Add(ImageChunk(Targa(1, 1, 0, 0)));
    Container c(builder);
    CSprite* texture = LoadSprite(&c.file, 1);
    EXPECT_EQ(3, texture->nWidth);
    EXPECT_EQ(2, texture->nHeight);
    EXPECT_EQ(-16, texture->nOffsetX);
    EXPECT_EQ(-16, texture->nOffsetY);
    ASSERT_NE(nullptr, texture->pTexture);

    CSprite* surface = LoadSprite(&c.file, 0);
    EXPECT_FALSE(surface->bUseTexture);
    EXPECT_NE(nullptr, surface->pSurface);
    EXPECT_EQ(nullptr, surface->pTexture);
    EXPECT_EQ(5, surface->nWidth);
    EXPECT_EQ(0, surface->nOffsetX) << "surfaces have no anchor";

    CSpriteArray* strip = LoadSpriteArray(&c.file, 1);
    ASSERT_NE(nullptr, strip);
    EXPECT_EQ(3, strip->nCount);
    EXPECT_EQ(3, strip->nCapacity);
    EXPECT_EQ(4, strip->GetFrame(2)->nWidth);
    EXPECT_EQ(-2, strip->GetFrame(2)->nOffsetY);
    EXPECT_EQ(nullptr, strip->GetFrame(3));
    EXPECT_EQ(nullptr, strip->GetFrame(-1));

    CSprite* after = LoadSprite(&c.file, 1);
    EXPECT_EQ(1, after->nWidth) << "the strip's chunk was left";
    for (CSprite* s : {texture, surface, after})
        delete s;
    delete strip;
}

// The first chunk is neither an image nor a strip, so both loaders must refuse it; the seek
// between them puts the same chunk in front of the second. Deleting the result keeps a load that
// unexpectedly succeeds from leaking.
TEST_F(SpriteTest, WrongChunksRaiseAtTheLoaders)
{
    ContainerBuilder builder;
    builder.Entry().Add(vqtest::Chunk(CODE_WAVE, "RIFF")).Add(ImageChunk(Targa(1, 1, 0, 0)));
    Container c(builder);
    Raise r = RaisedBy<CFileException>([&] { delete LoadSprite(&c.file, 1); });
    EXPECT_EQ("Code/common/CSprite", r.file);
    EXPECT_EQ(72, r.line);
    c.file.SeekEntry(0);
    r = RaisedBy<CFileException>([&] { delete LoadSpriteArray(&c.file, 1); });
    EXPECT_EQ("Code/common/CSpriteA", r.file);
    EXPECT_EQ(100, r.line);
}

TEST_F(SpriteTest, StripFrameCounts)
{
    const std::string one = ImageChunk(BigFrame());
    struct Case {
        const char* what;
        std::string chunk;
        int count, capacity;  // -1: the load raises at CSpriteA 100
    };
    // The frame count uses the low 16 bits, the table size the whole number: 65537 is 0x10001,
    // which gives one frame in 65537 slots. Zero frames is a valid, empty strip. Negative counts
    // and counts too large for the chunk raise, as does a chunk with only two bytes.
    const Case cases[] = {
        {"no frames", vqtest::StripChunkWithCount(0, ""), 0, 0},
        {"three frames", StripChunk({Targa(1, 1, 0, 0), Targa(1, 1, 0, 0), Targa(1, 1, 0, 0)}), 3, 3},
        {"65537 is one frame as 16 bits", vqtest::StripChunkWithCount(65537, one), 1, 65537},
        {"negative count", vqtest::StripChunkWithCount(-1, one), -1, 0},
        {"count larger than the chunk", vqtest::StripChunkWithCount(0x7FFFFFFF, one), -1, 0},
        {"count past the chunk", vqtest::StripChunkWithCount(200000, one), -1, 0},
        {"count cut short by the end of the file", vqtest::Chunk(CODE_ANIM, std::string("\x02\x00", 2)), -1, 0},
    };
    for (const Case& c : cases) {
        ContainerBuilder builder;
        builder.Entry().Add(c.chunk);
        // The image behind the strip shows where a good load leaves the file. Raising cases go
        // without it, since the last one depends on the file ending inside the count.
        if (c.count >= 0)
            builder.Add(ImageChunk(Targa(6, 1, 0, 0)));
        Container container(builder);
        if (c.count < 0) {
            const Raise r = RaisedBy<CFileException>([&] { delete LoadSpriteArray(&container.file, 1); });
            EXPECT_EQ("Code/common/CSpriteA", r.file) << c.what;
            EXPECT_EQ(100, r.line) << c.what;
            continue;
        }
        CSpriteArray* strip = LoadSpriteArray(&container.file, 1);
        ASSERT_NE(nullptr, strip) << c.what;
        EXPECT_EQ(c.count, strip->nCount) << c.what;
        EXPECT_EQ(c.capacity, strip->nCapacity) << c.what;
        CSprite* next = LoadSprite(&container.file, 1);
        EXPECT_EQ(6, next->nWidth) << c.what << ": the next load reads the next chunk";
        delete next;
        delete strip;
    }
}

TEST_F(SpriteTest, TableGrowsByFoursAndSetFrameReleasesTheOldFrame)
{
    struct Case {
        int grow, capacity;
    };
    // The argument acts as an index that must fit, not as a count: the result is the next multiple
    // of four above it. From 4 slots, Grow(3) stays at 4 while Grow(4) gives 8.
    for (const Case& c : {Case{9, 12}, Case{7, 8}, Case{3, 4}, Case{4, 8}}) {
        CSpriteArray strip(4);
        EXPECT_EQ(0, strip.Grow(c.grow));
        EXPECT_EQ(c.capacity, strip.nCapacity) << "Grow(" << c.grow << ")";
    }
    // A table with no slots grows inside SetFrame; index 5 needs 8.
    CSpriteArray strip(0);
    EXPECT_EQ(0, strip.SetFrame(vqtest::MakeSprite(1, 1), 5));
    EXPECT_EQ(8, strip.nCapacity);
    // Replacing a frame frees the old one; ASan reports a leak or a double
    // free otherwise.
    EXPECT_EQ(0, strip.SetFrame(vqtest::MakeSprite(2, 2), 5));
    EXPECT_EQ(2, strip.GetFrame(5)->nWidth);
    strip.ReleaseFrame(5);
    EXPECT_EQ(nullptr, strip.GetFrame(5));
}

TEST_F(SpriteTest, AStripWhoseFramesCannotBeStoredIsLeftForTheNextLoad)
{
    // 65538 slots (two frames as 16 bits): the table cannot be had, and
    // neither can the first four slots the first frame grows it to.
    static_assert(sizeof(CSprite) != 32 && sizeof(MImage) != 32 && sizeof(MTexture) != 32);
    ContainerBuilder builder;
    builder.Entry()
        .Add(vqtest::StripChunkWithCount(65538, ImageChunk(BigFrame()) + ImageChunk(BigFrame())))
        .Add(ImageChunk(Targa(6, 1, 0, 0)));
    Container c(builder);
    CSpriteArray* strip;
    {
        // With 8-byte pointers the second rule matches 32 bytes, which is why the assertion above
        // excludes classes of that size: one of them would use up the rule first. The scope ends
        // before the next load, which has to allocate normally.
        FailAllocations fail({{65538 * sizeof(CSprite*), 0}, {4 * sizeof(CSprite*), 0}});
        strip = LoadSpriteArray(&c.file, 1);
        EXPECT_TRUE(fail.AllUsed());
    }
    // Running out of table slots yields null and no exception, and the file still moves past the
    // whole strip.
    EXPECT_EQ(nullptr, strip);
    CSprite* next = LoadSprite(&c.file, 1);
    EXPECT_EQ(6, next->nWidth);
    delete next;
}

TEST_F(SpriteTest, AllocationFailuresRaiseWithoutLeaksOrDoubleFrees)
{
    ContainerBuilder builder;
    builder.Entry().Add(StripChunk({Targa(1, 1, 0, 0), Targa(1, 1, 0, 0), Targa(1, 1, 0, 0)}));
    Container c(builder);
    Raise r;
    {
        // One frame is already stored when the second fails, so the loader has to free both that
        // frame and the strip before it raises.
        FailAllocations fail({{sizeof(CSprite), 1}});  // the second frame
        r = RaisedBy<CMemException>([&] { delete LoadSpriteArray(&c.file, 1); });
        EXPECT_TRUE(fail.AllUsed());
    }
    EXPECT_EQ("Code/common/CSpriteA", r.file);
    EXPECT_EQ(137, r.line);

    c.file.SeekEntry(0);
    {
        FailAllocations fail({{sizeof(CSpriteArray), 0}});
        r = RaisedBy<CMemException>([&] { delete LoadSpriteArray(&c.file, 1); });
    }
    EXPECT_EQ(108, r.line);

    ContainerBuilder single;
    single.Entry().Add(ImageChunk(Targa(1, 1, 0, 0)));
    Container one(single);
    {
        FailAllocations fail({{sizeof(CSprite), 0}});
        r = RaisedBy<CMemException>([&] { delete LoadSprite(&one.file, 1); });
    }
    EXPECT_EQ("Code/common/CSprite", r.file);
    EXPECT_EQ(118, r.line);
}

// Packs 0xRRGGBB with alpha in the low byte: Rgba(0xFF0000, 127) is 0xFF00007F.
uint32_t Rgba(uint32_t rgb, uint32_t alpha) { return rgb << 8 | alpha; }

// In this format a pixel counts as opaque from alpha 128 up; 127 is still transparent. Positions
// outside the frame are transparent, also when mirrored: x -1 would read column 1 - (-1) = 2 of a
// frame two wide.
TEST_F(SpriteTest, OpaquePixelsOfA32BitTexture)
{
    // Row 0: alpha 127, 128; row 1: 0, 255.
    CSprite* sprite = vqtest::MakeSprite(2, 2, {Rgba(0xFF0000, 127), Rgba(0xFF0000, 128), 0, Rgba(0, 255)});
    struct Case {
        int x, y, mirrorY, mirrorX, transparent;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 1}, {1, 1, 0, 0, 0},
        {0, 0, 0, 1, 0},  // mirrored left-right: x 0 reads the last column
        {0, 0, 1, 0, 1},  // mirrored top-bottom: y 0 reads the last row
        {1, 0, 1, 0, 0},
        {2, 0, 0, 0, 1}, {0, -1, 0, 0, 1}, {-1, 0, 0, 1, 1},  // outside the frame
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.transparent, sprite->IsTransparentAt(c.x, c.y, c.mirrorY, c.mirrorX))
            << c.x << "," << c.y << " mirror " << c.mirrorY << c.mirrorX;

    // A texture that cannot be locked answers opaque.
    int pitch = 0;
    // The test holds the lock itself, so the sprite's own attempt fails; it must be released
    // before the texture is used again.
    ASSERT_NE(nullptr, sprite->pTexture->Lock(nullptr, &pitch, 0));
    EXPECT_EQ(0, sprite->IsTransparentAt(0, 0, 0, 0));
    sprite->pTexture->UnLock(0);
    delete sprite;

    CSprite* surface = vqtest::MakeSprite(2, 2, {0, 0, 0, 0}, 0, 0, 0);
    EXPECT_EQ(0, surface->IsTransparentAt(0, 0, 0, 0)) << "surfaces are opaque everywhere";
    delete surface;

    // With the alpha format refused, the texture falls back to one without alpha, and even a pixel
    // given as 255 then counts as transparent.
    host::test::device_profile().refused_textures = {host::A8R8G8B8};
    CSprite* noAlpha = vqtest::MakeSprite(1, 1, {Rgba(0xFFFFFF, 255)});
    EXPECT_EQ(host::X8R8G8B8, noAlpha->pTexture->GetFormat());
    EXPECT_EQ(1, noAlpha->IsTransparentAt(0, 0, 0, 0));
    delete noAlpha;
}

TEST(SpriteTest16, OpaquePixelsOf16BitTextures)
{
    vqtest::HeadlessEngine engine(794, 575, host::R5G6B5);
    struct Case {
        std::vector<host::Format> refused;
        host::Format format;
        uint32_t alpha;
        int transparent;
    };
    // With four alpha bits any nibble above 0 is expected to be opaque: 17 * 15 / 255 is exactly
    // 1, while 16 falls just short and becomes 0. One alpha bit splits at 128, and a format
    // without alpha is transparent throughout.
    const Case cases[] = {
        {{}, host::A4R4G4B4, 17, 0},  // nibble 1
        {{}, host::A4R4G4B4, 16, 1},  // nibble 0
        {{host::A4R4G4B4}, host::A1R5G5B5, 128, 0},
        {{host::A4R4G4B4}, host::A1R5G5B5, 127, 1},
        {{host::A4R4G4B4, host::A1R5G5B5}, host::R5G6B5, 255, 1},
    };
    for (const Case& c : cases) {
        // Must be set before MakeSprite, because the texture's format is settled when it is
        // created.
        host::test::device_profile().refused_textures = c.refused;
        CSprite* sprite = vqtest::MakeSprite(1, 1, {Rgba(0x808080, c.alpha)});
        EXPECT_EQ(c.format, sprite->pTexture->GetFormat());
        EXPECT_EQ(c.transparent, sprite->IsTransparentAt(0, 0, 0, 0)) << c.format << " alpha " << c.alpha;
        delete sprite;
    }
}

TEST_F(SpriteTest, SpriteActorRectanglesAndCentresFollowTheMirrorFlags)
{
    vqtest::TestScreen& screen = engine.Screen();
    // A windowed scene: the actor at (100, 50) is stored at (97, 37).
    auto* scene = new vqtest::TestScene(&screen, CFixed(3), CFixed(13));
    screen.pScene = scene;
    CSprite* frame = vqtest::MakeSprite(32, 20, {}, -10, -4);
    auto* actor = new CActorSprite(scene, CFixVector(CFixed(100), CFixed(50), CFixed(100)), frame, 0);
    // Unmirrored, left is 97 - 10 = 87 and right 87 + 32 = 119. Mirrored in x, the anchor counts
    // from the other side: right is 97 + 10 = 107 and left 75. The centre adds the scene's origin
    // back: (87 + 119) / 2 + 3 = 106.
    struct Case {
        uint32_t mirror;
        ActorRect rect;       // client pixels
        int centreX, centreY;  // the frame's centre, scene-parent
    };
    // Mirroring reflects the frame's area about the position; only the
    // exact values 1, 16 and 17 mirror.
    const Case cases[] = {
        {MIRROR_NONE, {87, 33, 119, 53}, 106, 56}, {MIRROR_X, {75, 33, 107, 53}, 94, 56},
        {MIRROR_Y, {87, 21, 119, 41}, 106, 44},    {MIRROR_XY, {75, 21, 107, 41}, 94, 44},
        {3, {87, 33, 119, 53}, 106, 56},           {0x110, {87, 33, 119, 53}, 106, 56},
    };
    for (const Case& c : cases) {
        // Writing the field alone does not move the rectangle; Refresh works it out again.
        actor->nMirror = c.mirror;
        actor->Refresh();
        const ActorRect& r = actor->rcBounds;
        EXPECT_EQ(c.rect.left, r.left) << "mirror " << c.mirror;
        EXPECT_EQ(c.rect.top, r.top) << "mirror " << c.mirror;
        EXPECT_EQ(c.rect.right, r.right) << "mirror " << c.mirror;
        EXPECT_EQ(c.rect.bottom, r.bottom) << "mirror " << c.mirror;
        CFixed x, y;
        actor->GetCenter(&x, &y);
        EXPECT_EQ(CFixed(c.centreX), x) << "mirror " << c.mirror;
        EXPECT_EQ(CFixed(c.centreY), y) << "mirror " << c.mirror;
        EXPECT_EQ(CFixed(c.centreX), actor->GetCenterPoint().x) << "mirror " << c.mirror;
        // The rectangle's centre stays in client pixels.
        EXPECT_EQ(CFixed(c.centreX - 3), actor->GetCenterX()) << "mirror " << c.mirror;
        EXPECT_EQ(CFixed(c.centreY - 13), actor->GetCenterY()) << "mirror " << c.mirror;
    }

    // A frame centred on its position spans the same pixels both ways.
    CSprite* centred = vqtest::MakeSprite(32, 2, {}, -16, 0);
    auto* full = new vqtest::TestScene(&screen);
    auto* plain = new CActorSprite(full, CFixVector(CFixed(100), CFixed(0), CFixed(100)), centred, 0);
    plain->nMirror = MIRROR_X;
    plain->Refresh();
    EXPECT_EQ(84, plain->rcBounds.left);
    EXPECT_EQ(116, plain->rcBounds.right);
    delete plain;
    delete full;
    delete actor;
    delete frame;
    delete centred;
}

TEST_F(SpriteTest, SpriteActorsDrawTheirFrameMirroredOrNot)
{
    vqtest::TestScreen& screen = engine.Screen();
    auto* scene = new vqtest::TestScene(&screen);
    screen.pScene = scene;
    CSprite* pair = vqtest::MakeSprite(2, 1, {Rgba(0xFF0000, 255), Rgba(0x00FF00, 255)});
    CSprite* background = vqtest::MakeSprite(4, 4, std::vector<uint32_t>(16, Rgba(0xFFFF00, 255)), 0, 0, 0);
    new CActorSprite(scene, CFixVector(CFixed(10), CFixed(10), CFixed(100)), pair, 0);
    auto* mirrored = new CActorSprite(scene, CFixVector(CFixed(10), CFixed(20), CFixed(100)), pair, 0);
    mirrored->nMirror = MIRROR_X;
    mirrored->Refresh();
    EXPECT_EQ(8, mirrored->rcBounds.left) << "mirroring reflects the frame about the position";
    // A surface is copied over what is there, whatever its depth.
    new CActorSprite(scene, CFixVector(CFixed(30), CFixed(30), CFixed(900)), background, 0);
    // The sprite at depth 950 lies inside the 4 x 4 surface at depth 900, so pixel (31, 31) tells
    // which of them was drawn last.
    new CActorSprite(scene, CFixVector(CFixed(31), CFixed(31), CFixed(950)), pair, 0);
    screen.RunFrame(CFixed::FromRaw(16));
    const host::test::FrameView frame = host::test::back_buffer();
    EXPECT_EQ(0xFFFF0000u, frame.at(10, 10));
    EXPECT_EQ(0xFF00FF00u, frame.at(11, 10));
    // Mirrored about x 10, the pair covers columns 8 and 9 with its colours swapped, green first.
    EXPECT_EQ(0xFF00FF00u, frame.at(8, 20));
    EXPECT_EQ(0xFFFF0000u, frame.at(9, 20));
    EXPECT_EQ(0xFFFFFF00u, frame.at(31, 31)) << "the surface was copied after the farther sprite";

    // A sprite that was given no image has nothing to draw, and Draw answers 0.
    CSprite empty;
    EXPECT_EQ(0, empty.Draw({0, 0, 1, 1}, {0, 0, 1, 1}, 0.5f, 0));
    delete pair;
    delete background;
}

}  // namespace
