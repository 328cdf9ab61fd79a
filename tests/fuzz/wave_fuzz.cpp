// libFuzzer target for the WAVE reader: any bytes as a 'wave' chunk's
// payload must load or be refused, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>

#include "fuzz/wave_input.h"
#include "host/host.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    host::Config config = host::default_config();
    config.headless = true;
    host::init(config);
    MSoundManager::GetInstance()->Init(1, host::DSSCL_PRIORITY, 2, 22050, 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vqfuzz::RunWaveInput(data, size);
    return 0;
}
