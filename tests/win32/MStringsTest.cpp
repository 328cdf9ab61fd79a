// The text toolbox: every write stays inside the destination and leaves it
// terminated; comparisons and conversions as tables.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "win32/MStrings.h"

namespace {

// This character appears in none of the texts placed in a Field, so a guard that differs was
// overwritten.
constexpr char kGuard = '#';

// A destination of `size` bytes followed by guard bytes that must survive.
struct Field {
    // The start text must fit in n bytes with its terminator, or the constructor itself would
    // write over the guards. With n = 0 nothing is copied and all 32 bytes are guards.
    explicit Field(size_t n, const char* start = "") : size(n)
    {
        std::memset(bytes, kGuard, sizeof bytes);
        if (n > 0)
            std::memcpy(bytes, start, std::strlen(start) + 1);
    }
    bool GuardsIntact() const
    {
        for (size_t i = size; i < sizeof bytes; ++i)
            if (bytes[i] != kGuard)
                return false;
        return true;
    }
    // Stops at the end of the field, so a missing terminator does not pull guard bytes into the
    // text.
    std::string Text() const { return std::string(bytes, strnlen(bytes, size)); }
    // A field of no bytes has no room for a terminator and counts as terminated.
    bool Terminated() const { return size == 0 || std::memchr(bytes, 0, size) != nullptr; }
    size_t size;
    char bytes[32];
};

// One row shape serves the copy and append tables; a test ignores the members it has no use for.
struct CopyCase {
    const char* what;
    size_t size;
    const char* start;
    const char* src;
    size_t n;  // CopyN and AppendN
    const char* expected;
};

// Uses checks that do not stop the test, so one bad row still lets the others report.
void ExpectSound(const Field& f, const CopyCase& c)
{
    EXPECT_TRUE(f.GuardsIntact()) << c.what;
    EXPECT_TRUE(f.Terminated()) << c.what;
    EXPECT_EQ(f.Text(), c.expected) << c.what;
}

TEST(MStrings, CopyIsBoundedAndTerminates)
{
    const CopyCase cases[] = {
        {"fits", 8, "", "abc", 0, "abc"},
        {"exactly fits", 4, "", "abc", 0, "abc"},
        {"cut", 4, "", "abcdef", 0, "abc"},
        {"empty source", 4, "xyz", "", 0, ""},
        {"one byte", 1, "", "abc", 0, ""},
    };
    for (const CopyCase& c : cases) {
        Field f(c.size, "");
        const int written = MStrings().Copy(f.bytes, f.size, c.src);
        ExpectSound(f, c);
        // The result counts the bytes written with the terminator. "abcdef" cut to four bytes
        // gives "abc" and 4, and a field of one byte gives 1 for the terminator alone.
        EXPECT_EQ(written, static_cast<int>(std::strlen(c.expected)) + 1) << c.what;
    }
    Field none(0);
    // With no room even for a terminator, nothing is written and the count is 0.
    EXPECT_EQ(MStrings().Copy(none.bytes, 0, "abc"), 0);
    EXPECT_TRUE(none.GuardsIntact());
}

TEST(MStrings, CopyHandlesOverlapAndArrays)
{
    char text[16] = "0123456789";
    // The source starts three bytes into the destination. Seven characters and the terminator are
    // moved, hence 8, and a copy that overwrote its source too early would garble them.
    EXPECT_EQ(MStrings().Copy(text, sizeof text, text + 3), 8);
    EXPECT_STREQ(text, "3456789");
    char small[4];
    EXPECT_EQ(MStrings().Copy(small, "Vellquorrant"), 4) << "the array form knows its size";
    EXPECT_STREQ(small, "Vel");
}

TEST(MStrings, CopyNZeroFillsAndTerminates)
{
    const CopyCase cases[] = {
        {"ten characters, n 4", 16, "", "0123456789", 4, "0123"},
        {"shorter source", 16, "", "ab", 6, "ab"},
        {"n beyond the buffer", 4, "", "0123456789", 10, "012"},
        {"n 0", 8, "xyz", "abc", 0, ""},
    };
    for (const CopyCase& c : cases) {
        Field f(c.size, c.start);
        EXPECT_EQ(MStrings().CopyN(f.bytes, f.size, c.src, c.n), f.bytes);
        ExpectSound(f, c);
        // At most size - 1 characters fit before the terminator. For "ab" with n = 6 in 16 bytes,
        // bytes 2 to 6 must be zero; for n = 10 in 4 bytes the field is 3, so only byte 3 is
        // checked.
        const size_t field = std::min(c.n, c.size - 1);
        for (size_t i = std::strlen(c.expected); i <= field; ++i)
            EXPECT_EQ(f.bytes[i], '\0') << c.what << " byte " << i;
    }
}

TEST(MStrings, AppendsAreBoundedAndTerminate)
{
    // In the cut row "file: " takes six of eight bytes, which leaves room for 'a' and the
    // terminator.
    const CopyCase cases[] = {
        {"fits", 16, "file: ", "abc", SIZE_MAX, "file: abc"},
        {"cut at the end", 8, "file: ", "abc", SIZE_MAX, "file: a"},
        {"full already", 4, "abc", "d", SIZE_MAX, "abc"},
        {"n limits", 16, "ab", "cdef", 2, "abcd"},
        {"n 0 terminates", 16, "ab", "cdef", 0, "ab"},
    };
    for (const CopyCase& c : cases) {
        Field f(c.size, c.start);
        // SIZE_MAX marks the rows for Append, which has no limit of its own and returns 0. AppendN
        // returns the destination instead.
        if (c.n == SIZE_MAX)
            EXPECT_EQ(MStrings().Append(f.bytes, f.size, c.src), 0);
        else
            EXPECT_EQ(MStrings().AppendN(f.bytes, f.size, c.src, c.n), f.bytes);
        ExpectSound(f, c);
    }
    // A destination without any terminator is cut at its last byte.
    Field unterminated(4);
    // Overwrites the terminator set by the constructor. Append must find the end within four
    // bytes, put a zero in the last one and drop the "y".
    std::memset(unterminated.bytes, 'x', 4);
    MStrings().Append(unterminated.bytes, 4, "y");
    ExpectSound(unterminated, {"unterminated", 4, "", "", 0, "xxx"});
}

TEST(MStrings, Comparisons)
{
    struct Case {
        const char* a;
        const char* b;
        int unsignedResult;
        int signedResult;
    } cases[] = {
        {"abc", "abc", 0, 0},
        {"", "", 0, 0},
        {"abc", "abd", -1, -1},
        {"abd", "abc", 1, 1},
        {"ab", "abc", -1, 1},  // only the unsigned form puts a prefix first
        {"abc", "ab", 1, 1},
        {"\xe9", "e", 1, -1},  // bytes 128 to 255 are negative when signed
        {"e", "\xe9", -1, 1},
        {"\xe9", "", 1, -1},
    };
    // Results are exactly -1, 0 or 1, not just a sign. The byte 0xE9 is 233 unsigned, above 'e' at
    // 101, but -23 signed, which puts it below 'e' and even below the terminator.
    for (const Case& c : cases) {
        EXPECT_EQ(MStrings().Compare(c.a, c.b), c.unsignedResult) << c.a << " / " << c.b;
        EXPECT_EQ(MStrings::CompareSigned(c.a, c.b), c.signedResult) << c.a << " / " << c.b;
    }
    EXPECT_EQ(MStrings().Length("Vellquorrant"), 12);
    EXPECT_EQ(MStrings().Length(""), 0);
}

TEST(MStrings, IntToText)
{
    // The values cover the step from nine to ten digits and both ends of the range. INT_MIN cannot
    // be negated within an int, so it needs care. Its text is the longest, with 11 characters and
    // a terminator.
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {10, "10"}, {-2007, "-2007"}, {999999999, "999999999"},
        {1000000000, "1000000000"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
    };
    for (const auto& [value, text] : cases) {
        char buffer[16];
        std::memset(buffer, kGuard, sizeof buffer);
        EXPECT_EQ(MStrings::IntToText(value, buffer), buffer);
        EXPECT_STREQ(buffer, text);
        // The byte after the terminator must be untouched, so callers may size their buffers by
        // the text alone.
        EXPECT_EQ(buffer[std::strlen(text) + 1], kGuard) << text;
    }
}

TEST(MStrings, TextToNumbers)
{
    // Leading white space is skipped, one sign is taken, and digits are read up to the first other
    // character. "0x1F" therefore gives 0, as does text without a number.
    const std::pair<const char*, long> cases[] = {
        {"42", 42}, {"  -17x", -17}, {"+8", 8}, {"", 0}, {"abc", 0}, {"07", 7}, {"0x1F", 0},
        {"\t\n 12 34", 12},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(MStrings::TextToInt(text), value) << text;
        EXPECT_EQ(MStrings::TextToLong(text), value) << text;
        // This form stores the number and returns it too. Starting from -1 shows that a result of
        // 0 was really written.
        int out = -1;
        EXPECT_EQ(MStrings::TextToInt(text, &out), value);
        EXPECT_EQ(out, value);
    }
    // One more than INT_MAX, so the conversion must not pass through an int.
    EXPECT_EQ(MStrings::TextToLong("2147483648"), 2147483648L);
}

TEST(MStrings, CutSkipAndReplace)
{
    char filter[] = "Puzzle|*.puz|";
    // SkipPast moves this pointer itself. "Puzzle|" is seven characters, so the first call leaves
    // it at 7; the second passes "*.puz|" and leaves it at 13, on the terminator.
    char* cursor = filter;
    EXPECT_EQ(MStrings::SkipPast(cursor, '|'), filter + 7);
    EXPECT_STREQ(cursor, "*.puz|");
    EXPECT_EQ(MStrings::SkipPast(cursor, '|'), filter + 13);
    EXPECT_STREQ(cursor, "");
    EXPECT_EQ(MStrings::SkipPast(cursor, '|'), nullptr);
    EXPECT_EQ(cursor, filter + 13) << "a miss leaves the cursor";
    EXPECT_EQ(MStrings::SkipPast(cursor, '\0'), nullptr) << "never past the terminator";

    // Each bar becomes a terminator, so the array now holds "Puzzle" and "*.puz" as two strings in
    // a row, and a plain comparison sees only the first.
    MStrings::ReplaceChar(filter, '|', '\0');
    EXPECT_STREQ(filter, "Puzzle");
    char path[] = "C:\\Games\\level.puz";
    MStrings::ReplaceChar(path, '\\', '/');
    EXPECT_STREQ(path, "C:/Games/level.puz");
    // The result points at the place of the dot, index 14, where the text now ends. With no dot
    // left the second call returns null and changes nothing.
    EXPECT_EQ(MStrings::CutAt(path, '.'), path + 14);
    EXPECT_STREQ(path, "C:/Games/level");
    EXPECT_EQ(MStrings::CutAt(path, '.'), nullptr);
    EXPECT_STREQ(path, "C:/Games/level");
}

}  // namespace
