#pragma once
// The stateless text toolbox, built on the stack wherever a text is made.
// The array forms take the destination's size from its type; a pointer into
// a buffer must pass the bytes left after it.
#include <cstddef>

#include "win32/BStrings.h"

class MStrings : public BStrings {
public:
    int Copy(char* dest, size_t size, const char* src) override;
    char* CopyN(char* dest, size_t size, const char* src, size_t n) override;
    int Append(char* dest, size_t size, const char* src) override;
    char* AppendN(char* dest, size_t size, const char* src, size_t n) override;
    int Length(const char* text) override;
    int Compare(const char* a, const char* b) override;

    template <size_t N>
    int Copy(char (&dest)[N], const char* src) { return Copy(dest, N, src); }
    template <size_t N>
    char* CopyN(char (&dest)[N], const char* src, size_t n) { return CopyN(dest, N, src, n); }
    template <size_t N>
    int Append(char (&dest)[N], const char* src) { return Append(dest, N, src); }
    template <size_t N>
    char* AppendN(char (&dest)[N], const char* src, size_t n) { return AppendN(dest, N, src, n); }

    // Signed byte comparison, used as an equality test: -1 when a's byte is
    // smaller at the first difference, 1 when larger; when a ends: 0 if b
    // ends too, else 1. Bytes 128 to 255 count as negative.
    static int CompareSigned(const char* a, const char* b);
    // Ends text at the first c; that position, or nullptr when absent.
    static char* CutAt(char* text, char c);
    // Moves cursor just past the next c and returns it; nullptr (cursor
    // unchanged) when there is none. The terminator is never skipped.
    static char* SkipPast(char*& cursor, char c);
    // Signed decimal text, "-" then digits, into at least 12 bytes. Returns buffer.
    static char* IntToText(int value, char* buffer);
    // The C library's decimal conversion: white space, sign, digits; 0 when none.
    static int TextToInt(const char* text);
    // The same, also stored in *value.
    static int TextToInt(const char* text, int* value);
    static long TextToLong(const char* text);
    // Replaces every from by to, in place.
    static void ReplaceChar(char* text, char from, char to);
};
