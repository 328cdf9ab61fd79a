#pragma once
// The text interface: byte strings ending with a zero byte, in fixed-size
// buffers owned by the callers. Every write is bounded by the destination's
// size in bytes and leaves the destination terminated (size 0: nothing is
// written).
#include <cstddef>

class BStrings {
public:
    // Copies src with its terminator (the areas may overlap); a longer src
    // is cut to size - 1 characters. Bytes written, terminator included.
    virtual int Copy(char* dest, size_t size, const char* src) = 0;
    // Copies at most n characters of src and zero-fills the rest of the n
    // bytes; the field ends at size - 1 and is always terminated. Returns dest.
    virtual char* CopyN(char* dest, size_t size, const char* src, size_t n) = 0;
    // Appends src, cut to fit. Returns 0.
    virtual int Append(char* dest, size_t size, const char* src) = 0;
    // Appends at most n characters of src, cut to fit. Returns dest.
    virtual char* AppendN(char* dest, size_t size, const char* src, size_t n) = 0;
    // Characters before the terminator.
    virtual int Length(const char* text) = 0;
    // Byte-wise unsigned comparison: -1 or 1 at the first difference (-1 when
    // a's byte is smaller; a text that ends first is smaller), 0 when equal.
    virtual int Compare(const char* a, const char* b) = 0;

protected:
    BStrings() = default;
    ~BStrings() = default;
};
