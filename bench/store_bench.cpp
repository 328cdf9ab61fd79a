// Settings store benchmark: loading a store file of N keys, and writing one
// change to it. Both should grow linearly with N (the fitted complexity is
// printed after the runs).
//
//   store_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/host.h"
#include "host/store.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProduct = "Software\\Orlisca\\Vellquorrant";

// A private folder for the store files, removed when the benchmark ends.
struct ScratchFolder {
    std::string path;
    ScratchFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        path = std::string(tmp && *tmp ? tmp : "/tmp") + "/store_bench-XXXXXX";
        if (!mkdtemp(path.data()))
            std::abort();
    }
    ~ScratchFolder() { fs::remove_all(path); }
};

const std::string& Folder()
{
    static const ScratchFolder folder;
    return folder.path;
}

// A store file holding `keys` keys below the product key, two values each,
// as a game that kept many records would leave it.
std::string StoreFile(const char* stem, int64_t keys)
{
    const std::string path = Folder() + "/" + stem + "-" + std::to_string(keys) + ".txt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "[HKLM\\" << kProduct << "]\n";
    for (int64_t i = 0; i < keys; ++i)
        out << "[HKLM\\" << kProduct << "\\Record" << i << "]\nBest=dword:0000002A\nName=\"record\"\n";
    return path;
}

// Starts the host on a store file and loads it; false when the key is missing.
bool Start(const std::string& path, host::HKey* product)
{
    host::Config config = host::default_config();
    config.headless = true;
    config.store_path = path;
    return host::init(config) &&
           host::reg_open_key(host::HKEY_LOCAL_MACHINE, kProduct, product) == host::ERROR_SUCCESS;
}

void BM_Load(benchmark::State& state)
{
    const std::string path = StoreFile("load", state.range(0));
    for (auto _ : state) {
        host::HKey product = 0;
        if (!Start(path, &product))
            state.SkipWithError("the store did not load");
        host::shutdown();
    }
    state.SetComplexityN(state.range(0));
}

void BM_Write(benchmark::State& state)
{
    const std::string path = StoreFile("write", state.range(0));
    host::HKey product = 0;
    if (!Start(path, &product))
        state.SkipWithError("the store did not load");
    uint32_t value = 0;
    for (auto _ : state) {
        ++value;
        if (host::reg_set_value(product, "Music", host::REG_DWORD, &value, sizeof value) != host::ERROR_SUCCESS)
            state.SkipWithError("the change was not written");
    }
    host::shutdown();
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_Load)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_Write)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
