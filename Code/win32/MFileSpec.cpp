/*
 * Starts both strings empty and stores a null name as empty text.
 */
#include "win32/MFileSpec.h"

#include "win32/MStrings.h"

MFileSpec::MFileSpec()
{
    szDir[0] = '\0';
    szName[0] = '\0';
}

void MFileSpec::SetName(const char* text)
{
    MStrings().Copy(szName, text ? text : "");
}
