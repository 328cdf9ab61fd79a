/*
 * Brings the engine up without video or audio and takes it down again, with a screen, scenes and
 * actors that record what a frame does to them. The constructor starts the host, then makes the
 * window and then the device on that window; the destructor removes scenes, screen, device and
 * host in turn. A frame moves the manual clock first and ticks second, so the engine sees time
 * pass by exactly the given step. Logs reached through pLog and pDrawLog belong to the test.
 */
#include "support/engine/EngineHarness.h"

#include <algorithm>
#include <stdexcept>

#include "host/host.h"
#include "host/host_test.h"
#include "host/render.h"
#include "support/TestEnv.h"
#include "common/CSprite.h"
#include "win32/MDevice.h"
#include "win32/MImage.h"
#include "win32/MSurface.h"
#include "win32/MTexture.h"

namespace vqtest {
namespace {
std::string NameOf(CActor* actor)
{
    // The cast gives null both for a null actor and for one of another class, and either shows up
    // as "?" in a log.
    const auto* test = dynamic_cast<TestActor*>(actor);
    return test ? test->name : "?";
}
}  // namespace

HeadlessEngine::HeadlessEngine(int width, int height, uint32_t desktopFormat, const std::string& storePath)
{
    host::Config config = HeadlessConfig();
    config.desktop_format = desktopFormat;
    if (!storePath.empty())
        config.store_path = storePath;
    if (!host::init(config))
        throw std::runtime_error("the headless host does not start");
    host::test::render_hooks().client_w = width;
    host::test::render_hooks().client_h = height;
    // Both numbers have to match: 800 x 575 still gets a captioned window.
    const bool fullScreen = width == 800 && height == 600;
    pScreen = std::make_unique<TestScreen>();
    const uint32_t style = fullScreen ? MWS_POPUP | MWS_VISIBLE : MWS_CAPTION | MWS_SYSMENU | MWS_VISIBLE;
    if (pScreen->Create(host::module_instance(), "Engine Test", width, height, style) != MRES_OK)
        throw std::runtime_error("the test window cannot be made");
    MDevice* device = MDevice::CreateInstance(pScreen->hWnd);
    if (device->CreateDevice(fullScreen, uint16_t(width), uint16_t(height)) != MRES_OK)
        throw std::runtime_error("the headless device cannot be made");
    // The client size comes from the back buffer the device made, not from the requested numbers.
    pScreen->nClientWidth = device->GetBackBufferWidth();
    pScreen->nClientHeight = device->GetBackBufferHeight();
}

HeadlessEngine::~HeadlessEngine()
{
    pScreen->ReleaseAll();
    // The loop relies on a scene's destructor moving pTopScene on; otherwise it would delete the
    // same scene twice.
    while (pTopScene)
        delete pTopScene;
    pScreen.reset();
    delete MDevice::GetInstance();
    host::shutdown();
}

// The raw value is widened before the product, which would overflow a 32-bit int from raw 550, a
// little over two seconds. Raw 8 gives 31250000 ns.
void AdvanceClock(CFixed seconds)
{
    // 1/256 s is 3906250 ns exactly.
    host::test::advance_clock(int64_t(seconds.GetRaw()) * 3906250);
}

void TestScreen::RunFrame(CFixed dt)
{
    AdvanceClock(dt);
    Tick();
}

void TestScreen::RunFrames(int n, CFixed dt)
{
    for (int i = 0; i < n; ++i)
        RunFrame(dt);
}

TestScene::TestScene(CScreen* screen, CFixed originX, CFixed originY, int onTop, int collisionOrder)
    : CScene(screen, originX, originY, 0, onTop, 0, collisionOrder)
{
}

void TestScene::Update()
{
    // The base runs first, so the recorded nElapsed is the one it leaves, and the hook already
    // finds this frame in the list.
    CScene::Update();
    elapsed.push_back(nElapsed);
    if (onUpdate)
        onUpdate(*this);
}

void TestScene::Draw()
{
    ++nDraws;
    if (pDrawLog)
        pDrawLog->push_back(name);
    CScene::Draw();
}

TestActor::TestActor(CScene* scene, const char* actorName, CFixVector position, int width, int height,
                     int collisionClass, int collisionShape)
    : CActor(scene, position, collisionClass, collisionShape), name(actorName), nWidth(width), nHeight(height)
{
    // The base constructor cannot reach this override, so the bounds are worked out here, once
    // both sizes are set.
    UpdateRect();
}

TestActor::~TestActor()
{
    // Since deletion is logged too, the log must outlive the actor.
    if (pLog)
        pLog->push_back("delete:" + name);
}

void TestActor::UpdateRect()
{
    const int x = vPosition.x.ToInt(), y = vPosition.y.ToInt();
    rcBounds = {x, y, x + nWidth, y + nHeight};
}

void TestActor::Draw(const ActorRect&)
{
    if (pLog)
        pLog->push_back("draw:" + name);
}

void TestActor::Update(CFixed dt)
{
    updates.push_back(dt);
    CActor::Update(dt);
    if (onUpdate)
        onUpdate(*this);
}

int TestActor::CanCollide(CActor* other)
{
    // Only a yes is logged; a refused pair leaves no entry.
    if (pLog && bWants)
        pLog->push_back("want:" + name + ">" + NameOf(other));
    return bWants;
}

void TestActor::OnHit(CActor* other)
{
    if (pLog)
        pLog->push_back("hit:" + name + ">" + NameOf(other));
    if (onHit)
        onHit(*this, other);
}

CSprite* MakeSprite(int width, int height, const std::vector<uint32_t>& pixels, int originX, int originY,
                    int asTexture)
{
    auto* image = new MImage;
    image->SetWidth(width);
    image->SetHeight(height);
    image->nOriginX = originX;
    image->nOriginY = originY;
    // Starting from full white lets a short list through: a 2 x 2 image given one pixel keeps
    // three white ones. Surplus pixels are dropped.
    std::vector<uint32_t> all(size_t(width) * size_t(height), 0xFFFFFFFFu);
    std::copy(pixels.begin(), pixels.begin() + std::min(pixels.size(), all.size()), all.begin());
    image->SetPixels(all.data());
    auto* sprite = new CSprite;
    sprite->bUseTexture = asTexture;
    MCanvas* canvas;
    if (asTexture)
        canvas = sprite->pTexture = new MTexture(image);
    else
        canvas = sprite->pSurface = new MSurface(image, 0u, 0, 0);
    sprite->nWidth = canvas->GetWidth();
    sprite->nHeight = canvas->GetHeight();
    sprite->nOffsetX = canvas->GetOriginX();
    sprite->nOffsetY = canvas->GetOriginY();
    return sprite;
}

}  // namespace vqtest
