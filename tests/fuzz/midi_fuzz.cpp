// libFuzzer target for the MIDI check and the music loader: any bytes as a
// 'midi' chunk's payload must load or be refused, never crash, read out of
// bounds or reach the synthesizer as music that will not play or loops
// without advancing.
#include <cstddef>
#include <cstdint>

#include "fuzz/midi_input.h"
#include "host/host.h"
#include "win32/MSoundManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    host::Config config = host::default_config();
    config.headless = true;
    host::init(config);
    MSoundManager::GetInstance()->Init(1, host::DSSCL_PRIORITY, 2, 22050, 16);
    // Without a soundfont only the check runs.
    MMusicManager::GetInstance()->Init(1, MSoundManager::GetInstance()->GetDirectSound(), 64,
                                       host::DMUS_APATH_DYNAMIC_STEREO);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vqfuzz::RunMidiInput(data, size);
    return 0;
}
