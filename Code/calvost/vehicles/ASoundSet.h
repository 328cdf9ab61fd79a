#pragma once
// The sounds a game file owns, in the order of the asset container: loaded
// together, freed together, one volume for all. A sound that failed to
// load is skipped wherever it would play.
#include <algorithm>

#include "common/CScreen.h"
#include "common/DeleteAndClear.h"
#include "win32/MSound.h"

template <int N>
class ASoundSet {
public:
    static constexpr int kLoadFailed = 68;

    // Frees, then reads the N sounds from the container's next chunks; 0,
    // or 68 when one failed (the others still load).
    int Load(CScreen* screen, CFileMM* assets)
    {
        Free();
        int result = 0;
        for (MSound*& sound : rgpSound)
            if (screen->LoadSound(&sound, assets) != 0)
                result = kLoadFailed;
        return result;
    }

    void Free()
    {
        for (MSound*& sound : rgpSound)
            DeleteAndClear(sound);
    }

    // Volume 0..1 (clamped) of every loaded sound.
    void SetVolume(float volume)
    {
        const float clamped = std::clamp(volume, 0.0f, 1.0f);
        for (MSound* sound : rgpSound)
            if (sound)
                sound->SetVolume(clamped);
    }

    // The sound at i, or null when it is not loaded or i is outside 0..N-1.
    MSound* Get(int i) const { return i >= 0 && i < N ? rgpSound[i] : nullptr; }
    void Play(int i, int loop = 0) const
    {
        if (MSound* sound = Get(i))
            sound->Play(loop);
    }
    void Stop(int i) const
    {
        if (MSound* sound = Get(i))
            sound->Stop();
    }

private:
    MSound* rgpSound[N] = {};
};
