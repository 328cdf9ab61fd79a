#include "host/music.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "host/audio_mixer.h"
#include "host/file.h"
#include "host/host.h"
#include "host/host_test.h"
#include "host/internal.h"
#include "host/midi_check.h"

namespace host {

struct MusicPiece {
    std::vector<uint8_t> data;
    int32_t repeats = 0;  // for the next play; -1 for ever
    fluid_player_t* player = nullptr;
    // The play in progress.
    int32_t passes_left = 0;  // to begin after the current one; -1 for ever
    int last_tick = -1;       // last tick the player reported; -1 before it loaded the data
    bool length_checked = false;  // the player's length of the data was looked at
};

namespace {

const char* const kSystemSoundfonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

// The synthesizer renders and plays in blocks of this many frames.
constexpr int kSynthBlock = 64;
// Distinct complaints of the synthesizer shown; the rest are dropped.
constexpr size_t kMaxComplaints = 32;

struct Synth {
    std::shared_ptr<detail::Mixer> mixer;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::vector<MusicPiece*> playing;  // pieces that hold a player
    std::set<std::string> complaints;  // shown since music_init
};

Synth& state()
{
    static Synth s;
    return s;
}

// Each distinct error of the synthesizer reaches stderr once: damaged
// music would repeat it at every pass. Calls into the synthesizer are
// serialised by the mixer lock, so the record needs no lock of its own.
void log_once(int, const char* message, void* context)
{
    auto& complaints = static_cast<Synth*>(context)->complaints;
    if (message && complaints.size() < kMaxComplaints && complaints.insert(message).second)
        std::fprintf(stderr, "vellquorrant: synthesizer: %s\n", message);
}

void route_synth_logs(Synth& s)
{
    s.complaints.clear();
    for (int level : {FLUID_PANIC, FLUID_ERR})
        fluid_set_log_function(level, log_once, &s);
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
}

// The player reports its tick as it moves; a tick below the last one is
// the start of a new pass.
int on_tick(void* context, int tick)
{
    auto* piece = static_cast<MusicPiece*>(context);
    if (tick < piece->last_tick && piece->passes_left > 0)
        --piece->passes_left;
    piece->last_tick = tick;
    return FLUID_OK;
}

// After each block: the player may begin at most one more pass before the
// next block, and only while passes are left, so a pass that takes no time
// cannot repeat within a block; data the player reads as lasting no ticks
// ends the piece at once.
void after_block(MusicPiece& piece)
{
    if (piece.last_tick < 0 || fluid_player_get_status(piece.player) != FLUID_PLAYER_PLAYING)
        return;
    if (!piece.length_checked) {
        piece.length_checked = true;
        if (fluid_player_get_total_ticks(piece.player) <= 0) {
            fluid_player_stop(piece.player);
            return;
        }
    }
    fluid_player_set_loop(piece.player, piece.passes_left != 0 ? 1 : 0);
}

void render_music(void* context, int16_t* out, int frames)
{
    Synth& s = *static_cast<Synth*>(context);
    for (int done = 0; done < frames; done += kSynthBlock) {
        int16_t* at = out + 2 * done;
        fluid_synth_write_s16(s.synth, std::min(kSynthBlock, frames - done), at, 0, 2, at, 1, 2);
        for (MusicPiece* piece : s.playing)
            after_block(*piece);
    }
}

// FluidSynth built with OpenMP loads soundfonts in parallel loops, whose
// runtime would keep an idle thread per core for the rest of the run; on
// this (the loading) thread one is enough. Without OpenMP nothing changes.
void load_on_one_thread()
{
    using SetThreads = void (*)(int);
    if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads")))
        set(1);
}

bool load_soundfont(fluid_synth_t* synth)
{
    load_on_one_thread();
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
    // One worker: the mixer asks for small blocks, which a pool of threads
    // would only wait on.
    return fluid_settings_setnum(settings, "synth.sample-rate", double(rate)) == FLUID_OK &&
           fluid_settings_setint(settings, "synth.cpu-cores", 1) == FLUID_OK &&
           fluid_settings_setstr(settings, "player.timing-source", "sample") == FLUID_OK &&
           fluid_settings_setint(settings, "synth.reverb.active", effects) == FLUID_OK &&
           fluid_settings_setint(settings, "synth.chorus.active", effects) == FLUID_OK;
}

HResult copy_piece(const void* smf, size_t n, MusicPiece** out)
{
    const auto* bytes = static_cast<const uint8_t*>(smf);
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

}  // namespace

HResult music_init(AudioDevice* device, int, int path_type)
{
    Synth& s = state();
    if (s.synth)
        return S_OK;
    route_synth_logs(s);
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
        mixer->set_music(render_music, &s);
    }
    detail::on_shutdown(music_shutdown);
    return S_OK;
}

bool music_is_initialised() { return state().synth != nullptr; }

HResult music_make_piece(const void* smf, size_t n, MusicPiece** out)
{
    if (!smf || !out)
        return E_INVALIDARG;
    if (!detail::is_playable_midi(static_cast<const uint8_t*>(smf), n))
        return E_FAIL;
    return copy_piece(smf, n, out);
}

HResult test::make_unchecked_piece(const void* smf, size_t n, MusicPiece** out) { return copy_piece(smf, n, out); }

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
    piece->passes_left = piece->repeats < 0 ? -1 : piece->repeats;
    piece->last_tick = -1;
    piece->length_checked = false;
    // The first pass, and one more that after_block keeps granting.
    const int passes = piece->passes_left != 0 ? 2 : 1;
    if (fluid_player_add_mem(player, piece->data.data(), piece->data.size()) != FLUID_OK ||
        fluid_player_set_loop(player, passes) != FLUID_OK ||
        fluid_player_set_tick_callback(player, on_tick, piece) != FLUID_OK || fluid_player_play(player) != FLUID_OK) {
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
    piece->repeats = repeats < 0 ? -1 : repeats;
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
