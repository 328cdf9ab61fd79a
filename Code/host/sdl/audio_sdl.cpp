// The audio output: one SDL audio device whose callback runs the mixer.
// The callback is the program's only other thread; SDL holds the device
// lock while it runs, so the main thread takes the same lock.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "host/audio_mixer.h"

namespace host::detail {
namespace {

constexpr int kDeviceFrames = 512;

class SdlSink : public AudioSink {
public:
    explicit SdlSink(SDL_AudioDeviceID device) : device_(device) { SDL_PauseAudioDevice(device_, 0); }
    ~SdlSink() override
    {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void lock() override { SDL_LockAudioDevice(device_); }
    void unlock() override { SDL_UnlockAudioDevice(device_); }

private:
    SDL_AudioDeviceID device_;
};

// Without an audio device the mixer still keeps time, so voices end and
// music moves on: whenever the main thread takes the lock, the frames
// that have passed since the last time are mixed and dropped.
class SilentSink : public AudioSink {
public:
    SilentSink(Mixer& mixer, const OutputFormat& format)
        : mixer_(mixer), format_(format), last_(Clock::now()), scratch_(size_t(kDeviceFrames) * format.channels)
    {
    }
    void lock() override
    {
        if (depth_++ == 0)
            catch_up();
    }
    void unlock() override { --depth_; }

private:
    using Clock = std::chrono::steady_clock;

    void catch_up()
    {
        const Clock::time_point now = Clock::now();
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
        // After a long stall one second is enough to end what was playing.
        long frames = long(std::min<int64_t>(elapsed, 1000000) * format_.rate / 1000000);
        if (frames <= 0)
            return;
        last_ = now;
        while (frames > 0) {
            const int n = int(std::min<long>(frames, kDeviceFrames));
            mixer_.render(scratch_.data(), n);
            frames -= n;
        }
    }

    Mixer& mixer_;
    OutputFormat format_;
    Clock::time_point last_;
    std::vector<int16_t> scratch_;
    int depth_ = 0;
};

void fill(void* userdata, Uint8* stream, int len)
{
    auto* mixer = static_cast<Mixer*>(userdata);
    const int frames = len / int(sizeof(int16_t) * mixer->format().channels);
    mixer->render(reinterpret_cast<int16_t*>(stream), frames);
}

SDL_AudioDeviceID open_sdl(Mixer& mixer, const OutputFormat& format)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;
    SDL_AudioSpec want{};
    want.freq = format.rate;
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(format.channels);
    want.samples = kDeviceFrames;
    want.callback = fill;
    want.userdata = &mixer;
    // No allowed changes: SDL converts to the device, so the mixer's rate
    // is the music's rate too.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}

}  // namespace

std::unique_ptr<AudioSink> open_device_sink(Mixer& mixer, const OutputFormat& format)
{
    if (const SDL_AudioDeviceID device = open_sdl(mixer, format))
        return std::make_unique<SdlSink>(device);
    std::fprintf(stderr, "vellquorrant: no audio output (%s); playing silently\n", SDL_GetError());
    return std::make_unique<SilentSink>(mixer, format);
}

}  // namespace host::detail
