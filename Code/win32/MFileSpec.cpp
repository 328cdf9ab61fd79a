#include "win32/MFileSpec.h"

#include <cstring>

MFileSpec::MFileSpec()
{
    szDir[0] = '\0';
    szName[0] = '\0';
}

void MFileSpec::SetName(const char* text)
{
    std::strncpy(szName, text ? text : "", sizeof szName - 1);
    szName[sizeof szName - 1] = '\0';
}
