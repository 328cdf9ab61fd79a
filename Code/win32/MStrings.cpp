#include "win32/MStrings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// Puts at most n characters of src at dest, which has room for count
// characters and a terminator. Characters put.
size_t PutText(char* dest, size_t room, const char* src, size_t n)
{
    const size_t count = strnlen(src, n < room ? n : room);
    std::memmove(dest, src, count);
    dest[count] = '\0';
    return count;
}

// Where an append starts: the terminator, or the last byte of a buffer
// that holds none (which then becomes the terminator).
size_t AppendStart(char* dest, size_t size)
{
    const size_t length = strnlen(dest, size);
    return length < size ? length : size - 1;
}
}  // namespace

int MStrings::Copy(char* dest, size_t size, const char* src)
{
    if (size == 0)
        return 0;
    return static_cast<int>(PutText(dest, size - 1, src, size - 1) + 1);
}

char* MStrings::CopyN(char* dest, size_t size, const char* src, size_t n)
{
    if (size == 0)
        return dest;
    const size_t field = n < size - 1 ? n : size - 1;
    const size_t count = PutText(dest, field, src, field);
    std::memset(dest + count, 0, field - count + 1);
    return dest;
}

int MStrings::Append(char* dest, size_t size, const char* src)
{
    AppendN(dest, size, src, SIZE_MAX);
    return 0;
}

char* MStrings::AppendN(char* dest, size_t size, const char* src, size_t n)
{
    if (size == 0)
        return dest;
    const size_t start = AppendStart(dest, size);
    PutText(dest + start, size - 1 - start, src, n);
    return dest;
}

int MStrings::Length(const char* text) { return static_cast<int>(std::strlen(text)); }

int MStrings::Compare(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const auto x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

int MStrings::CompareSigned(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const auto x = static_cast<signed char>(*a), y = static_cast<signed char>(*b);
        if (x == 0)
            return y == 0 ? 0 : 1;
        if (x != y)
            return x < y ? -1 : 1;
    }
}

char* MStrings::CutAt(char* text, char c)
{
    char* at = std::strchr(text, c);
    if (at)
        *at = '\0';
    return at;
}

char* MStrings::SkipPast(char*& cursor, char c)
{
    char* at = c ? std::strchr(cursor, c) : nullptr;
    if (!at)
        return nullptr;
    cursor = at + 1;
    return cursor;
}

char* MStrings::IntToText(int value, char* buffer)
{
    // The magnitude in unsigned arithmetic, so the most negative int has one.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char* p = buffer;
    if (value < 0)
        *p++ = '-';
    uint64_t power = 10;
    int digits = 1;
    while (magnitude >= power) {
        power *= 10;
        ++digits;
    }
    for (power /= 10; digits-- > 0; power /= 10) {
        *p++ = static_cast<char>('0' + magnitude / power);
        magnitude %= power;
    }
    *p = '\0';
    return buffer;
}

// atoi is (int) strtol; strtol has defined results for every input.
int MStrings::TextToInt(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

int MStrings::TextToInt(const char* text, int* value) { return *value = TextToInt(text); }

long MStrings::TextToLong(const char* text) { return std::strtol(text, nullptr, 10); }

void MStrings::ReplaceChar(char* text, char from, char to)
{
    for (; *text; ++text)
        if (*text == from)
            *text = to;
}
