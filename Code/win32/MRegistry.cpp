/*
 * Reads and writes registry values, each call first opening or creating its subkey below the
 * shared s_hkApplication and then working on the key it got. These operations are static and use
 * neither the holder nor its root, so what they depend on is SetApplicationKey having been called
 * before them.
 */
#include "win32/MRegistry.h"

#include <cstring>

#include "host/store.h"
#include "win32/MStrings.h"

MRegistry* MRegistry::s_pInstance = nullptr;
host::HKey MRegistry::s_hkApplication = 0;

// The root counts only on the call that creates the holder; later calls ignore it.
MRegistry* MRegistry::GetInstance(host::HKey root)
{
    if (!s_pInstance)
        s_pInstance = new MRegistry(root);
    return s_pInstance;
}

MRegistry::~MRegistry()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void MRegistry::SetApplicationKey(host::HKey key) { s_hkApplication = key; }
host::HKey MRegistry::GetApplicationKey() { return s_hkApplication; }

long MRegistry::OpenKey(host::HKey parent, host::HKey* phKey, const char* pszSubkey)
{
    return host::reg_open_key(parent, pszSubkey, phKey);
}

long MRegistry::CreateKey(host::HKey parent, host::HKey* phKey, const char* pszSubkey)
{
    return host::reg_create_key(parent, pszSubkey, phKey);
}

long MRegistry::ReadLong(int32_t* plValue, const char* pszName, int32_t lDefault, const char* pszSubkey)
{
    // Zeroed first, so a value shorter than 4 bytes leaves no stale bytes.
    *plValue = 0;
    host::HKey key = 0;
    OpenKey(s_hkApplication, &key, pszSubkey);  // a failure leaves key 0, which the query refuses
    uint32_t size = sizeof *plValue;
    const long result = host::reg_query_value(key, pszName, nullptr, plValue, &size);
    if (result != host::ERROR_SUCCESS)
        *plValue = lDefault;
    return result;
}

long MRegistry::ReadString(char* pszText, const char* pszName, const char* pszDefault, const char* pszSubkey,
                           uint32_t cbSize)
{
    // Not even a terminator fits, so pszText is left untouched and the default is not copied.
    if (cbSize == 0)
        return host::ERROR_MORE_DATA;
    host::HKey key = 0;
    OpenKey(s_hkApplication, &key, pszSubkey);
    uint32_t size = cbSize;
    long result = host::reg_query_value(key, pszName, nullptr, pszText, &size);
    // Texts come back terminated; any other value must leave room for one.
    if (result == host::ERROR_SUCCESS) {
        // With cbSize 8, a 5-byte value gets its terminator at index 5. A value of exactly 8 bytes
        // passes only if its last byte is already zero; otherwise it turns into a failure and the
        // default replaces it below.
        if (size < cbSize)
            pszText[size] = '\0';
        else if (pszText[cbSize - 1] != '\0')
            result = host::ERROR_MORE_DATA;
    }
    if (result != host::ERROR_SUCCESS)
        MStrings().Copy(pszText, cbSize, pszDefault ? pszDefault : "");
    return result;
}

long MRegistry::WriteLong(const char* pszName, int32_t lValue, const char* pszSubkey)
{
    host::HKey key = 0;
    // Any nonzero result leaves here, before a key that was not obtained is written to.
    if (const long result = CreateKey(s_hkApplication, &key, pszSubkey))
        return result;
    return host::reg_set_value(key, pszName, host::REG_DWORD, &lValue, sizeof lValue);
}

void MRegistry::WriteString(const char* pszName, const char* pszText, const char* pszSubkey)
{
    host::HKey key = 0;
    // pszText must not be null, as strlen reads it. The stored size leaves out the terminator, and
    // a failure is not reported to the caller.
    if (CreateKey(s_hkApplication, &key, pszSubkey) == host::ERROR_SUCCESS)
        host::reg_set_value(key, pszName, host::REG_SZ, pszText, static_cast<uint32_t>(std::strlen(pszText)));
}

long MRegistry::DeleteValue(const char* pszSubkey, const char* pszName)
{
    host::HKey key = 0;
    if (const long result = CreateKey(s_hkApplication, &key, pszSubkey))
        return result;
    return host::reg_delete_value(key, pszName);
}
