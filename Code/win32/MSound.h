#pragma once
// One effect: a buffer and its duplicates, all sharing one block of
// samples. The samples are read from the reader once, on the first fill,
// and kept: a refill never touches the file the reader was opened on.
#include <cstdint>
#include <memory>
#include <vector>

#include "host/audio.h"
#include "win32/BSound.h"
#include "win32/MWaveFile.h"

class MSound : public BSound {
public:
    // Takes the buffers (the first made, then its duplicates) and the reader.
    MSound(std::vector<host::SoundBuffer*> buffers, uint32_t dwDSBufferSize, MWaveFile* pWaveFile);
    ~MSound() override;

    int EmptyHookA(int unused) override;
    int IsPlaying() override;
    MResult Play(int bLoop) override;
    MResult Stop() override;
    MResult Pause() override;
    MResult Resume() override;
    MResult Toggle() override;
    long GetVolume() override;
    MResult SetVolume(float fVolume) override;

    // Recovers the buffer if lost, then copies the samples into it; the
    // rest is silence, or with bRepeatWavIfBufferLarger the samples again.
    // S_OK or the failure of the buffer or (on the first fill) the reader.
    host::HResult FillBuffer(host::SoundBuffer* pBuffer, int bRepeatWavIfBufferLarger);
    // 0 after a successful restore (*pbWasRestored = 1), 1 when the buffer
    // was not lost or is still lost, or a negative result.
    host::HResult RecoverLostBuffer(host::SoundBuffer* pBuffer, int* pbWasRestored);
    // The first buffer that is not playing, else a random one.
    host::SoundBuffer* PickBuffer();
    // Every buffer back to position 0: 0, 61 without buffers, 66.
    MResult Rewind();
    // The buffer at index (0 is the first made); nullptr past the end.
    host::SoundBuffer* GetBuffer(uint32_t index) const;

private:
    // Applies op to every buffer: 61 without buffers, 66 when any failed.
    MResult ForEveryBuffer(host::HResult (*op)(host::SoundBuffer*));
    uint8_t Silence() const;
    // Reads the reader's samples into rgbSamples, once.
    host::HResult KeepSamples();

    std::vector<host::SoundBuffer*> rgpBuffer;
    uint32_t dwDSBufferSize;
    std::unique_ptr<MWaveFile> pWaveFile;
    std::vector<uint8_t> rgbSamples;
    bool bSamplesKept = false;
    int bLoop = 0;
};
