/*
 * Fades the screen to or from one colour by refilling a small texture with a new alpha at each
 * step and drawing it over the back buffer's rectangle. StartFadeOut and StartFadeIn set the
 * colour, step and countdown; Update then advances the fade and raises a done flag at its end. A
 * finished fade-out is still drawn while its flag stands, whereas a finished fade-in draws
 * nothing. The last random colour is static, so it outlives the instance and a fade-in can match a
 * fade-out run by an earlier one.
 */
#include "common/CActorFade.h"

#include <algorithm>
#include <new>

#include "common/CScene.h"
#include "common/CStatus.h"
#include "host/render.h"
#include "win32/MDevice.h"
#include "win32/MTexture.h"

CActorFade* CActorFade::s_pInstance = nullptr;
// Opaque black at first, so a fade-in before any random fade-out comes up from black.
uint32_t CActorFade::s_nLastRandomColour = 0xff000000;

namespace {
constexpr int kTextureSide = 16;
constexpr CFixed kPeriod32 = CFixed::FromRaw(4), kPeriod16 = CFixed::FromRaw(6);
// Steps count from 0, so at 32 bits alpha reaches 25 * 10 = 250; one more step would give 260,
// which does not fit a byte. At 16 bits, 0 to 15 covers the nibble exactly.
constexpr int kSteps32 = 26, kSteps16 = 16;
constexpr int kAlphaStep32 = 10;  // per step at 32 bits; 16 bits step the nibble by 1
constexpr CFixed kShortestFrame = CFixed::FromRaw(2), kLongestFrame = CFixed::FromRaw(12);
constexpr uint32_t kRgbMask = 0x00FFFFFF;
}  // namespace

CActorFade* CActorFade::Get(CScene* scene, CFixVector position)
{
    if (!s_pInstance)
        s_pInstance = new (std::nothrow) CActorFade(scene, position);
    return s_pInstance;
}

CActorFade::CActorFade(CScene* scene, CFixVector position) : CActor(scene, position, COLLIDE_NONE, SHAPE_BOX)
{
    InitFields();
    nColour = s_nLastRandomColour & kRgbMask;
    MakeColour16();
    CreateTexture();
    CActor::Hide();
}

CActorFade::~CActorFade()
{
    delete pTexture;
    // The constructor is public, so another object may die while the registered one lives on; only
    // the registered one clears the pointer.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

int CActorFade::Is32Bit() { return MDevice::GetInstance()->GetBitsPerPixel() == 32; }

void CActorFade::InitFields()
{
    const bool deep = Is32Bit();
    nPeriod = deep ? kPeriod32 : kPeriod16;
    nSteps = deep ? kSteps32 : kSteps16;
    nCountdown = CFixed();
    nStep = 0;
    StopAll();
    nColour = 0;
    nColour16 = 0;
    MDevice* device = MDevice::GetInstance();
    rcBounds = {0, 0, device->GetBackBufferWidth(), device->GetBackBufferHeight()};
}

void CActorFade::StopAll() { bFadingIn = bFadingOut = bFadeInDone = bFadeOutDone = 0; }

void CActorFade::SetColour(int random, uint32_t colour)
{
    if (random) {
        const uint32_t red = uint32_t(CStatus::Random(255));
        const uint32_t green = uint32_t(CStatus::Random(255));
        const uint32_t blue = uint32_t(CStatus::Random(255));
        nColour = (red << 16) + (green << 8) + blue;
        s_nLastRandomColour = nColour;
    } else {
        nColour = colour & kRgbMask;
    }
    MakeColour16();
}

void CActorFade::MakeColour16()
{
    const uint32_t red = (nColour >> 16) & 0xFF, green = (nColour >> 8) & 0xFF, blue = nColour & 0xFF;
    // Keeps the high nibble of each channel: 0x00A1B2C3 gives 0xA00 | 0xB0 | 0xC = 0x0ABC.
    nColour16 = uint16_t(((red & 0xF0) << 4) | (green & 0xF0) | (blue >> 4));
}

void CActorFade::StartFadeOut(int random, uint32_t colour)
{
    if (!FormatMatches()) {
        StopAll();
        // Set after StopAll, which clears this flag too. Code that waits for the end still sees
        // one when the display cannot show the fade.
        bFadeOutDone = 1;
        return;
    }
    StopAll();
    nStep = 0;
    bFadingOut = 1;
    nCountdown = nPeriod;
    SetColour(random, colour);
}

void CActorFade::StartFadeIn(int flag)
{
    StopAll();
    if (!FormatMatches()) {
        bFadeInDone = 1;
        return;
    }
    bFadingIn = flag;
    nStep = 0;
    nCountdown = nPeriod;
    if (flag) {
        // Takes the last random colour even when the fade-out before it used a given one.
        nColour = s_nLastRandomColour | 0xFF000000;
        MakeColour16();
        nColour16 |= 0xF000;
    }
}

int CActorFade::FormatMatches()
{
    if (!pTexture)
        return 0;
    const int bits = MDevice::GetInstance()->GetBitsPerPixel();
    const uint32_t format = pTexture->GetFormat();
    return (bits == 32 && format == host::A8R8G8B8) || (bits == 16 && format == host::A4R4G4B4);
}

void CActorFade::CreateTexture()
{
    pTexture = new (std::nothrow) MTexture(kTextureSide, kTextureSide);
    if (!pTexture)
        return;
    if (Is32Bit())
        pTexture->Fill32(0xff000000);
    else
        pTexture->Fill16(0xF000);
}

// One opacity for each display depth: an alpha byte or an alpha nibble.
void CActorFade::Fill(int alpha32, int alpha16)
{
    if (!pTexture)
        return;
    if (Is32Bit())
        pTexture->Fill32((uint32_t(alpha32) << 24) | (nColour & kRgbMask));
    else
        pTexture->Fill16(uint16_t((uint32_t(alpha16) << 12) | (nColour16 & 0x0FFF)));
}

void CActorFade::Update(CFixed elapsed)
{
    if (!bFadingIn && !bFadingOut)
        return;
    nCountdown = nCountdown - std::clamp(elapsed, kShortestFrame, kLongestFrame);
    if (nCountdown > CFixed())
        return;
    // Adding the period keeps the overshoot: at 32 bits a frame of 12 takes 4 to -8 and this makes
    // it -4, so the next frame steps again however short it is.
    nCountdown = nCountdown + nPeriod;
    // The end comes one period after the last fill, so that last opacity stays up for a period
    // before the done flag is raised.
    if (nStep >= nSteps) {
        if (bFadingIn) {
            bFadingIn = 0;
            bFadeInDone = 1;
        } else {
            bFadingOut = 0;
            bFadeOutDone = 1;
        }
        return;
    }
    if (bFadingIn)
        Fill(255 - nStep * kAlphaStep32, 15 - nStep);
    else
        Fill(nStep * kAlphaStep32, nStep);
    ++nStep;
}

void CActorFade::Reset(int, int) {}
// The bounds stay as InitFields set them and do not follow the position.
void CActorFade::UpdateRect() {}

void CActorFade::Draw(const ActorRect& clip)
{
    // A texture that does not fit the display depth is never shown: its
    // fades finish at once without drawing.
    if (!pTexture || !(bFadingIn || bFadingOut || bFadeOutDone) || !FormatMatches())
        return;
    const ActorRect source{clip.left - rcBounds.left, clip.top - rcBounds.top, clip.right - rcBounds.left,
                           clip.bottom - rcBounds.top};
    const float depth = SpriteDepth(vPosition.z);
    pTexture->Draw(&clip, &source, depth, 0, 0xFFFFFFFF, 0, 0);
}
