#pragma once
// The music service: starts the synthesizer on the effects' audio device
// and turns 'midi' chunks into segments. Without a soundfont it stays
// uninitialised and loading makes nothing, so the game plays silently.
#include <cstdint>
#include <vector>

#include "host/audio.h"
#include "host/winapi.h"
#include "win32/MResult.h"

class BFile;
class MMusicSegment;

class MMusicManager {
public:
    // The manager, created uninitialised on first use.
    static MMusicManager* GetInstance();
    // Deletes the manager (if any).
    static void DestroyInstance();
    // Stops all music, releases the synthesizer, frees the data; clears the
    // singleton. Segments still held stay safe to delete.
    ~MMusicManager();

    // Starts music on the device (the window is not needed here). 0, or the
    // system result (DSERR_NODRIVER without a soundfont).
    host::HResult Init(host::Hwnd hWnd, host::AudioDevice* pDS, int dwPChannels, int dwDefaultPathType);
    // Reads the rest of the file's current chunk (at most 16 MiB) into a
    // buffer rounded up to a multiple of 8 and zero-padded, and makes a
    // segment of it. Uninitialised: 0 and nothing made. 0 or
    // MERR_MUSIC_SEGMENT; a short read throws CFileException.
    MResult LoadSegment(MMusicSegment** ppSegment, BFile* pFile, int bDownloadNow, int bIsMidiFile);
    // A segment of standard MIDI data (read as such whatever the flag).
    // Uninitialised: 0 and nothing made. 0 or the system result.
    host::HResult MakeSegment(MMusicSegment** ppSegment, const uint8_t* pbData, uint32_t dwSize, int bDownloadNow,
                              int bIsMidiFile);

    // The bytes of the last music loaded, with their padding.
    const std::vector<uint8_t>& GetData() const { return rgbData; }

private:
    MMusicManager() = default;
    MMusicManager(const MMusicManager&) = delete;
    MMusicManager& operator=(const MMusicManager&) = delete;

    static MMusicManager* pInstance;
    int bInitialised = 0;
    std::vector<uint8_t> rgbData;
};
