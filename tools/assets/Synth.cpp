/*
 * Reads sound recipes from a text file and renders them to 16-bit samples. The parser takes the
 * file line by line and gives up at the first fault, so the renderer can rely on the ranges
 * checked there. Rendering adds the layers of a sound into one buffer of doubles and then scales
 * the sum by its loudest sample, so layer volumes matter only relative to one another. Noise is
 * seeded from the sound's name and the layer's position, which makes the output repeatable.
 */
#include "Synth.h"

#include "Params.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vqassets {

namespace {

// Splits "A:B" at the colon; without one, both results get the same number. "880:220" gives 880
// and 220, "440" a steady 440. The RATE:DEPTH options pass through here too, so "vib=6" sets rate
// and depth to 6.
void ToRange(const std::string& text, double& a, double& b)
{
    const std::size_t colon = text.find(':');
    a = Decimal(text.substr(0, colon));
    b = colon == std::string::npos ? a : Decimal(text.substr(colon + 1));
}

SoundLayer ParseLayer(std::istringstream& words, const std::string& wave)
{
    // Oscillator treats a name it doesn't know as noise, so a misspelt wave has to be refused
    // here.
    static const char* kWaves[] = {"sine", "square", "saw", "triangle", "noise"};
    if (std::find_if(std::begin(kWaves), std::end(kWaves), [&](const char* w) { return wave == w; }) ==
        std::end(kWaves))
        throw std::invalid_argument("unknown wave '" + wave + "'");
    SoundLayer l;
    l.wave = wave;
    for (std::string word; words >> word;) {
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos)
            throw std::invalid_argument("expected key=value, got '" + word + "'");
        const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
        if (key == "at")
            l.at = Decimal(value);
        else if (key == "dur")
            l.dur = Decimal(value);
        else if (key == "f")
            ToRange(value, l.f0, l.f1);
        else if (key == "sweep")
            l.expSweep = value != "lin";
        else if (key == "vol")
            l.vol = Decimal(value);
        else if (key == "attack")
            l.attack = Decimal(value);
        else if (key == "release")
            l.release = Decimal(value);
        else if (key == "decay")
            l.decay = Decimal(value);
        else if (key == "vib")
            ToRange(value, l.vibRate, l.vibDepth);
        else if (key == "trem")
            ToRange(value, l.tremRate, l.tremDepth);
        else if (key == "lowpass")
            ToRange(value, l.lp0, l.lp1);
        else if (key == "highpass")
            l.hp = Decimal(value);
        else if (key == "duty")
            l.duty = Decimal(value);
        else if (key == "repeat")
            l.repeat = WholeNumber(value);
        else if (key == "every")
            l.every = Decimal(value);
        else
            throw std::invalid_argument("unknown key '" + key + "'");
    }
    // RenderLayer divides by dur, so it must be above zero.
    if (l.dur <= 0 || l.dur > 10 || l.at < 0 || l.at > 10 || l.every < 0 || l.every > 10)
        throw std::invalid_argument("times outside 0..10 s");
    // An exponential sweep divides by the start frequency, so zero is refused. The upper limit
    // stays just under half the sample rate, 11025 Hz.
    if (l.f0 <= 0 || l.f1 <= 0 || l.f0 > 11000 || l.f1 > 11000)
        throw std::invalid_argument("frequency outside 0..11000 Hz");
    // With the time limits above, this bounds a layer's end at 10 + 99 * 10 + 10 = 1010 s.
    if (l.repeat < 1 || l.repeat > 100)
        throw std::invalid_argument("repeat outside 1..100");
    return l;
}

// Deterministic white noise.
struct Noise {
    // Must not be zero: shifts and xors would keep it at zero for good.
    std::uint32_t state;
    double Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 24 bits divided by 2^23 give 0 up to just under 2, shifted to -1 up to just
        // under 1.
        return (state & 0xFFFFFF) / 8388608.0 - 1.0;
    }
};

double Oscillator(const std::string& wave, double phase, double duty, Noise& noise)
{
    // Only the fraction of the phase counts, so callers may let it grow without wrapping it.
    const double p = phase - std::floor(phase);
    if (wave == "sine")
        return std::sin(2 * M_PI * p);
    if (wave == "square")
        return p < duty ? 1.0 : -1.0;
    if (wave == "saw")
        return 2 * p - 1;
    // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back.
    if (wave == "triangle")
        return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    return noise.Next();
}

double Envelope(const SoundLayer& l, double t)
{
    double e = 1;
    if (l.attack > 0 && t < l.attack)
        e = t / l.attack;
    else if (l.decay > 0)
        e = std::exp(-(t - l.attack) / l.decay);
    // The release multiplies whatever level is reached, so it also works where it overlaps the
    // attack in a short layer.
    const double left = l.dur - t;
    if (l.release > 0 && left < l.release)
        e *= std::max(0.0, left / l.release);
    return e;
}

// From 880 to 220, the halfway point is 440 when exponential and 550 when linear.
double Sweep(double a, double b, double u, bool exponential)
{
    return exponential ? a * std::pow(b / a, u) : a + (b - a) * u;
}

void RenderLayer(const SoundLayer& l, std::uint32_t seed, std::vector<double>& mix)
{
    // Setting the low bit keeps the state from being zero. The generator runs on across repeats,
    // so each repeat gets fresh noise, while phase and filters restart.
    Noise noise{seed | 1};
    for (int k = 0; k < l.repeat; ++k) {
        const auto start = static_cast<std::size_t>(std::lround((l.at + k * l.every) * kSampleRate));
        const auto count = static_cast<std::size_t>(std::lround(l.dur * kSampleRate));
        double phase = 0, low = 0, high = 0, lastIn = 0;
        // Start and count are rounded separately and can overrun the mix by a sample: 0.6 + 0.6
        // samples round to 1 + 1, but their sum 1.2 to 1.
        for (std::size_t i = 0; i < count && start + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate, u = t / l.dur;
            double f = Sweep(l.f0, l.f1, u, l.expSweep);
            // The depth is in semitones: 12 swings the frequency between half and double.
            if (l.vibRate > 0)
                f *= std::pow(2.0, l.vibDepth / 12 * std::sin(2 * M_PI * l.vibRate * t));
            // Summing the phase in cycles keeps the wave continuous while the frequency changes.
            phase += f / kSampleRate;
            double s = Oscillator(l.wave, phase, l.duty, noise);
            if (l.lp0 > 0) {
                // The cutoff sweeps exponentially whatever the layer's sweep option says.
                const double fc = Sweep(l.lp0, l.lp1, u, true);
                // One-pole low-pass: at 1000 Hz the output moves about 0.25 of the way to the
                // input per sample.
                low += (1 - std::exp(-2 * M_PI * fc / kSampleRate)) * (s - low);
                s = low;
            }
            if (l.hp > 0) {
                // One-pole high-pass, fed with the low-passed signal when both filters are on.
                const double rc = 1 / (2 * M_PI * l.hp), a = rc / (rc + 1.0 / kSampleRate);
                high = a * (high + s - lastIn);
                lastIn = s;
                s = high;
            }
            double amp = l.vol * Envelope(l, t);
            // Tremolo only lowers the level: depth 0.4 moves the factor between 0.6 and 1.
            if (l.tremRate > 0)
                amp *= 1 - l.tremDepth * (0.5 + 0.5 * std::sin(2 * M_PI * l.tremRate * t));
            mix[start + i] += s * amp;
        }
    }
}

// Mixing in the layer index gives the first two layers of a sound different noise. Renaming a
// sound changes its seed.
std::uint32_t NameSeed(const std::string& name, std::size_t layer)
{
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ^ static_cast<std::uint32_t>(layer * 0x9E3779B9u);
}

}  // namespace

std::map<std::string, SoundRecipe> ReadSoundRecipes(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read sound recipes " + path);
    std::map<std::string, SoundRecipe> recipes;
    // Stays valid while more sounds are added, since a std::map doesn't move its elements.
    SoundRecipe* current = nullptr;
    std::string line;
    int lineNo = 0;
    try {
        while (std::getline(in, line)) {
            ++lineNo;
            line = line.substr(0, line.find('#'));
            std::istringstream words(line);
            std::string first;
            if (!(words >> first))
                continue;
            if (first == "sound") {
                std::string name;
                if (!(words >> name))
                    throw std::invalid_argument("sound without a name");
                // Has to come before operator[], which creates the entry.
                if (recipes.count(name))
                    throw std::invalid_argument("sound '" + name + "' defined twice");
                current = &recipes[name];
                current->name = name;
                for (std::string word; words >> word;) {
                    if (word.rfind("peak=", 0) != 0)
                        throw std::invalid_argument("unknown sound option '" + word + "'");
                    current->peak = Decimal(word.substr(5));
                }
            } else {
                if (!current)
                    throw std::invalid_argument("layer before the first sound");
                current->layers.push_back(ParseLayer(words, first));
            }
        }
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": " + e.what());
    }
    // A missing layer shows only once the whole file is read, so this message names the sound, not
    // a line.
    for (const auto& [name, r] : recipes)
        if (r.layers.empty())
            throw std::runtime_error(path + ": sound '" + name + "' has no layer");
    return recipes;
}

std::vector<std::int16_t> Synthesize(const SoundRecipe& recipe)
{
    double length = 0;
    // The last repeat starts at + (repeat - 1) * every: at 0.1, three repeats every 0.2 and dur
    // 0.05 end at 0.55 s.
    for (const SoundLayer& l : recipe.layers)
        length = std::max(length, l.at + (l.repeat - 1) * l.every + l.dur);
    std::vector<double> mix(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(length * kSampleRate))), 0.0);
    for (std::size_t i = 0; i < recipe.layers.size(); ++i)
        RenderLayer(recipe.layers[i], NameSeed(recipe.name, i), mix);

    double peak = 0;
    for (double s : mix)
        peak = std::max(peak, std::abs(s));
    // A silent mix stays silent instead of dividing by zero.
    const double gain = peak > 0 ? recipe.peak / peak : 0;
    std::vector<std::int16_t> out(mix.size());
    // The clamp matters when a recipe asks for a peak above 1, which would overflow 16 bits. A
    // peak of 0.7 comes out as 22937.
    for (std::size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0, 1.0) * 32767));
    return out;
}

}  // namespace vqassets
