// Headless audio: no device and no thread. Time passes for the voices and
// the music only when a test pulls samples.
#include "host/audio_mixer.h"
#include "host/host.h"

namespace host {
namespace detail {
namespace {

class HeadlessSink : public AudioSink {
public:
    void lock() override {}
    void unlock() override {}
};

}  // namespace

std::unique_ptr<AudioSink> open_headless_sink() { return std::make_unique<HeadlessSink>(); }

}  // namespace detail

namespace test {
void render_audio(int16_t* out, int frames)
{
    auto mixer = detail::current_mixer();
    if (!mixer || !host::is_headless())
        return;
    detail::MixerLock lock(*mixer);
    mixer->render(out, frames);
}
}  // namespace test

}  // namespace host
