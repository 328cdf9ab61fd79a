/*
 * Brings music from a file chunk to a playable segment. LoadSegment copies the chunk into rgbData,
 * and MakeSegment has the music host build a piece from those bytes and wraps it in a segment that
 * owns it. Init must succeed first: until then both calls report success and leave *out unwritten,
 * so a caller has to preset it.
 */
#include "win32/MMusicManager.h"

#include <new>

#include "host/music.h"
#include "win32/BFile.h"
#include "win32/MMusicSegment.h"

using host::HResult;

MMusicManager* MMusicManager::pInstance = nullptr;

namespace {
// A 'midi' chunk larger than this is damage, not music.
constexpr long kMaxMusicBytes = 16L << 20;
}  // namespace

MMusicManager* MMusicManager::GetInstance()
{
    if (!pInstance)
        pInstance = new MMusicManager;
    return pInstance;
}

void MMusicManager::DestroyInstance() { delete pInstance; }

MMusicManager::~MMusicManager()
{
    if (bInitialised)
        host::music_shutdown();
    pInstance = nullptr;
}

HResult MMusicManager::Init(host::Hwnd, host::AudioDevice* device, int channels, int pathType)
{
    const HResult hr = host::music_init(device, channels, pathType);
    if (host::Succeeded(hr))
        bInitialised = 1;
    return hr;
}

MResult MMusicManager::LoadSegment(MMusicSegment** out, BFile* file, int download, int midi)
{
    if (!bInitialised)
        return MRES_OK;
    const long n = file->GetRemaining();
    // Dropped before the size check, so GetData is empty after a refused chunk.
    rgbData = {};
    if (n <= 0 || n > kMaxMusicBytes)
        return MERR_MUSIC_SEGMENT;
    // n is capped, so rounding up to a multiple of 8 cannot overflow.
    rgbData.assign((size_t(n) + 7) & ~size_t(7), 0);
    // Only n bytes are read, so the padding stays zero: 13 bytes left give a 16-byte buffer ending
    // in three zeros.
    file->Read(rgbData.data(), n);
    const HResult hr = MakeSegment(out, rgbData.data(), uint32_t(rgbData.size()), download, midi);
    return host::Failed(hr) ? MERR_MUSIC_SEGMENT : MRES_OK;
}

HResult MMusicManager::MakeSegment(MMusicSegment** out, const uint8_t* data, uint32_t size, int download, int)
{
    if (!bInitialised)
        return host::S_OK;
    if (!out)
        return host::E_INVALIDARG;
    host::MusicPiece* piece = nullptr;
    HResult hr = host::music_make_piece(data, size, &piece);
    if (host::Failed(hr))
        return hr;
    auto* segment = new (std::nothrow) MMusicSegment(piece);
    // Without a segment nobody owns the piece, so it is freed here.
    if (!segment) {
        host::music_free(piece);
        return host::E_OUTOFMEMORY;
    }
    if (download)
        segment->Download();
    *out = segment;
    return host::S_OK;
}
