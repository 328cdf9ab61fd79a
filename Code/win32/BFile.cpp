/*
 * Holds the byte-order side of the file interface: SetByteOrder sets bSwap, and ReadValue and
 * SwapFields reverse bytes in place while it is set.
 */
#include "win32/BFile.h"

#include <algorithm>

#include "win32/MStrings.h"

long BFile::ReadValue(void* buffer, long n)
{
    const long got = Read(buffer, n);
    // A short read keeps its bytes in file order.
    if (bSwap && n > 1 && got == n)
        std::reverse(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + n);
    return got;
}

void BFile::SwapFields(void* record, const uint8_t* layout)
{
    if (!bSwap)
        return;
    uint8_t* field = static_cast<uint8_t*>(record);
    // Layout {2, 4, 2} reverses bytes 0 to 3, then 4 to 5.
    for (int i = 1; i <= layout[0]; ++i) {
        std::reverse(field, field + layout[i]);
        field += layout[i];
    }
}

void BFile::ConvertPath(char* path)
{
    // Paths may be written with either separator; this system uses '/'.
    MStrings::ReplaceChar(path, '\\', '/');
}

void BFile::SetByteOrder(int byteOrder)
{
    if (byteOrder == BFILE_BIG_ENDIAN)
        bSwap = 1;
    else if (byteOrder == BFILE_LITTLE_ENDIAN || byteOrder == 2)
        bSwap = 0;
}
