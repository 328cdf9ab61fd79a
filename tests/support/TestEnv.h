#pragma once
#include <cstdint>
#include <string>

namespace vqtest {

// Creates a temporary root and points HOME, XDG_CONFIG_HOME and
// XDG_RUNTIME_DIR below it; selects the headless back end.
void IsolateUserFolders();

// The temporary root made by IsolateUserFolders.
const std::string& TempRoot();

// A fresh empty directory below the temporary root.
std::string MakeTempDir(const char* stem);

// Writes bytes to a file below the temporary root and returns its path.
std::string WriteTempFile(const char* name, const std::string& bytes);

}  // namespace vqtest

namespace host {
struct Config;
}

namespace vqtest {

// The default configuration, headless, with a lock folder of its own.
host::Config HeadlessConfig();

// Stores a 32-bit value in the product's "Config" key of the running
// host's settings store, as an earlier run would have; false when it cannot
// be written.
bool StoreConfigValue(const char* name, uint32_t value);
// Reads such a value; false when it is missing.
bool ReadConfigValue(const char* name, uint32_t* value);

}  // namespace vqtest
