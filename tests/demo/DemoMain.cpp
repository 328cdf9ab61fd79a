// The demo's entry: its tests by default; with --window the program itself,
// on a real window unless VELLQUORRANT_HEADLESS is set, with its containers
// written to a fresh temporary working directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/WinMain.h"
#include "demo/DemoApp.h"
#include "host/host.h"
#include "support/TestEnv.h"

namespace {
bool WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

int RunWindow()
{
    char pattern[] = "/tmp/vq-demo-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const std::string dir = pattern;
    if (!WriteFile(dir + "/vellquorrassets.mm", demo::AssetContainer()) ||
        !WriteFile(dir + "/vellquorrdata00.mm", demo::DataContainer()))
        return 1;
    std::filesystem::current_path(dir);
    if (!host::init(host::default_config()))
        return 1;
    char commandLine[] = "";
    const int code = WinMain(host::module_instance(), nullptr, commandLine, 1);
    host::shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return code;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--window") == 0)
        return RunWindow();
    testing::InitGoogleTest(&argc, argv);
    vqtest::IsolateUserFolders();
    return RUN_ALL_TESTS();
}
