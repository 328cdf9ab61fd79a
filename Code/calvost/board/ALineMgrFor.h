#pragma once
// The line manager of one kind of piece and crossing: it makes them and
// owns the kind's sound, played each time a line is laid. Its part of the
// asset container is the sound, the pieces' two pictures or strips, then
// the crossing picture.
#include "calvost/board/ALineMgr.h"
#include "calvost/scenes/AGameCalvost.h"
#include "calvost/vehicles/ASoundSet.h"

class MSound;

template <class TPiece, class TCrossing>
class ALineMgrFor : public ALineMgr {
public:
    // 0, or 68 when the sound failed (the rest still loads, so the files
    // after it read their own chunks).
    static int LoadAssets(CScreen* screen, CFileMM* assets)
    {
        FreeAssets();
        const int result = s_sound.Load(screen, assets);
        TPiece::LoadAssets(assets);
        TCrossing::LoadAssets(assets);
        return result;
    }
    static void FreeAssets()
    {
        s_sound.Free();
        TPiece::FreeAssets();
        TCrossing::FreeAssets();
    }
    static void SetSoundVolume(float volume) { s_sound.SetVolume(volume); }
    static MSound* GetSound() { return s_sound.Get(0); }

protected:
    using ALineMgr::ALineMgr;

    CActor* MakePiece(int x, int y, int alongRow) override
    {
        auto* piece = new TPiece(pGame, At(x, y, TPiece::kDepth), alongRow);
        piece->Show();
        return piece;
    }
    CActor* MakeCrossing(int x, int y) override { return new TCrossing(pGame, At(x, y, TCrossing::kDepth)); }
    void PlayLineSound() override { s_sound.Play(0); }

private:
    static CFixVector At(int x, int y, int z) { return CFixVector(CFixed(x), CFixed(y), CFixed(z)); }

    static inline ASoundSet<1> s_sound;
};
