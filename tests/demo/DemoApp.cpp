#include "demo/DemoApp.h"

#include "common/CAssetFile.h"
#include "common/CFileMM.h"
#include "common/CSprite.h"
#include "support/ContainerBuilder.h"
#include "win32/AppTimer.h"
#include "win32/MDevice.h"
#include "win32/MMusicManager.h"
#include "win32/MRegistry.h"
#include "win32/MSoundManager.h"

namespace demo {

std::function<void(int frame)> g_onFrame;

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

namespace {
constexpr int kClientWidth = 794;
constexpr int kClientHeight = 575;
constexpr uint32_t kWindowedStyle = MWS_CAPTION | MWS_BORDER | MWS_MINIMIZEBOX | MWS_SYSMENU | MWS_VISIBLE;
constexpr int kPictureSize = 32;
constexpr int kClearCorner = 8;

// A tiny standard MIDI file: one note.
std::string MidiNote()
{
    const std::string track("\x00\x90\x3C\x64\x60\x80\x3C\x40\x00\xFF\x2F\x00", 12);
    return std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) + "MTrk" + std::string("\0\0\0\x0C", 4) + track;
}

std::vector<uint32_t> PicturePixels()
{
    std::vector<uint32_t> pixels(kPictureSize * kPictureSize, 0x3080E0FF);
    for (int y = 0; y < kClearCorner; ++y)
        for (int x = 0; x < kClearCorner; ++x)
            pixels[y * kPictureSize + x] = 0;
    return pixels;
}
}  // namespace

std::string AssetContainer(bool damaged)
{
    const std::string picture = vqtest::Targa(kPictureSize, kPictureSize, 0, 0, PicturePixels());
    return vqtest::ContainerBuilder()
        .Entry()
        .Add(damaged ? vqtest::Chunk(CODE_FILE, picture) : vqtest::ImageChunk(picture))
        .Add(vqtest::Chunk(CODE_MIDI, MidiNote()))
        .Bytes();
}

std::string DataContainer() { return vqtest::ContainerBuilder().Entry().Add(vqtest::Chunk(CODE_FILE, "x")).Bytes(); }

int DemoScreen::Open()
{
    pAssetMMFile = new CFileMM;
    if (const int r = OpenAssetFile(pAssetMMFile, "vellquorrassets.mm", hWnd, "."))
        return r;
    pDataMMFile = new CFileMM;
    if (const int r = OpenAssetFile(pDataMMFile, "vellquorrdata00.mm", hWnd, "."))
        return r;
    InitCursor();
    pScene = new DemoScene(this, GetOriginX(), GetOriginY());
    pScene->Load();
    return 0;
}

int DemoScreen::Start() { return pScene->Start(); }

void DemoScreen::Tick()
{
    if (g_onFrame)
        g_onFrame(nFrames);
    ++nFrames;
    if (!bSceneChangePending || !pEndScene) {
        CScreen::Tick();
        return;
    }
    if (nEndCode == 99) {
        if (pTopScene != pBottomScene)
            delete pTopScene;
        else
            Shutdown();
        return;
    }
    bSceneChangePending = 0;
    pEndScene = nullptr;
}

DemoScene::DemoScene(CScreen* screen, CFixed originX, CFixed originY)
    : CScene(screen, originX, originY, 0, 0, 1, 1)
{
    nKind = SCENE_INTRO;
}

DemoScene::~DemoScene() { DemoScene::Unload(); }

int DemoScene::Load()
{
    Unload();
    CFileMM* assets = pScreen->pAssetMMFile;
    assets->SeekEntry(0);
    pPicture = LoadSprite(assets, 1);
    new DemoButton(this, pPicture);
    pScreen->LoadMusic(assets);
    return 0;
}

int DemoScene::Start()
{
    bRunning = 1;
    return pScreen->PlayMusic(1);
}

int DemoScene::Unload()
{
    DeleteAllActors();
    delete pPicture;
    pPicture = nullptr;
    return 0;
}

void DemoScene::Update()
{
    CScene::Update();
    nTimeSeen = nTimeSeen + nElapsed;
}

void DemoScene::OnLButtonDown(int, int) { Log().push_back("scene:ldown"); }
void DemoScene::OnLButtonUp(int, int) { Log().push_back("scene:lup"); }

int DemoScene::OnKeyDown(int key)
{
    Log().push_back("key:" + std::to_string(key));
    return CScene::OnKeyDown(key);
}

DemoButton::DemoButton(CScene* scene, CSprite* picture)
    : CActorSprite(scene, CFixVector(CFixed(100), CFixed(100), CFixed(100)), picture, 0)
{
}

int DemoButton::WantsMouse(SceneEventRecord*) { return 1; }

int DemoButton::OnMouse(SceneEventRecord* event)
{
    Log().push_back("button:" + std::to_string(event->nType));
    return 1;
}

DemoApp::DemoApp()
{
    LoadString(1, szProductName, sizeof szProductName);
    wLargeIconId = 101;
    wSmallIconId = 107;
}

DemoApp::~DemoApp() { Shutdown(); }

int DemoApp::Init()
{
    LoadAccelerators(108);
    OpenRegistryKey();
    GetOptions()->Load();
    auto* screen = new DemoScreen;
    pScreen = screen;
    screen->Create(hInstance, GetProductName(), kClientWidth, kClientHeight, kWindowedStyle);
    screen->Show();
    MDevice* device = MDevice::CreateInstance(screen->hWnd);
    if (device->CreateDevice(0, kClientWidth, kClientHeight) != MRES_OK) {
        screen->Shutdown();
        return 0;
    }
    MSoundManager* sound = MSoundManager::GetInstance();
    if (sound->Init(screen->hWnd, 2, 2, 22050, 16) < 0) {
        screen->Shutdown();
        return 0;
    }
    MMusicManager::GetInstance()->Init(screen->hWnd, sound->GetDirectSound(), 64, 8);
    if (screen->Open() != 0) {
        screen->Shutdown();
        return 0;
    }
    screen->Start();
    return MApplication::Init();
}

void DemoApp::Shutdown()
{
    delete MRegistry::GetInstance(host::HKEY_LOCAL_MACHINE);
    MMusicManager::DestroyInstance();
    MSoundManager::DestroyInstance();
    delete MDevice::GetInstance();
}

const char* DemoApp::GetCompanyName() { return "Orlisca"; }

COptions* DemoApp::GetOptions()
{
    if (!g_pOptions)
        g_pOptions = new COptions;
    return static_cast<COptions*>(g_pOptions);
}

}  // namespace demo
