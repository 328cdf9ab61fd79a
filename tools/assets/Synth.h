#pragma once
// Sound effects synthesized from short recipes.
//
// Recipe file: "sound NAME [peak=P]" starts a sound; every following line
// is one layer, mixed with the others:
//   WAVE [at=S] dur=S [f=HZ | f=HZ0:HZ1] [sweep=exp|lin] [vol=V]
//        [attack=S] [release=S] [decay=TAU] [vib=RATE:SEMITONES] [trem=RATE:DEPTH]
//        [lowpass=HZ | lowpass=HZ0:HZ1] [highpass=HZ] [duty=D] [repeat=N every=S]
// WAVE is sine, square, saw, triangle or noise. The mix is scaled so its
// loudest sample reaches P (0.7 unless given) of full scale.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vqassets {

inline constexpr std::uint32_t kSampleRate = 22050;

struct SoundLayer {
    std::string wave;
    double at = 0, dur = 0.1;
    double f0 = 440, f1 = 440;
    bool expSweep = true;
    double vol = 1, attack = 0.005, release = 0.01, decay = 0;
    double vibRate = 0, vibDepth = 0, tremRate = 0, tremDepth = 0;
    double lp0 = 0, lp1 = 0, hp = 0, duty = 0.5;
    int repeat = 1;
    double every = 0;
};

struct SoundRecipe {
    std::string name;
    double peak = 0.7;
    std::vector<SoundLayer> layers;
};

// Parses the recipe file; throws std::runtime_error naming the line on a fault.
std::map<std::string, SoundRecipe> ReadSoundRecipes(const std::string& path);

// 16-bit mono samples at kSampleRate; never empty.
std::vector<std::int16_t> Synthesize(const SoundRecipe& recipe);

}  // namespace vqassets
