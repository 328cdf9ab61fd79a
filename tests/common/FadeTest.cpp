/*
 * Drives CActorFade, the one actor that covers the screen with a colour of changing alpha, mostly
 * through the scene calls FadeOut and FadeIn. Each update adds frame time until a period is full,
 * then writes the next alpha into the fill texture; the tests read it back from a texel or from
 * the finished back buffer. The fade belongs to the scene that first asked for it and goes away
 * with that scene. A fade-out to a random colour leaves that colour behind for the next fade-in.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "common/CActorFade.h"
#include "common/CActorSprite.h"
#include "common/CSprite.h"
#include "common/CStatus.h"
#include "host/host_test.h"
#include "host/render.h"
#include "win32/MTexture.h"
#include "WidgetFixture.h"

namespace {

// The period of a step on a 32-bit display. A whole second is 256 raw units, so this is 1/64 s and
// one such update makes exactly one step.
const CFixed kPeriod32 = CFixed::FromRaw(4);

// The fill texture's first texel.
uint32_t Texel(CActorFade* fade)
{
    int pitch = 0;
    void* bits = fade->pTexture->Lock(nullptr, &pitch, 0);
    // The texture has either 32-bit or 16-bit texels, and reading the wrong width would mix in the
    // neighbouring texel.
    uint32_t texel = fade->pTexture->GetFormat() == host::A8R8G8B8 ? *static_cast<uint32_t*>(bits)
                                                                    : *static_cast<uint16_t*>(bits);
    fade->pTexture->UnLock(0);
    return texel;
}

class FadeTest : public vqtest::WidgetTest {
protected:
    // Returns the existing fade or makes it, so a test may call this at any time.
    CActorFade* Fade() { return CActorFade::Get(scene, CFixVector(CFixed(), CFixed(), CFixed(10))); }
    // The alpha of the texture after each of n updates of dt.
    std::vector<int> Alphas(int n, CFixed dt, int shift = 24)
    {
        std::vector<int> alphas;
        for (int i = 0; i < n; ++i) {
            Fade()->Update(dt);
            alphas.push_back(int(Texel(Fade()) >> shift));
        }
        return alphas;
    }
};

TEST_F(FadeTest, MadeHiddenInTheFirstAskingSceneAndDeletedWithIt)
{
    EXPECT_EQ(nullptr, CActorFade::Instance());
    // Merely asking for the state creates the fade, which is why Instance is null before this line
    // and set after it.
    EXPECT_FALSE(scene->IsFadingOut());
    CActorFade* fade = CActorFade::Instance();
    ASSERT_NE(nullptr, fade);
    EXPECT_EQ(scene, fade->pScene);
    EXPECT_TRUE(fade->bHidden);
    EXPECT_EQ(CFixed(10), fade->vPosition.z);
    EXPECT_EQ(800, fade->rcBounds.right);
    EXPECT_EQ(600, fade->rcBounds.bottom);
    EXPECT_EQ(host::A8R8G8B8, fade->pTexture->GetFormat());
    EXPECT_EQ(0xFF000000u, Texel(fade));

    // The static instance must be cleared along with the actor, or the next scene would be given a
    // deleted fade.
    delete scene;
    EXPECT_EQ(nullptr, CActorFade::Instance());
    scene = MakeScene();
    scene->FadeIn();
    EXPECT_EQ(scene, CActorFade::Instance()->pScene);
}

TEST_F(FadeTest, FadeOutStepsByTenEveryPeriodThenIsDone)
{
    scene->FadeOut(0, 0x123456);
    EXPECT_EQ(0x123456u, Fade()->nColour);
    std::vector<int> expected;
    for (int step = 0; step < 26; ++step)
        expected.push_back(step * 10);
    // The first update writes alpha 0 and the 26th writes 250. Another step of 10 would pass 255,
    // so the 27th update only reports the end.
    EXPECT_EQ(expected, Alphas(26, kPeriod32));
    EXPECT_EQ(0x123456u, Texel(Fade()) & 0xFFFFFF);
    EXPECT_TRUE(scene->IsFadingOut());
    Fade()->Update(kPeriod32);
    EXPECT_FALSE(scene->IsFadingOut());
    EXPECT_TRUE(scene->IsFadeOutDone());
}

TEST_F(FadeTest, EveryFrameCountsAtLeastTwoAndAtMostTwelve)
{
    scene->FadeOut(0, 0);
    // A zero frame time counts as 2 raw units against a period of 4, so only every second update
    // writes. The first value, 255, is what the texture held before the fade-out.
    EXPECT_EQ((std::vector<int>{255, 0, 0, 10, 10}), Alphas(5, CFixed())) << "paused: a step every second frame";
    EXPECT_EQ((std::vector<int>{20, 30, 40}), Alphas(3, MAX_FRAME_TIME)) << "at most one step per frame";
}

TEST_F(FadeTest, FadeInStartsFromTheLastRandomColour)
{
    // The seed makes the random colour repeatable; a first argument of 1 asks FadeOut for such a
    // colour.
    CStatus::SeedRandom(7);
    scene->FadeOut(1, 0);
    const uint32_t random = Fade()->nColour;
    EXPECT_EQ(random, CActorFade::GetLastRandomColour());
    EXPECT_EQ(0u, random >> 24);

    scene->FadeOut(0, 0xFF00FF00);
    // The top byte is dropped, since alpha is set by the steps.
    EXPECT_EQ(0x00FF00u, Fade()->nColour);
    EXPECT_EQ(random, CActorFade::GetLastRandomColour()) << "a given colour is not remembered";
    scene->FadeIn();
    EXPECT_FALSE(scene->IsFadingOut()) << "a fade-in stops the fade-out";
    EXPECT_FALSE(scene->IsFadeOutDone());
    EXPECT_TRUE(scene->IsFadingIn());
    EXPECT_EQ(random | 0xFF000000u, Fade()->nColour);
    EXPECT_EQ((std::vector<int>{255, 245, 235}), Alphas(3, kPeriod32));
    EXPECT_EQ(random, Texel(Fade()) & 0xFFFFFF);
    // 23 of these updates go from 235 down to 5. The last one leaves the texel alone, as a further
    // step would fall below zero.
    Alphas(24, kPeriod32);
    EXPECT_EQ(5, int(Texel(Fade()) >> 24));
    Fade()->Update(kPeriod32);
    EXPECT_TRUE(scene->IsFadeInDone());
    EXPECT_FALSE(scene->IsFadingIn());
}

TEST_F(FadeTest, SixteenBitColour)
{
    CActorFade* fade = Fade();
    fade->nColour = 0x00F8A41F;
    fade->MakeColour16();
    // The upper four bits of each channel are kept: F8, A4 and 1F give F, A and 1. The alpha bits
    // stay zero for the steps to fill in.
    EXPECT_EQ(0x0FA1, fade->nColour16);
}

TEST(FadeDepth, SixteenBitDisplaysFadeInSixteenSteps)
{
    vqtest::HeadlessEngine engine(794, 575, host::R5G6B5);
    vqtest::LoggingScene scene(&engine.Screen());
    CActorFade* fade = CActorFade::Get(&scene, CFixVector(CFixed(), CFixed(), CFixed(10)));
    ASSERT_EQ(host::A4R4G4B4, fade->pTexture->GetFormat());
    // Only 16 alpha levels exist here, so each lasts longer: 16 steps of 6 are 96 raw units, close
    // to the 26 steps of 4 on a 32-bit display.
    EXPECT_EQ(CFixed::FromRaw(6), fade->nPeriod);
    EXPECT_EQ(0xF000u, Texel(fade));
    scene.FadeOut(0, 0xFF8040);
    std::vector<int> nibbles;
    for (int i = 0; i < 16; ++i) {
        fade->Update(CFixed::FromRaw(6));
        nibbles.push_back(int(Texel(fade) >> 12));
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), nibbles);
    EXPECT_EQ(0xF84u, Texel(fade) & 0xFFF);
    fade->Update(CFixed::FromRaw(6));
    EXPECT_TRUE(fade->bFadeOutDone);
}

TEST(FadeDepth, ATextureOfTheWrongFormatFinishesAtOnce)
{
    vqtest::HeadlessEngine engine(794, 575, host::R5G6B5);
    // Must be set before the scene makes its fade, because the texture is created along with the
    // fade.
    host::test::device_profile().refused_textures = {host::A4R4G4B4};
    vqtest::LoggingScene scene(&engine.Screen());
    engine.Screen().pScene = &scene;
    engine.Screen().RunFrame(kPeriod32);
    const uint32_t unfaded = host::test::back_buffer().at(400, 300);
    scene.FadeOut(0, 0xFFFFFF);
    // The end is reported without any update, so code that waits for the fade does not wait
    // forever.
    EXPECT_TRUE(scene.IsFadeOutDone());
    EXPECT_FALSE(scene.IsFadingOut());
    engine.Screen().RunFrame(kPeriod32);
    EXPECT_EQ(unfaded, host::test::back_buffer().at(400, 300)) << "nothing drawn";
    scene.FadeIn();
    EXPECT_TRUE(scene.IsFadeInDone());
    // The scene is a local variable and is destroyed before the engine, so the screen must let go
    // of it first.
    engine.Screen().pScene = nullptr;
}

// Red, green, blue of a pixel blended with the fade at alpha a over base.
uint32_t Blend(uint32_t base, uint32_t colour, int alpha)
{
    uint32_t out = 0xFF000000;
    for (int shift : {16, 8, 0}) {
        const int b = int(base >> shift) & 0xFF, c = int(colour >> shift) & 0xFF;
        // Adding 127 rounds to the nearest value: 255 over 0 at alpha 10 gives (2550 + 127) / 255
        // = 10.
        out |= uint32_t((c * alpha + b * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

// Allows each colour channel to be off by one, for rounding that differs in the renderer. Alpha is
// not compared.
bool Near(uint32_t a, uint32_t b)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 1)
            return false;
    return true;
}

TEST_F(FadeTest, TheTopSceneDrawsTheFadeOverEverything)
{
    const uint32_t background = 0xFF0000FF;  // the cleared back buffer
    scene->FadeOut(0, 0xFFFFFF);
    auto* top = new vqtest::LoggingScene(&screen);
    // Pixel 400, 300 lies outside this rectangle, so it shows the lower scene with the fade over
    // it.
    top->SetRect({0, 0, 100, 100}, 0, 0);  // the scene below is still drawn
    for (int k = 1; k <= 5; ++k) {
        Frames(1);
        const uint32_t pixel = host::test::back_buffer().at(400, 300);
        EXPECT_TRUE(Near(Blend(background, 0xFFFFFF, (k - 1) * 10), pixel)) << std::hex << pixel << " after " << k;
    }
    delete top;
}

TEST_F(FadeTest, OutToAColourAndInOnTheNextScene)
{
    // The first scene shows a green square; it fades out to red.
    CSprite* green = vqtest::MakeSprite(4, 4, std::vector<uint32_t>(16, 0x00FF00FFu));
    // MakeSprite takes red, green, blue, alpha: 0x00FF00FF is the opaque green that the back
    // buffer holds as 0xFF00FF00.
    new CActorSprite(scene, vqtest::At(10, 10, 50), green, 0);
    scene->FadeOut(0, 0xFF0000);
    int frames = 0;
    while (!scene->IsFadeOutDone() && frames < 100) {
        Frames(1);
        ++frames;
    }
    // 26 frames for the alphas 0 to 250 and one that reports the end.
    EXPECT_EQ(27, frames);
    Frames(1);
    // The alpha stops at 250 and not at 255, so a trace of green, 5 of 255, remains in the
    // expected pixel.
    EXPECT_TRUE(Near(Blend(0xFF00FF00, 0xFF0000, 250), host::test::back_buffer().at(11, 11)))
        << "the screen stays covered after the fade-out";

    // The next scene replaces it and fades in, from the last random colour.
    delete scene;
    // Deleted after the scene, whose actor still uses it.
    delete green;
    scene = MakeScene();
    scene->FadeIn();
    const uint32_t from = CActorFade::GetLastRandomColour() & 0xFFFFFF;
    Frames(1);
    EXPECT_EQ(0xFF000000u | from, host::test::back_buffer().at(400, 300));
    for (int k = 0; k < 12; ++k)
        Frames(1);
    const uint32_t halfway = host::test::back_buffer().at(400, 300);
    // The first frame drew alpha 255 and twelve more take off 120, which leaves 135.
    EXPECT_TRUE(Near(Blend(0xFF0000FF, from, 255 - 12 * 10), halfway)) << std::hex << halfway;
    while (!scene->IsFadeInDone() && frames < 200) {
        Frames(1);
        ++frames;
    }
    Frames(1);
    EXPECT_EQ(0xFF0000FFu, host::test::back_buffer().at(400, 300)) << "nothing drawn once the fade-in is done";
}

}  // namespace
