// The program's texts are CP1252; SDL and the desktop want UTF-8.
#include <cstdint>

#include "host/shell_internal.h"

namespace host::detail {
namespace {

// 0x80..0x9F; 0 marks the five unassigned bytes (shown as U+FFFD).
constexpr uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Encodes in one to three bytes. There is no four-byte form, so cp must stay below 0x10000, as the
// byte values and kHigh entries do.
void append_utf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string cp1252_to_utf8(const char* text)
{
    std::string out;
    // A null text gives an empty string. Reading through unsigned char keeps bytes from 0x80 up
    // positive, so they index kHigh correctly.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); p && *p; ++p) {
        uint32_t cp = *p;
        // Bytes from 0xA0 up already equal their code points. Byte 0x80 becomes 0x20AC and leaves
        // as E2 82 AC.
        if (cp >= 0x80 && cp < 0xA0)
            cp = kHigh[cp - 0x80] ? kHigh[cp - 0x80] : 0xFFFD;
        append_utf8(out, cp);
    }
    return out;
}

}  // namespace host::detail
