#include "common/CStandInScene.h"

#include "common/CActorSprite.h"
#include "common/CFileMM.h"
#include "common/COptions.h"
#include "common/CScreen.h"
#include "common/CSprite.h"
#include "win32/MFontManager.h"

namespace {
constexpr const char* kHint = "Press Escape to quit";
constexpr uint32_t kHintColour = 0xFFF4D27A;
constexpr int kHintY = 550;
constexpr int kLayoutWidth = 800;
constexpr int kBackgroundDepth = 32767;

// The chunks of entry 0 after the background, in their order, and where
// the finished title has each picture (layout pixels; a larger z is
// farther). The crossing's strip only moves while the title assembles and
// the prompt is never shown, so both are read past.
struct Piece {
    bool shown;
    int x, y, z;
};
constexpr Piece kPieces[] = {
    {true, 332, 240, 250},  // the crossing plate, behind the letters
    {true, 369, 87, 200},   // the down word's letters, top to bottom
    {true, 333, 179, 200},
    {false, 0, 0, 0},  // the crossing's strip
    {true, 365, 363, 200},
    {true, 333, 455, 200},
    {true, 83, 270, 200},   // the across word: its start,
    {true, 444, 270, 200},  // its middle,
    {true, 691, 254, 200},  // its end with the finish flag
    {true, 54, 406, 100},   // the subtitle
    {false, 0, 0, 0},  // the prompt
};

void SkipChunk(CFileMM* container)
{
    ChunkHeader header;
    container->Descend(&header);
    container->Ascend();
}

CFixVector At(int x, int y, int z) { return CFixVector(CFixed(x), CFixed(y), CFixed(z)); }
}  // namespace

CStandInScene::CStandInScene(CScreen* screen, CFixed originX, CFixed originY)
    : CScene(screen, originX, originY, 0, 0, 1, 1)
{
    nKind = SCENE_INTRO;
    bPausable = 0;
}

CStandInScene::~CStandInScene() { CStandInScene::Unload(); }

int CStandInScene::Load()
{
    Unload();
    CFileMM* assets = pScreen->pAssetMMFile;
    assets->SeekEntry(0);
    pBackground = LoadSprite(assets, 0);
    new CActorSprite(this, At(0, 0, kBackgroundDepth), pBackground, 0);
    int next = 0;
    for (const Piece& piece : kPieces) {
        if (!piece.shown) {
            SkipChunk(assets);
            continue;
        }
        CSprite* picture = LoadSprite(assets, 1);
        rgpPicture[next++] = picture;
        new CActorSprite(this, At(piece.x, piece.y, piece.z), picture, 0);
    }
    // Without a soundfont there is no piece and the scene stays silent.
    pScreen->LoadMusic(assets);
    return 0;
}

int CStandInScene::Start()
{
    bRunning = 1;
    const COptions* options = GetOptions();
    pScreen->SetMusicVolume(float(options->nMusic) * 0.01f);
    pScreen->PlayMusic(1);
    return 0;
}

int CStandInScene::Unload()
{
    pScreen->StopMusic();
    DeleteAllActors();
    delete pBackground;
    pBackground = nullptr;
    for (CSprite*& picture : rgpPicture) {
        delete picture;
        picture = nullptr;
    }
    return 0;
}

int CStandInScene::OnKeyDown(int key)
{
    if (key != host::VK_ESCAPE)
        return CScene::OnKeyDown(key);
    pScreen->EndScene(nullptr, 99, 1);
    return 1;
}

void CStandInScene::Draw()
{
    CScene::Draw();
    DrawHint();
}

void CStandInScene::DrawHint()
{
    MFontManager* fonts = MFontManager::GetInstance();
    MFont* font = fonts->nFontCount > 0 ? fonts->rgpFont[0] : nullptr;
    MTextSize size{0, 0};
    if (!font || font->GetTextExtent(kHint, &size) != MRES_OK)
        return;
    const float x = float((kLayoutWidth - size.cx) / 2) - float(nOriginX.ToInt());
    const float y = float(kHintY) - float(nOriginY.ToInt());
    font->DrawText(x, y, 0.0f, kHintColour, kHint, 0);
}
