/*
 * Gives a test process a throwaway folder tree, and host settings that stay inside it.
 * IsolateUserFolders() has to run first, because the other helpers build their paths on the root
 * it stores. The config value helpers go through the host's settings store instead.
 */
#include "support/TestEnv.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "host/host.h"
#include "host/store.h"

namespace vqtest {
namespace {
std::string g_root;

void CleanUp()
{
    // Taking an error code keeps a failed removal from throwing, which would terminate the process
    // inside an exit handler.
    std::error_code ec;
    if (!g_root.empty())
        std::filesystem::remove_all(g_root, ec);
}
}  // namespace

void IsolateUserFolders()
{
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/vqtest-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made)
        throw std::runtime_error("cannot make a temporary directory");
    g_root = made;
    for (const char* sub : {"home", "config", "runtime"})
        std::filesystem::create_directories(g_root + "/" + sub);
    // The XDG rules want the runtime folder open to its owner alone.
    std::filesystem::permissions(g_root + "/runtime", std::filesystem::perms::owner_all);
    setenv("HOME", (g_root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_root + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_root + "/runtime").c_str(), 1);
    setenv("VELLQUORRANT_HEADLESS", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::atexit(CleanUp);
}

const std::string& TempRoot() { return g_root; }

std::string MakeTempDir(const char* stem)
{
    // All stems share the counter: "lock" and then "options" give lock1 and options2.
    static int counter = 0;
    std::string dir = g_root + "/" + stem + std::to_string(++counter);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string WriteTempFile(const char* name, const std::string& bytes)
{
    std::string path = g_root + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace vqtest

namespace vqtest {

host::Config HeadlessConfig()
{
    host::Config config = host::default_config();
    config.headless = true;
    // Every call makes a new lock folder, so two configurations never share one.
    config.lock_dir = MakeTempDir("lock");
    return config;
}

namespace {
constexpr const char* kConfigKey = "Software\\Orlisca\\Vellquorrant\\Config";
}  // namespace

bool StoreConfigValue(const char* name, uint32_t value)
{
    host::HKey config = 0;
    if (host::reg_create_key(host::HKEY_LOCAL_MACHINE, kConfigKey, &config) != 0)
        return false;
    return host::reg_set_value(config, name, host::REG_DWORD, &value, sizeof value) == 0;
}

bool ReadConfigValue(const char* name, uint32_t* value)
{
    host::HKey config = 0;
    uint32_t size = sizeof *value;
    // The && stops at a missing key, so the query runs only with an opened handle.
    return host::reg_open_key(host::HKEY_LOCAL_MACHINE, kConfigKey, &config) == 0 &&
           host::reg_query_value(config, name, nullptr, value, &size) == 0;
}

}  // namespace vqtest
