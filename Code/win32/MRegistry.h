#pragma once
// The registry holder: reads and writes values in the subkeys of the
// application key. Reads never fail visibly (the default stands in for any
// failure); writes report the registry result (0 success) and change nothing
// when the subkey cannot be opened or created, as when the application key
// is missing. Keys are never closed.
#include <cstdint>

#include "host/winapi.h"

class MRegistry {
public:
    // The holder, created with the root key on first use.
    static MRegistry* GetInstance(host::HKey root);
    // Clears the singleton; the caller frees the holder. The application key
    // stays, so values can still be written while the program winds down.
    ~MRegistry();
    MRegistry(const MRegistry&) = delete;
    MRegistry& operator=(const MRegistry&) = delete;

    // The key that every value operation works below: the application's
    // product key, stored by the application once it has opened it
    // (0, the default, when it is missing).
    static void SetApplicationKey(host::HKey key);
    static host::HKey GetApplicationKey();

    // Opens subkey below parent for reading; never creates.
    static long OpenKey(host::HKey parent, host::HKey* phKey, const char* pszSubkey);
    // Opens or creates subkey below parent for writing.
    static long CreateKey(host::HKey parent, host::HKey* phKey, const char* pszSubkey);
    // Reads a value of at most 4 bytes (type unchecked) into *plValue,
    // zeroed first; the default on any failure. Returns the query's result.
    static long ReadLong(int32_t* plValue, const char* pszName, int32_t lDefault, const char* pszSubkey);
    // Reads a text into a buffer of cbSize bytes, always terminated; a value
    // that does not fit with its terminator fails (234). On failure the
    // default is copied, cut to the buffer. Returns the query's result.
    static long ReadString(char* pszText, const char* pszName, const char* pszDefault, const char* pszSubkey,
                           uint32_t cbSize);
    // Creates the subkey, then stores a 32-bit REG_DWORD; the first failure.
    static long WriteLong(const char* pszName, int32_t lValue, const char* pszSubkey);
    // Creates the subkey, then stores a REG_SZ of the text's characters.
    static void WriteString(const char* pszName, const char* pszText, const char* pszSubkey);
    // Creates the subkey, then removes the value; the first failure.
    static long DeleteValue(const char* pszSubkey, const char* pszName);

    host::HKey GetRoot() const { return hkRoot; }

private:
    explicit MRegistry(host::HKey root) : hkRoot(root) {}

    static MRegistry* s_pInstance;
    static host::HKey s_hkApplication;
    host::HKey hkRoot;
};
