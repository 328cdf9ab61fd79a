#pragma once
// The mixer behind the effects sound and the music; not for the platform
// classes. The output back end calls Mixer::render from its audio thread
// with the mixer lock held; everything else runs on the main thread and
// takes the lock before touching what render reads.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/audio.h"

namespace host::detail {

struct OutputFormat {
    int rate = 22050;
    int channels = 2;
    bool operator==(const OutputFormat&) const = default;
};

// Where mixed samples go. lock/unlock guard the mixer against the output's
// own thread (if it has one).
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void lock() = 0;
    virtual void unlock() = 0;
};

class Mixer;
// The real output: an SDL audio device, or a silent sink (with a warning)
// when none opens. Defined by the SDL back end.
std::unique_ptr<AudioSink> open_device_sink(Mixer& mixer, const OutputFormat& format);
// No thread and no device: tests pull the samples. Defined by the headless back end.
std::unique_ptr<AudioSink> open_headless_sink();

// One shared block of samples and its format.
struct SampleData {
    WaveFormat format;
    std::vector<uint8_t> bytes;
};

// Renders stereo 16-bit frames at the output rate into out.
using MusicSource = void (*)(void* context, int16_t* out, int frames);

class Mixer {
public:
    explicit Mixer(const OutputFormat& format);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    const OutputFormat& format() const { return format_; }
    // Closes the output and opens it again at the new format.
    void reopen(const OutputFormat& format);
    // Closes the output for good: nothing renders afterwards.
    void close();

    void lock();
    void unlock();

    // Mixes frames into out (interleaved, the output's channel count).
    // Called with the lock held.
    void render(int16_t* out, int frames);

    // Voices the render pass visits; under the lock.
    void attach(SoundBuffer* voice);
    void detach(SoundBuffer* voice);
    // The music renderer mixed in after the voices (none: nullptr).
    void set_music(MusicSource source, void* context);

private:
    static constexpr int kBlock = 256;
    void render_block(int16_t* out, int frames);
    void open_sink();

    OutputFormat format_;
    std::unique_ptr<AudioSink> sink_;
    std::vector<SoundBuffer*> voices_;
    MusicSource music_ = nullptr;
    void* music_context_ = nullptr;
    std::array<int32_t, kBlock * 2> sum_{};
    std::array<int16_t, kBlock * 2> music_block_{};
};

// Holds the mixer lock for a scope.
class MixerLock {
public:
    explicit MixerLock(Mixer& mixer) : mixer_(mixer) { mixer_.lock(); }
    ~MixerLock() { mixer_.unlock(); }
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;

private:
    Mixer& mixer_;
};

// The mixer in use, made on first call (and released at host shutdown).
std::shared_ptr<Mixer> shared_mixer();
// The mixer in use, or nullptr when none exists.
std::shared_ptr<Mixer> current_mixer();
// The mixer of a device handle.
std::shared_ptr<Mixer> mixer_of(AudioDevice* device);
bool has_focus();
// The linear gain of a volume in hundredths of a decibel, 10^(v/2000);
// 0 at DSBVOLUME_MIN and below.
double volume_gain(long centi_db);

}  // namespace host::detail

namespace host {

// A voice of the mixer. The state below `samples` is read by the render
// pass and changed under the mixer lock.
struct SoundBuffer {
    std::shared_ptr<detail::Mixer> mixer;
    std::shared_ptr<detail::SampleData> samples;
    uint32_t flags = 0;
    uint64_t position = 0;  // frames, 32.32 fixed point
    bool playing = false;
    bool looping = false;
    bool lost = false;
    bool locked = false;
    long volume = 0;
    int32_t gain = 65536;  // 16.16 fixed point
};

}  // namespace host
