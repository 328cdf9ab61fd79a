/*
 * Holds a whole level text in memory and cuts it into lines, counting line numbers for fault
 * messages as it goes.
 */
#include "calvost/level/ALevelText.h"

#include "win32/MFileMMIO.h"

bool ALevelText::Load(MFileMMIO& file, long n)
{
    if (n < 0 || n > kMaxSize)
        return false;
    std::string bytes(size_t(n), '\0');
    if (n > 0)
        file.Read(bytes.data(), n);
    *this = ALevelText(std::move(bytes));
    return true;
}

long ALevelText::NextLine(char* buffer, long size)
{
    const size_t end = sBytes.size();
    while (nPos < end && (sBytes[nPos] == '\r' || sBytes[nPos] == '\n')) {
        // CR LF ends one line, as do a lone CR and a lone LF.
        if (sBytes[nPos] == '\r' && nPos + 1 < end && sBytes[nPos + 1] == '\n')
            ++nPos;
        ++nPos;
        ++nNextLine;
    }
    if (nPos >= end)
        bPastEnd = true;
    nLine = nNextLine;
    const size_t start = nPos;
    while (nPos < end && sBytes[nPos] != '\r' && sBytes[nPos] != '\n')
        ++nPos;
    const long length = long(nPos - start);
    if (size > 0) {
        // Only the stored copy is cut; the full length returned reveals the cut.
        const long stored = length < size - 1 ? length : size - 1;
        sBytes.copy(buffer, size_t(stored), start);
        buffer[stored] = '\0';
    }
    return length;
}
