#include "win32/MFileSpec.h"

#include <cstring>

MFileSpec::MFileSpec() : szDir(), szName() {}

void MFileSpec::SetName(const char* name)
{
    const size_t n = name ? strnlen(name, sizeof szName - 1) : 0;
    std::memcpy(szName, name ? name : "", n);
    szName[n] = '\0';
}
