/*
 * Mixes the playing voices and an optional music source into 16-bit output, and keeps track of the
 * one mixer in use. Mixer::render cuts a request into blocks; each block sums the voices, then the
 * music, in 32 bits and saturates the result. A voice is resampled by stepping a 32.32 fixed-point
 * position through its frames. Loss of focus mutes the voices but not the music.
 */
#include "host/audio_mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "host/host.h"
#include "host/internal.h"

namespace host::detail {
namespace {

// A weak reference: devices and buffers own the mixer, and once the last is gone shared_mixer
// makes a new one.
std::weak_ptr<Mixer>& live_mixer()
{
    static std::weak_ptr<Mixer> live;
    return live;
}

// Atomic because the render pass reads it without the main thread taking the mixer lock to set it.
std::atomic<bool>& focus_flag()
{
    static std::atomic<bool> focused{true};
    return focused;
}

void close_audio()
{
    // Buffers may still hold the mixer, so its output is closed here instead of waiting for the
    // destructor.
    if (auto mixer = live_mixer().lock())
        mixer->close();
    live_mixer().reset();
    focus_flag().store(true);
}

// Brings both sample sizes to the 16-bit range: 8-bit 0, 128 and 255 become -32768, 0 and 32512;
// 16-bit samples are read low byte first.
int32_t sample_at(const SampleData& data, uint32_t frame, int channel)
{
    const WaveFormat& f = data.format;
    const size_t at = size_t(frame) * f.block_align + size_t(channel) * (f.bits / 8);
    if (f.bits == 8)
        return (int32_t(data.bytes[at]) - 128) * 256;
    return int16_t(uint16_t(data.bytes[at] | data.bytes[at + 1] << 8));
}

// One source channel at the voice's position, linearly between two frames.
int32_t interpolate(const SoundBuffer& voice, uint32_t frames, int channel)
{
    const SampleData& data = *voice.samples;
    const uint32_t index = uint32_t(voice.position >> 32);
    // After the last frame a looping voice blends into frame 0, and another one repeats the last
    // frame.
    const uint32_t next = index + 1 < frames ? index + 1 : voice.looping ? 0 : index;
    const int64_t fraction = int64_t((voice.position >> 16) & 0xFFFF);
    const int32_t a = sample_at(data, index, channel);
    const int32_t b = sample_at(data, next, channel);
    // With a = 100, b = 300 and a fraction of 32768 (one half), this gives 100 + 100 = 200.
    return a + int32_t(((b - a) * fraction) >> 16);
}

// Adds a stereo frame to a frame of the sum; a mono output takes the mean.
void add_stereo(int32_t* sum, int out_channels, int32_t l, int32_t r)
{
    if (out_channels == 2) {
        sum[0] += l;
        sum[1] += r;
    } else {
        sum[0] += (l + r) / 2;
    }
}

void add_frame(const SoundBuffer& voice, uint32_t frames, int32_t* sum, int out_channels)
{
    const int32_t left = interpolate(voice, frames, 0);
    const int32_t right = voice.samples->format.channels == 2 ? interpolate(voice, frames, 1) : left;
    // The product needs 64 bits: -32768 at full gain 65536 is already -2^31.
    add_stereo(sum, out_channels, int32_t((int64_t(left) * voice.gain) >> 16),
               int32_t((int64_t(right) * voice.gain) >> 16));
}

// Advances one voice by `frames` output frames, adding it to sum when
// audible. A voice that is not looping stops at its end and rewinds.
void mix_voice(SoundBuffer& voice, int32_t* sum, int n, const OutputFormat& out, bool audible)
{
    const SampleData& data = *voice.samples;
    const uint32_t frames = uint32_t(data.bytes.size() / data.format.block_align);
    const uint64_t end = uint64_t(frames) << 32;
    // Source frames per output frame: 44100 Hz into 22050 Hz steps by 2.0, 11025 Hz by 0.5.
    const uint64_t step = (uint64_t(data.format.rate) << 32) / uint32_t(out.rate);
    for (int i = 0; i < n; ++i) {
        if (voice.position >= end) {
            if (!voice.looping || frames == 0)
                break;
            // The remainder keeps the overshoot, so a 10-frame loop at 10.5 goes on at 0.5 without
            // drifting. The test above has ruled out an end of 0.
            voice.position %= end;
        }
        if (audible)
            add_frame(voice, frames, sum + i * out.channels, out.channels);
        voice.position += step;
    }
    // Also catches a voice that reached its end on the block's last frame, so its status is right
    // before the next render.
    if (voice.position >= end && (!voice.looping || frames == 0)) {
        voice.playing = false;
        voice.position = 0;
    }
}

int16_t saturate(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }

}  // namespace

Mixer::Mixer(const OutputFormat& format) : format_(format) { open_sink(); }

Mixer::~Mixer() { close(); }

void Mixer::open_sink()
{
    sink_ = host::is_headless() ? open_headless_sink() : open_device_sink(*this, format_);
}

void Mixer::reopen(const OutputFormat& format)
{
    // The old sink goes before format_ changes, since rendering reads the format. Voices stay
    // attached, and their step is worked out anew in each block.
    sink_.reset();
    format_ = format;
    open_sink();
}

void Mixer::close() { sink_.reset(); }

void Mixer::lock()
{
    // After close there is no sink and so no rendering thread to keep out; locking then does
    // nothing.
    if (sink_)
        sink_->lock();
}

void Mixer::unlock()
{
    if (sink_)
        sink_->unlock();
}

void Mixer::render(int16_t* out, int frames)
{
    while (frames > 0) {
        // sum_ and music_block_ hold 256 stereo frames, so 600 frames are rendered as 256, 256 and
        // 88.
        const int n = std::min(frames, kBlock);
        render_block(out, n);
        out += n * format_.channels;
        frames -= n;
    }
}

void Mixer::render_block(int16_t* out, int n)
{
    const int channels = format_.channels;
    std::fill_n(sum_.begin(), n * channels, 0);
    const bool audible = has_focus();
    for (SoundBuffer* voice : voices_)
        if (voice->playing)
            mix_voice(*voice, sum_.data(), n, format_, audible);
    if (music_) {
        music_(music_context_, music_block_.data(), n);
        for (int i = 0; i < n; ++i)
            add_stereo(&sum_[size_t(i) * channels], channels, music_block_[2 * i], music_block_[2 * i + 1]);
    }
    for (int i = 0; i < n * channels; ++i)
        out[i] = saturate(sum_[i]);
}

void Mixer::attach(SoundBuffer* voice) { voices_.push_back(voice); }

// Must come before the voice is deleted, as the list holds plain pointers.
void Mixer::detach(SoundBuffer* voice) { std::erase(voices_, voice); }

void Mixer::set_music(MusicSource source, void* context)
{
    music_ = source;
    music_context_ = context;
}

std::shared_ptr<Mixer> shared_mixer()
{
    if (auto mixer = live_mixer().lock())
        return mixer;
    auto mixer = std::make_shared<Mixer>(OutputFormat{});
    live_mixer() = mixer;
    on_shutdown(close_audio);
    return mixer;
}

std::shared_ptr<Mixer> current_mixer() { return live_mixer().lock(); }

bool has_focus() { return focus_flag().load(); }

double volume_gain(long centi_db)
{
    // The lowest volume is cut to exactly 0, where the formula would give 0.00001; -2000 gives
    // 0.1.
    return centi_db <= DSBVOLUME_MIN ? 0.0 : std::pow(10.0, double(centi_db) / 2000.0);
}

}  // namespace host::detail

namespace host {
void audio_set_focus(bool focused) { detail::focus_flag().store(focused); }
}  // namespace host
