// What each seed of the WAVE fuzz corpus stands for: files named ok-* must
// make a sound, files named bad-* must be refused. (FuzzReplay.wave runs the
// same seeds through the fuzz target itself.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SoundFixture.h"
#include "fuzz/wave_input.h"

namespace {

using WaveCorpus = SoundHost;

TEST_F(WaveCorpus, EverySeedLoadsOrIsRefusedAsItsNameSays)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VQ_FIXTURE_DIR "/wave")) {
        const std::string name = entry.path().filename().string();
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const host::HResult hr = vqfuzz::RunWaveInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        if (name.starts_with("ok-"))
            EXPECT_TRUE(host::Succeeded(hr)) << name << " " << std::hex << hr;
        else
            EXPECT_TRUE(host::Failed(hr)) << name;
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}

}  // namespace
