// Feeds arbitrary bytes to the settings store as its file, through the
// store's own calls, and checks what a damaged store promises: the product
// key is there, a change is written and reads back after a restart, and the
// same change written again gives the very same file (a kept line never
// turns into a value, a value never changes on its way through the file).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/host.h"
#include "host/store.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// One scratch folder per fuzzing process, removed when it ends; the store
// file is rewritten for every input. Memory-backed when it can be, as every
// write is synced.
struct ScratchFolder {
    std::string path;
    ScratchFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                 : tmp && *tmp                             ? tmp
                                                                           : "/tmp";
        path = base + "/store_fuzz-XXXXXX";
        Check(mkdtemp(path.data()) != nullptr);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
};

const std::string& Folder()
{
    static const ScratchFolder folder;
    return folder.path;
}

std::string StorePath() { return Folder() + "/registry.txt"; }

std::string ReadStore()
{
    std::ifstream in(StorePath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteStore(const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(StorePath().c_str(), "wb");
    Check(out && std::fwrite(data, 1, size, out) == size && std::fclose(out) == 0);
}

// Starts the host on the store file, finds the product key, stores value
// below it (checking the value already there when told) and stops the
// host. The file as written.
std::string StoreValue(uint32_t value, bool stored_before)
{
    host::Config config = host::default_config();
    config.headless = true;
    config.store_path = StorePath();
    Check(host::init(config));
    host::HKey product = 0, settings = 0;
    Check(host::reg_open_key(host::HKEY_LOCAL_MACHINE, "Software\\Orlisca\\Vellquorrant", &product) ==
          host::ERROR_SUCCESS);
    Check(host::reg_create_key(product, "Config", &settings) == host::ERROR_SUCCESS);
    if (stored_before) {
        uint32_t found = ~value, type = 0, size = sizeof found;
        Check(host::reg_query_value(settings, "Fuzz", &type, &found, &size) == host::ERROR_SUCCESS);
        Check(type == host::REG_DWORD && size == sizeof found && found == value);
    }
    Check(host::reg_set_value(settings, "Fuzz", host::REG_DWORD, &value, sizeof value) == host::ERROR_SUCCESS);
    host::shutdown();
    return ReadStore();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteStore(data, size);
    const uint32_t value = static_cast<uint32_t>(size) * 2654435761u;
    const std::string first = StoreValue(value, false);
    Check(StoreValue(value, true) == first);
    return 0;
}
