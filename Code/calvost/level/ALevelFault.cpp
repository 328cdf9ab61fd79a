/*
 * Keeps one fault per level text, the one on the lowest line, and words it for the level's author.
 */
#include "calvost/level/ALevelFault.h"

#include <cstdarg>
#include <cstdio>

void ALevelFault::Note(int line, const char* format, ...)
{
    if (Any() && nLine <= line)
        return;
    nLine = line > 0 ? line : 1;
    va_list args;
    va_start(args, format);
    std::vsnprintf(szWhat, sizeof szWhat, format, args);
    va_end(args);
}

void ALevelFault::Clear()
{
    nLine = 0;
    szWhat[0] = '\0';
}

void ALevelFault::Format(char* out, size_t size, const char* file, int level) const
{
    if (size == 0)
        return;
    std::snprintf(out, size, "%s: level %d, line %d: %s", file, level, nLine, szWhat);
}
