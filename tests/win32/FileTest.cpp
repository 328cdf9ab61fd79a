/*
 * Exercises MFileMMIO against real temporary files: byte order, line reading, seeking, existence
 * tests, writing, and the points at which it raises CFileException. Most failures are identified
 * by the line number the exception carries, which RaisedLine turns into a value to compare. The
 * expected numbers are therefore tied to the places in MFileMMIO that raise, and have to change
 * with them. OpenFile supplies a file already open on given bytes, while tests that need a
 * particular mode or a second Open handle the object themselves. The last tests cover MFileSpec,
 * whose directory and name Open joins into one path.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

#include "common/CException.h"
#include "support/TestEnv.h"
#include "win32/MFileMMIO.h"
#include "win32/MFileSpec.h"

namespace {

// Runs a step and returns the line of the CFileException it raised (0 if none).
template <class Step>
int RaisedLine(Step step)
{
    // Only CFileException is caught, so anything else escapes and fails the test. The source name
    // is checked here as well, because a line number means nothing without its file.
    try {
        step();
    } catch (const CFileException& e) {
        EXPECT_STREQ(e.pszFile, "Code/win32/MFileMMIO");
        return e.nLine;
    }
    return 0;
}

// Writes the bytes to a temporary file and opens it for reading. The path is a local, non-const
// string because Open takes writable text and may convert its separators.
struct OpenFile {
    MFileMMIO file;
    explicit OpenFile(const std::string& bytes, int order = BFILE_LITTLE_ENDIAN)
    {
        std::string path = vqtest::WriteTempFile("open.bin", bytes);
        file.Open(path.data(), BFILE_READ, order);
    }
};

// Big-endian reads reverse the bytes in memory: 01 02 03 04 arrives as 04 03 02 01, which a
// little-endian machine reads as the number 0x01020304. The single byte 07 has nothing to reverse.
// Little-endian files are copied as they are, giving 0x04030201.
TEST(FileMMIO, ByteOrderDecidesReversal)
{
    OpenFile big(std::string("\x01\x02\x03\x04\x01\x02\x03\x04\x07", 9), BFILE_BIG_ENDIAN);
    uint8_t four[4];
    big.file.ReadValue(four, 4);
    EXPECT_EQ(0, std::memcmp(four, "\x04\x03\x02\x01", 4));
    int32_t value = 0;
    EXPECT_EQ(4, big.file.ReadLong(&value));
    EXPECT_EQ(0x01020304, value);
    uint8_t one = 0;
    big.file.ReadValue(&one, 1);
    EXPECT_EQ(7, one);

    OpenFile little(std::string("\x01\x02\x03\x04", 4));
    little.file.ReadLong(&value);
    EXPECT_EQ(0x04030201, value);
}

TEST(FileMMIO, UnknownByteOrderKeepsThePreviousFlag)
{
    std::string path = vqtest::WriteTempFile("order.bin", std::string("\x01\x02", 2));
    MFileMMIO file;
    file.Open(path.data(), BFILE_READ, BFILE_BIG_ENDIAN);
    file.Close();
    // 7 is neither byte order, so the reversal set by the first Open survives both Close and this
    // Open; 01 02 is read back with 02 first.
    file.Open(path.data(), BFILE_READ, 7);
    uint8_t two[2];
    file.ReadValue(two, 2);
    EXPECT_EQ(2, two[0]);
}

TEST(FileMMIO, ShortReadLongLeavesNoStaleBytes)
{
    OpenFile f(std::string("\xAA\xBB", 2));
    // Starting from -1 sets every bit, so the two bytes missing from the file would show as
    // 0xFFFFBBAA if ReadLong did not clear them.
    int32_t value = -1;
    EXPECT_EQ(2, f.file.ReadLong(&value));
    EXPECT_EQ(0xBBAA, value);
}

// The size includes the terminator. Size 2 therefore reads only "c", and size 1 reads nothing and
// returns 0 without losing data: the next call goes on with "d\n". The last line has no line feed
// and simply ends with the file.
TEST(FileMMIO, ReadLineKeepsTheLineFeedAndHonoursTheSize)
{
    OpenFile f("ab\r\ncd\nefgh");
    char line[8];
    EXPECT_EQ(4, f.file.ReadLine(line, sizeof line));
    EXPECT_STREQ("ab\r\n", line);
    EXPECT_EQ(1, f.file.ReadLine(line, 2));
    EXPECT_STREQ("c", line);
    EXPECT_EQ(0, f.file.ReadLine(line, 1));
    EXPECT_STREQ("", line);
    EXPECT_EQ(2, f.file.ReadLine(line, sizeof line));
    EXPECT_STREQ("d\n", line);
    EXPECT_EQ(4, f.file.ReadLine(line, sizeof line));
    EXPECT_STREQ("efgh", line);
}

TEST(FileMMIO, ReadNonEmptyLine)
{
    struct Case {
        std::string bytes;
        long size;
        std::vector<std::string> lines;
    };
    // Blank lines are skipped, a lone CR ends a line just as LF does, and an empty result means
    // that the file has run out.
    const Case cases[] = {
        {"\r\n\r\nabc\r\n", 33, {"abc", ""}},
        {"abc", 33, {"abc", ""}},
        {"\r\n", 33, {""}},
        {"one\rtwo\nthree\r\n", 33, {"one", "two", "three"}},
        // An overlong line is cut to the buffer and its rest skipped.
        {"abcdefgh\nxy\n", 4, {"abc", "xy"}},
    };
    for (const Case& c : cases) {
        OpenFile f(c.bytes);
        for (const std::string& want : c.lines) {
            char line[33];
            // The filler exposes an overrun: with size 4, line[4] must still be 'Z' after the
            // call. For size 33 the buffer's last byte is looked at instead, which these short
            // lines never reach.
            std::memset(line, 'Z', sizeof line);
            f.file.ReadNonEmptyLine(line, c.size);
            EXPECT_EQ(want, line) << c.bytes;
            EXPECT_EQ('Z', line[c.size < 33 ? c.size : 32]) << "wrote past the buffer";
        }
    }
}

TEST(FileMMIO, RaisePoints)
{
    std::string path = vqtest::WriteTempFile("raise.bin", "12345678");
    std::string missing = vqtest::TempRoot() + "/missing.bin";
    struct Case {
        const char* what;
        int line;
        std::function<void(MFileMMIO&)> step;
    };
    // The file holds 8 bytes, so asking for 9 is the smallest short read. Read and ReadBytes raise
    // at different points, while a missing file raises at the same one in both modes tried.
    const Case cases[] = {
        {"open twice", 59, [&](MFileMMIO& f) { f.Open(path.data(), 1, 1); f.Open(path.data(), 1, 1); }},
        {"missing file", 109, [&](MFileMMIO& f) { f.Open(missing.data(), 1, 1); }},
        {"missing, must exist", 109, [&](MFileMMIO& f) { f.Open(missing.data(), 2, 1); }},
        {"short Read", 177, [&](MFileMMIO& f) { char b[16]; f.Open(path.data(), 1, 1); f.Read(b, 9); }},
        {"short ReadBytes", 189, [&](MFileMMIO& f) { char b[16]; f.Open(path.data(), 1, 1); f.ReadBytes(b, 9); }},
        {"seek before start", 157, [&](MFileMMIO& f) { f.Open(path.data(), 1, 1); f.Seek(-4, 0); }},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that a file left open by one step cannot make the next
        // Open raise.
        MFileMMIO file;
        EXPECT_EQ(c.line, RaisedLine([&] { c.step(file); })) << c.what;
    }
}

// /dev/full takes every byte into the stream's buffer and fails when the
// buffer is written out: a write larger than the buffer fails at once.
TEST(FileMMIO, WriteErrorsRaiseAndAFailedCloseLetsGoOfTheFile)
{
    char device[] = "/dev/full";
    if (access(device, W_OK) != 0)
        GTEST_SKIP() << "no /dev/full on this system";
    const std::string big(1 << 16, 'x');
    struct Case {
        const char* what;
        int line;
        std::function<void(MFileMMIO&)> step;
    };
    // The three large writes are 65536 bytes and have to fail in the call itself. The Flush case
    // writes one byte, which stays in the buffer until Flush tries to write it out.
    const Case cases[] = {
        {"Write", 287, [&](MFileMMIO& f) { f.Write(big.data(), long(big.size())); }},
        {"WriteChecked", 299, [&](MFileMMIO& f) { f.WriteChecked(big.data(), long(big.size())); }},
        {"WriteString", 311, [&](MFileMMIO& f) { f.WriteString(big.c_str()); }},
        {"Flush", 374, [](MFileMMIO& f) { f.WriteByte(1); f.Flush(); }},
    };
    for (const Case& c : cases) {
        MFileMMIO file;
        ASSERT_EQ(MRES_OK, file.Open(device, BFILE_CREATE, BFILE_LITTLE_ENDIAN)) << c.what;
        EXPECT_EQ(c.line, RaisedLine([&] { c.step(file); })) << c.what;
    }
    // The stream is gone after a failed close: the object can open again,
    // and its destructor does not close the stream a second time.
    MFileMMIO file;
    file.Open(device, BFILE_CREATE, BFILE_LITTLE_ENDIAN);
    // The single byte is only buffered, so the error first appears in Close.
    file.WriteByte(1);
    EXPECT_EQ(127, RaisedLine([&] { file.Close(); }));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(MRES_OK, file.Open(device, BFILE_CREATE, BFILE_LITTLE_ENDIAN));
}

TEST(FileMMIO, FailedSecondOpenLeavesTheFirstOpen)
{
    std::string path = vqtest::WriteTempFile("keep.bin", "xy");
    MFileMMIO file;
    file.Open(path.data(), BFILE_READ, BFILE_BIG_ENDIAN);
    // The second Open asks for the other byte order, so the read below can tell whether it changed
    // anything before raising: 'y' comes first only if the reversal is still on.
    EXPECT_EQ(59, RaisedLine([&] { file.Open(path.data(), BFILE_READ, BFILE_LITTLE_ENDIAN); }));
    EXPECT_TRUE(file.IsOpen());
    char two[2];
    file.ReadValue(two, 2);
    EXPECT_EQ('y', two[0]) << "the swap flag was touched";
}

// In this mode a missing file is reported by the return code and not by an exception, unlike the
// opens for reading above.
TEST(FileMMIO, ExistenceTestLeavesNothingOpen)
{
    std::string path = vqtest::WriteTempFile("exists.bin", "x");
    std::string missing = vqtest::TempRoot() + "/nope.bin";
    MFileMMIO file;
    EXPECT_EQ(MRES_OK, file.Open(path.data(), BFILE_EXISTS, 1));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(MERR_FILE_MISSING, file.Open(missing.data(), BFILE_EXISTS, 1));
}

// The second argument selects the origin: 0 the start, 1 the current position, 2 the end. From 4,
// three further is 7; two before the end of 10 bytes is 8. Twenty before the end lies ahead of the
// start and returns -1, where the same mistake counted from the start raises.
TEST(FileMMIO, SeekSizeAndEnd)
{
    OpenFile f("0123456789");
    EXPECT_EQ(10, f.file.GetSize());
    EXPECT_EQ(4, f.file.Seek(4, 0));
    EXPECT_EQ(6, f.file.GetRemaining());
    EXPECT_EQ(4, f.file.Tell());
    EXPECT_EQ(7, f.file.Seek(3, 1));
    EXPECT_FALSE(f.file.IsEOF());
    EXPECT_EQ(8, f.file.Seek(-2, 2));
    EXPECT_EQ(-1, f.file.Seek(-20, 2)) << "a seek from the end never raises";
    f.file.Seek(0, 2);
    EXPECT_TRUE(f.file.IsEOF());
}

TEST(FileMMIO, WritesInBothByteOrdersReadBack)
{
    std::string path = vqtest::TempRoot() + "/written.bin";
    for (int order : {BFILE_BIG_ENDIAN, BFILE_LITTLE_ENDIAN}) {
        MFileMMIO out;
        out.Open(path.data(), BFILE_CREATE, order);
        EXPECT_EQ(0, out.WriteLong(uint32_t(0x11223344)));
        EXPECT_EQ(0, out.WriteLong(int32_t(-2)));
        EXPECT_EQ(0, out.WriteShort(0x5566));
        EXPECT_EQ(0, out.WriteByte(0x77));
        EXPECT_EQ(0, out.WriteString("ok"));
        EXPECT_EQ(MRES_OK, out.Flush());
        out.Close();

        MFileMMIO in;
        in.Open(path.data(), BFILE_READ, order);
        // 4 + 4 + 2 + 1 + 2 bytes: WriteString adds no terminator.
        ASSERT_EQ(13, in.GetSize());
        int32_t a = 0, b = 0;
        in.ReadLong(&a);
        in.ReadLong(&b);
        uint16_t s = 0;
        in.ReadValue(&s, 2);
        EXPECT_EQ(0x11223344, a);
        EXPECT_EQ(-2, b);
        EXPECT_EQ(0x5566, s);
        uint8_t raw[1];
        in.ReadBytes(raw, 1);
        // Reading back with the same order would also succeed if both directions were wrong in the
        // same way, so the first byte on disk is checked without any reversal.
        if (order == BFILE_BIG_ENDIAN) {
            MFileMMIO bytes;
            bytes.Open(path.data(), BFILE_READ, BFILE_LITTLE_ENDIAN);
            uint8_t first;
            bytes.ReadBytes(&first, 1);
            EXPECT_EQ(0x11, first) << "big-endian values start with the high byte";
        }
    }
}

TEST(FileMMIO, PathsAcceptBothSeparatorsAndAreConvertedInPlace)
{
    std::string dir = vqtest::MakeTempDir("sep");
    // WriteTempFile is given a name relative to the temporary root, so the root and its slash are
    // cut off the directory.
    vqtest::WriteTempFile((dir.substr(vqtest::TempRoot().size() + 1) + "/x.puz").c_str(), "x");
    std::string mixed = dir + "\\x.puz";
    MFileMMIO file;
    EXPECT_EQ(MRES_OK, file.Open(mixed.data(), BFILE_EXISTS, 1));
    EXPECT_EQ(std::string::npos, mixed.find('\\')) << "the caller's text is converted";
}

TEST(FileMMIO, OpenByLocationJoinsWithOneSeparator)
{
    std::string dir = vqtest::MakeTempDir("spec");
    vqtest::WriteTempFile((dir.substr(vqtest::TempRoot().size() + 1) + "/level.puz").c_str(), "x");
    // The directory is tried bare and with either separator at its end; each form has to lead to
    // the same file.
    for (std::string d : {dir, dir + "/", dir + "\\"}) {
        MFileSpec spec;
        std::strcpy(spec.szDir, d.c_str());
        spec.SetName("level.puz");
        MFileMMIO file;
        EXPECT_EQ(MRES_OK, file.Open(spec, BFILE_EXISTS, 1)) << d;
    }
}

TEST(FileMMIO, OverlongLocationIsAFileThatCannotBeOpened)
{
    MFileSpec spec;
    // 200 characters of directory, a separator and 100 of name make 301. memset writes no
    // terminator, so it is set by hand.
    std::memset(spec.szDir, 'd', 200);
    spec.szDir[200] = '\0';
    std::string name(100, 'n');
    spec.SetName(name.c_str());
    MFileMMIO file;
    EXPECT_EQ(MERR_FILE_MISSING, file.Open(spec, BFILE_EXISTS, 1));
    // The same location opened for reading raises at the point used for a missing file, so callers
    // need no separate case for a path that is too long.
    EXPECT_EQ(109, RaisedLine([&] { file.Open(spec, BFILE_READ, 1); }));
}

TEST(FileSpec, SetNameKeeps255Characters)
{
    MFileSpec spec;
    EXPECT_STREQ("", spec.szDir);
    // Of the 300 characters 255 are kept, and strlen confirms that the cut name is still
    // terminated.
    std::string name(300, 'a');
    spec.SetName(name.c_str());
    EXPECT_EQ(255u, std::strlen(spec.szName));
}

}  // namespace
