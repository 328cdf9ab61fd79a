/*
 * Builds the demo's two containers in memory and runs one scene from the first. Load reads entry 0
 * in the order AssetContainer wrote it, picture and then music, so the two must change together.
 * The screen calls the frame hook before each engine step, while the scene and its button append
 * the input that reaches them to the one list behind Log().
 */
#include "demo/DemoApp.h"

#include "common/CFileMM.h"
#include "common/CSprite.h"
#include "support/ContainerBuilder.h"

namespace demo {

std::function<void(int frame)> g_onFrame;

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

namespace {
constexpr int kPictureSize = 32;
constexpr int kClearCorner = 8;

// A tiny standard MIDI file: one note.
std::string MidiNote()
{
    // The explicit lengths keep the zero bytes; without one, this string would end at its first
    // byte. The 12 appears again as \x0C in the track's length field, so both change together.
    const std::string track("\x00\x90\x3C\x64\x60\x80\x3C\x40\x00\xFF\x2F\x00", 12);
    return std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) + "MTrk" + std::string("\0\0\0\x0C", 4) + track;
}

std::vector<uint32_t> PicturePixels()
{
    // Pixels are stored row by row: (2, 2) is index 66 and clear, (20, 20) is index 660 and keeps
    // the fill.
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
    // Damage changes only the chunk's code, so the container still opens and the error appears
    // when the sprite is loaded.
    return vqtest::ContainerBuilder()
        .Entry()
        .Add(damaged ? vqtest::Chunk(CODE_FILE, picture) : vqtest::ImageChunk(picture))
        .Add(vqtest::Chunk(CODE_MIDI, MidiNote()))
        .Bytes();
}

std::string DataContainer() { return vqtest::ContainerBuilder().Entry().Add(vqtest::Chunk(CODE_FILE, "x")).Bytes(); }

void DemoScreen::Tick()
{
    // The hook sees the number before it is raised, so the first step is 0.
    if (g_onFrame)
        g_onFrame(nFrames);
    ++nFrames;
    CEngineScreen::Tick();
}

CScene* DemoScreen::MakeFirstScene() { return new DemoScene(this, GetOriginX(), GetOriginY()); }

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
    // No pointer is kept: the button belongs to the scene's actors, which Unload deletes.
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
    // Actors go before the picture the button draws. Clearing the pointer lets Load and the
    // destructor call Unload repeatedly.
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

CScreen* DemoApp::MakeScreen() { return new DemoScreen; }

}  // namespace demo
