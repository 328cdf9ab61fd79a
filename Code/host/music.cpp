#include "host/music.h"

#include <fluidsynth.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "host/audio_mixer.h"
#include "host/file.h"
#include "host/host.h"
#include "host/internal.h"

namespace host {

struct MusicPiece {
    std::vector<uint8_t> data;
    int loop = 1;  // passes through the file; -1 for ever
    fluid_player_t* player = nullptr;
};

namespace {

const char* const kSystemSoundfonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

struct Synth {
    std::shared_ptr<detail::Mixer> mixer;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::vector<MusicPiece*> playing;  // pieces that hold a player
};

Synth& state()
{
    static Synth s;
    return s;
}

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// The header must be the six-byte "MThd" of format 0 (one track), 1 or 2,
// with metrical timing (the synthesizer plays no SMPTE timing), and every
// track it announces must lie whole inside the data. Other chunks between
// the tracks are skipped, as the player does.
bool is_standard_midi(const uint8_t* d, size_t n)
{
    if (n < 14 || std::memcmp(d, "MThd", 4) != 0 || be32(d + 4) != 6)
        return false;
    const uint16_t format = be16(d + 8), tracks = be16(d + 10), division = be16(d + 12);
    if (format > 2 || tracks == 0 || (format == 0 && tracks != 1))
        return false;
    if (division == 0 || (division & 0x8000))
        return false;
    size_t at = 14;
    for (unsigned found = 0; found < tracks;) {
        if (n - at < 8)
            return false;
        const uint32_t length = be32(d + at + 4);
        if (length > n - at - 8)
            return false;
        if (std::memcmp(d + at, "MTrk", 4) == 0)
            ++found;
        at += 8 + size_t(length);
    }
    return true;
}

// Only errors of the synthesizer reach stderr.
void quiet_synth_logs()
{
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
}

void render_music(void* context, int16_t* out, int frames)
{
    fluid_synth_write_s16(static_cast<fluid_synth_t*>(context), frames, out, 0, 2, out, 1, 2);
}

bool load_soundfont(fluid_synth_t* synth)
{
    std::vector<std::string> candidates = config().soundfonts;
    if (candidates.empty())
        candidates.assign(std::begin(kSystemSoundfonts), std::end(kSystemSoundfonts));
    for (const std::string& path : candidates)
        if (file_exists(path.c_str()) && fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED)
            return true;
    return false;
}

void release_synth(Synth& s)
{
    if (s.synth)
        delete_fluid_synth(s.synth);
    if (s.settings)
        delete_fluid_settings(s.settings);
    s.synth = nullptr;
    s.settings = nullptr;
    s.mixer.reset();
}

// Stops the piece's player under the mixer lock and cuts every voice, so
// no released note rings on.
void stop_locked(Synth& s, MusicPiece* piece)
{
    if (!piece->player)
        return;
    fluid_player_stop(piece->player);
    fluid_synth_all_sounds_off(s.synth, -1);
    delete_fluid_player(piece->player);
    piece->player = nullptr;
    std::erase(s.playing, piece);
}

// Reverb and chorus belong to the shared stereo-plus-reverb path only; the
// dynamic stereo path plays dry, so a stop is silent at once.
bool configure(fluid_settings_t* settings, int rate, int path_type)
{
    const int effects = path_type == DMUS_APATH_SHARED_STEREOPLUSREVERB ? 1 : 0;
    // The player counts rendered samples instead of wall time, so the
    // music moves only while the mixer renders.
    return fluid_settings_setnum(settings, "synth.sample-rate", double(rate)) == FLUID_OK &&
           fluid_settings_setstr(settings, "player.timing-source", "sample") == FLUID_OK &&
           fluid_settings_setint(settings, "synth.reverb.active", effects) == FLUID_OK &&
           fluid_settings_setint(settings, "synth.chorus.active", effects) == FLUID_OK;
}

}  // namespace

HResult music_init(AudioDevice* device, int, int path_type)
{
    Synth& s = state();
    if (s.synth)
        return S_OK;
    quiet_synth_logs();
    std::shared_ptr<detail::Mixer> mixer = device ? detail::mixer_of(device) : detail::shared_mixer();
    s.settings = new_fluid_settings();
    if (!s.settings)
        return E_FAIL;
    if (!configure(s.settings, mixer->format().rate, path_type) || !(s.synth = new_fluid_synth(s.settings))) {
        release_synth(s);
        return E_FAIL;
    }
    if (!load_soundfont(s.synth)) {
        release_synth(s);
        std::fprintf(stderr, "vellquorrant: no General MIDI soundfont found; music is off\n");
        return DSERR_NODRIVER;
    }
    s.mixer = mixer;
    {
        detail::MixerLock lock(*mixer);
        mixer->set_music(render_music, s.synth);
    }
    detail::on_shutdown(music_shutdown);
    return S_OK;
}

bool music_is_initialised() { return state().synth != nullptr; }

HResult music_make_piece(const void* smf, size_t n, MusicPiece** out)
{
    if (!smf || !out)
        return E_INVALIDARG;
    const auto* bytes = static_cast<const uint8_t*>(smf);
    if (!is_standard_midi(bytes, n))
        return E_FAIL;
    auto* piece = new (std::nothrow) MusicPiece;
    if (!piece)
        return E_OUTOFMEMORY;
    try {
        piece->data.assign(bytes, bytes + n);
    } catch (const std::bad_alloc&) {
        delete piece;
        return E_OUTOFMEMORY;
    }
    *out = piece;
    return S_OK;
}

HResult music_play(MusicPiece* piece, uint32_t)
{
    Synth& s = state();
    if (!piece || !s.synth)
        return DSERR_UNINITIALIZED;
    detail::MixerLock lock(*s.mixer);
    stop_locked(s, piece);
    fluid_player_t* player = new_fluid_player(s.synth);
    if (!player)
        return E_FAIL;
    if (fluid_player_add_mem(player, piece->data.data(), piece->data.size()) != FLUID_OK ||
        fluid_player_set_loop(player, piece->loop) != FLUID_OK || fluid_player_play(player) != FLUID_OK) {
        delete_fluid_player(player);
        return E_FAIL;
    }
    piece->player = player;
    s.playing.push_back(piece);
    return S_OK;
}

HResult music_stop(MusicPiece* piece, uint32_t)
{
    Synth& s = state();
    if (!piece || !s.synth)
        return DSERR_UNINITIALIZED;
    detail::MixerLock lock(*s.mixer);
    stop_locked(s, piece);
    return S_OK;
}

HResult music_set_repeats(MusicPiece* piece, int32_t repeats)
{
    if (!piece)
        return E_INVALIDARG;
    piece->loop = repeats < 0 ? -1 : int(std::min<int64_t>(int64_t(repeats) + 1, INT_MAX));
    return S_OK;
}

bool music_is_playing(MusicPiece* piece)
{
    Synth& s = state();
    if (!piece || !s.synth)
        return false;
    detail::MixerLock lock(*s.mixer);
    return piece->player && fluid_player_get_status(piece->player) == FLUID_PLAYER_PLAYING;
}

HResult music_set_master_volume(long centi_db)
{
    Synth& s = state();
    if (!s.synth)
        return DSERR_UNINITIALIZED;
    const double gain = std::min(0.2 * detail::volume_gain(centi_db), 10.0);
    detail::MixerLock lock(*s.mixer);
    fluid_synth_set_gain(s.synth, float(gain));
    return S_OK;
}

void music_free(MusicPiece* piece)
{
    if (!piece)
        return;
    Synth& s = state();
    if (s.synth) {
        detail::MixerLock lock(*s.mixer);
        stop_locked(s, piece);
    }
    delete piece;
}

void music_shutdown()
{
    Synth& s = state();
    if (!s.synth)
        return;
    {
        detail::MixerLock lock(*s.mixer);
        while (!s.playing.empty())
            stop_locked(s, s.playing.back());
        s.mixer->set_music(nullptr, nullptr);
    }
    release_synth(s);
}

}  // namespace host
