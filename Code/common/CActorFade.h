#pragma once
// Covers the whole screen with one colour whose opacity rises (fade-out) or
// falls (fade-in) in fixed steps. One instance for the program, made in the
// first scene that asks and deleted with it; the top scene draws it last,
// over everything. It is hidden from the normal draw pass, so it is never
// counted for collisions nor hit by the mouse.
#include <cstdint>

#include "common/CActor.h"

class MTexture;

class CActorFade : public CActor {
public:
    // The instance, made in scene at position on first use; none when it
    // cannot be allocated.
    static CActorFade* Get(CScene* scene, CFixVector position);
    // The instance if there is one.
    static CActorFade* Instance() { return s_pInstance; }
    // The colour of the last random fade-out, 0xff000000 until the first.
    static uint32_t GetLastRandomColour() { return s_nLastRandomColour; }

    CActorFade(CScene* scene, CFixVector position);
    ~CActorFade() override;

    // Step period and count by the display depth; idle; the device's
    // rectangle.
    void InitFields();
    // A random colour (remembered for the next fade-in) or the given one's
    // low 24 bits; alpha 0.
    void SetColour(int random, uint32_t colour);
    // The colour as A4R4G4B4 with alpha nibble 0.
    void MakeColour16();
    // flag 0 only stops any fade; 1 fades in from the last random colour.
    void StartFadeIn(int flag);
    void StartFadeOut(int random, uint32_t colour);
    // The fill texture's format fits the display depth.
    int FormatMatches();
    // The 16 x 16 fill texture, opaque black.
    void CreateTexture();
    // One step per period of elapsed time (at most one per frame; a frame
    // counts at least 2/256 s, so a paused scene still fades).
    void Update(CFixed elapsed) override;
    void Reset(int a, int b) override;
    void UpdateRect() override;
    // Covers the clip while a fade runs or after a fade-out.
    void Draw(const ActorRect& clip) override;

    MTexture* pTexture = nullptr;
    CFixed nCountdown;
    CFixed nPeriod;
    int nStep = 0;
    int nSteps = 0;
    int bFadingIn = 0;
    int bFadingOut = 0;
    int bFadeInDone = 0;
    int bFadeOutDone = 0;
    uint32_t nColour = 0;
    uint16_t nColour16 = 0;

private:
    int Is32Bit();
    void Fill(int alpha32, int alpha16);
    void StopAll();

    static CActorFade* s_pInstance;
    static uint32_t s_nLastRandomColour;
};
