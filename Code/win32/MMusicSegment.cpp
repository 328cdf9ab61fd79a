/*
 * Forwards the playback of one owned piece to the music host and frees it on destruction. Play
 * refuses until Download has set bDownloaded, so Download comes first.
 */
#include "win32/MMusicSegment.h"

MMusicSegment::MMusicSegment(host::MusicPiece* piece) : pSegment(piece) {}

MMusicSegment::~MMusicSegment() { host::music_free(pSegment); }

host::HResult MMusicSegment::Play(uint32_t flags)
{
    if (!pSegment)
        return host::DSERR_UNINITIALIZED;
    if (!bDownloaded)
        return host::E_FAIL;
    return host::music_play(pSegment, flags);
}

host::HResult MMusicSegment::Download()
{
    bDownloaded = 1;
    return host::S_OK;
}

int MMusicSegment::IsPlaying() { return host::music_is_playing(pSegment) ? 1 : 0; }

host::HResult MMusicSegment::Stop(uint32_t flags) { return host::music_stop(pSegment, flags); }

host::HResult MMusicSegment::SetRepeats(int32_t repeats) { return host::music_set_repeats(pSegment, repeats); }

MResult MMusicSegment::SetVolume(float volume)
{
    // Half volume gives 2500 * 0.5 - 2500 = -1250, which is -12.5 dB; full volume gives 0.
    const long centiDb = volume < 0.01f ? host::DSBVOLUME_MIN : long(2500.0f * volume - 2500.0f);
    host::music_set_master_volume(centiDb);
    return MRES_OK;
}
