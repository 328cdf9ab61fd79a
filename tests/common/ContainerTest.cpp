/*
 * Checks reading and writing of chunked container files against bytes worked out by hand. Most
 * tests write a small file to the temporary directory, open it through CFileMM or CFileIFF, and
 * walk it by seeking an entry, descending into a chunk, reading and ascending. Damaged input is
 * made by patching a few bytes of a good container, and the exception's file and line then tell
 * which check caught it. Reading needs a successful open first, and each Descend is paired with an
 * Ascend before the next chunk at the same level.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "common/CException.h"
#include "common/CFileMM.h"
#include "support/ContainerBuilder.h"
#include "support/TestEnv.h"
#include "win32/MFileSpec.h"

namespace {

using vqtest::Chunk;
using vqtest::ContainerBuilder;
using vqtest::Le32;

// The file is written before the spec is returned, so callers can open it at once. Reusing a name
// in a later step replaces the content.
MFileSpec SpecOf(const std::string& name, const std::string& bytes)
{
    vqtest::WriteTempFile(name.c_str(), bytes);
    MFileSpec spec;
    std::strcpy(spec.szDir, vqtest::TempRoot().c_str());
    spec.SetName(name.c_str());
    return spec;
}

struct Raise {
    std::string file;
    int line = 0;
};

// Only CFileException is turned into a value; any other exception leaves the function and fails
// the test. A step that does not raise yields the defaults, which match no expected place.
Raise RaisedBy(const std::function<void()>& step)
{
    try {
        step();
    } catch (const CFileException& e) {
        return {e.pszFile, e.nLine};
    }
    return {};
}

void ExpectRaise(const Raise& got, const char* file, int line, const std::string& what)
{
    EXPECT_EQ(file, got.file) << what;
    EXPECT_EQ(line, got.line) << what;
}

// Two entries: a 3-byte chunk (padded) and a 9-byte one, then a 2-byte one.
std::string TwoEntryContainer()
{
    // The resulting 72 bytes have the table count at 20, the entry offsets at 24 and 28, and the
    // entries themselves at 32 and 44 (32 + 8 header + 3 bytes + 1 pad).
    return ContainerBuilder()
        .Entry()
        .Add(Chunk(CODE_FILE, "abc"))
        .Entry()
        .Add(Chunk(CODE_FILE, "123456789"))
        .Add(Chunk(CODE_FILE, "xy"))
        .Bytes();
}

// Leaves the file at the start of the next chunk, as Ascend also steps over a pad byte. The
// header's size excludes that byte, so it does not end up in the payload.
std::string ReadPayload(CFileMM& mm, uint32_t wantCode)
{
    ChunkHeader h;
    mm.Descend(&h);
    EXPECT_EQ(wantCode, h.nCode);
    std::string payload(h.nSize, '\0');
    mm.Read(payload.data(), long(h.nSize));
    mm.Ascend();
    return payload;
}

TEST(Container, HandWrittenLayoutOpensAndReads)
{
    // Codes appear reversed on disk; the 3-byte chunk carries a pad byte.
    const std::string bytes = std::string("FFIR") + Le32(4 + 16 + 12) + "LFMM" + " pam" + Le32(8) +
                              Le32(1) + Le32(28) + "elif" + Le32(3) + "abc" + '\0';
    MFileSpec spec = SpecOf("layout.mm", bytes);
    CFileMM mm;
    ASSERT_EQ(0, mm.Open(spec, BFILE_READ_EXISTING));
    EXPECT_EQ(CODE_CONTAINER, mm.nContainerCode);
    ASSERT_EQ(1, mm.nEntries);
    EXPECT_EQ(28, mm.SeekEntry(0));
    EXPECT_EQ("abc", ReadPayload(mm, CODE_FILE));
    // Reaching the end of the file shows that the pad byte was skipped.
    EXPECT_EQ(long(bytes.size()), mm.Tell());
    EXPECT_EQ(0, mm.Close());
}

TEST(Container, BuilderMatchesTheHandWrittenLayout)
{
    const std::string built = ContainerBuilder().Entry().Add(Chunk(CODE_FILE, "abc")).Bytes();
    const std::string hand = std::string("FFIR") + Le32(32) + "LFMM" + " pam" + Le32(8) + Le32(1) +
                             Le32(28) + "elif" + Le32(3) + "abc" + '\0';
    // The other tests take their files from ContainerBuilder, so it is held here against bytes
    // that do not depend on it.
    EXPECT_EQ(hand, built);
}

TEST(Container, EntriesAreSoughtAndChunksWalked)
{
    MFileSpec spec = SpecOf("two.mm", TwoEntryContainer());
    CFileMM mm;
    ASSERT_EQ(0, mm.Open(spec, BFILE_READ_EXISTING));
    ASSERT_EQ(2, mm.nEntries);
    // Seeking twice without loading keeps only the outer chunk entered.
    mm.SeekEntry(0);
    mm.SeekEntry(1);
    ChunkHeader h;
    mm.Descend(&h);
    EXPECT_EQ(9u, h.nSize);
    EXPECT_EQ(10, mm.GetRemaining()) << "the pad byte counts";
    mm.Ascend();
    EXPECT_EQ(0, mm.Tell() % 2) << "the next chunk starts at an even offset";
    EXPECT_EQ("xy", ReadPayload(mm, CODE_FILE));
    // Going back after entry 1 was read shows that entries can be sought in any order.
    mm.SeekEntry(0);
    EXPECT_EQ("abc", ReadPayload(mm, CODE_FILE));
    // Valid numbers run from 0 to nEntries - 1, so with two entries both -1 and 2 are just
    // outside.
    for (int n : {-1, 2})
        ExpectRaise(RaisedBy([&] { mm.SeekEntry(n); }), "Code/common/CFileMM", 152,
                    "entry " + std::to_string(n));
}

TEST(Container, AnyContainerCodeOpensAndAnEmptyTableSeeksNothing)
{
    std::string bytes = ContainerBuilder().Bytes();
    // Overwrites only the container code; the form code at offset 8 stays valid, and that one is
    // checked.
    std::memcpy(bytes.data(), "ABCD", 4);
    MFileSpec spec = SpecOf("empty.mm", bytes);
    CFileMM mm;
    ASSERT_EQ(0, mm.Open(spec, BFILE_READ_EXISTING));
    EXPECT_EQ(0, mm.nEntries);
    // The four letters read as a little-endian number, with 'A' (0x41) in the lowest byte.
    EXPECT_EQ(0x44434241u, mm.nContainerCode);
    ExpectRaise(RaisedBy([&] { mm.SeekEntry(0); }), "Code/common/CFileMM", 152, "empty table");
}

TEST(Container, MissingFileIsReportedByTheExistenceTest)
{
    MFileSpec spec;
    std::strcpy(spec.szDir, vqtest::TempRoot().c_str());
    spec.SetName("nowhere.mm");
    CFileMM mm;
    // With this mode a missing file is an ordinary return value, not an exception.
    EXPECT_EQ(MERR_FILE_MISSING, mm.Open(spec, BFILE_EXISTS));
    EXPECT_FALSE(mm.IsOpen());
}

TEST(Container, AscendWithNothingEnteredRaises)
{
    CFileIFF iff(CODE_CONTAINER, CODE_FORM_MM);
    ExpectRaise(RaisedBy([&] { iff.Ascend(); }), "Code/common/CFileIFF", 211, "empty stack");
}

// Damaged containers raise cleanly at open and leave the object closed and
// reusable.
TEST(Container, DamagedContainersRaiseAndClose)
{
    // The patches below use fixed offsets into this string: 4 container size, 8 form code, 12
    // table code, 16 table size, 20 entry count, 24 and 28 entry offsets.
    const std::string good = TwoEntryContainer();
    struct Case {
        const char* what;
        std::function<std::string()> make;
        const char* file;
        int line;
    };
    // Some values are chosen to defeat 32-bit arithmetic. A count of 0x40000001 times 4 wraps to
    // 4, and with the count field that makes 8, which would seem to fit the 12-byte table. A table
    // size of 0x7FFFFFF0 goes past the signed range once its position is added. A count of 3
    // simply needs 4 + 12 = 16 bytes.
    const Case cases[] = {
        {"empty file", [] { return std::string(); }, "Code/common/CFileIFF", 189},
        {"header cut short", [&] { return good.substr(0, 7); }, "Code/common/CFileIFF", 189},
        {"file shorter than the container", [&] { return good.substr(0, 30); },
         "Code/common/CFileIFF", 189},
        {"file one byte short", [&] { return good.substr(0, good.size() - 1); },
         "Code/common/CFileIFF", 189},
        {"huge container size",
         [&] {
             std::string b = good;
             vqtest::PutLe32(b, 4, 0xFFFFFFFFu);
             return b;
         },
         "Code/common/CFileIFF", 189},
        {"wrong form code",
         [&] {
             std::string b = good;
             std::memcpy(b.data() + 8, "RIFF", 4);
             return b;
         },
         "Code/common/CFileMM", 84},
        {"first chunk not the table",
         [&] {
             std::string b = good;
             std::memcpy(b.data() + 12, "elif", 4);
             return b;
         },
         "Code/common/CFileMM", 92},
        {"table larger than its chunk",
         [&] {
             std::string b = good;
             vqtest::PutLe32(b, 20, 3);
             return b;
         },
         "Code/common/CFileMM", 92},
        {"table count near 2^32",
         [&] {
             std::string b = good;
             vqtest::PutLe32(b, 20, 0x40000001u);
             return b;
         },
         "Code/common/CFileMM", 92},
        {"table chunk past the container",
         [&] {
             std::string b = good;
             vqtest::PutLe32(b, 16, 0x7FFFFFF0u);
             return b;
         },
         "Code/common/CFileIFF", 189},
        {"entry offset past the container",
         [&] {
             std::string b = good;
             // Two bytes past the end keeps the offset even, so it is wrong only because of its
             // range.
             vqtest::PutLe32(b, 28, uint32_t(b.size() + 2));
             return b;
         },
         "Code/common/CFileMM", 92},
        {"entry offset inside the header",
         [&] {
             std::string b = good;
             vqtest::PutLe32(b, 24, 4);
             return b;
         },
         "Code/common/CFileMM", 92},
        {"negative entry offset",
         [&] {
             std::string b = good;
             vqtest::PutLe32(b, 24, 0x80000000u);
             return b;
         },
         "Code/common/CFileMM", 92},
    };
    for (const Case& c : cases) {
        MFileSpec spec = SpecOf("damaged.mm", c.make());
        CFileMM mm;
        ExpectRaise(RaisedBy([&] { mm.Open(spec, BFILE_READ_EXISTING); }), c.file, c.line, c.what);
        EXPECT_FALSE(mm.IsOpen()) << c.what;
        EXPECT_EQ(0, mm.nEntries) << c.what;
        MFileSpec again = SpecOf("good.mm", good);
        // Opening a good file with the same object shows that the failed attempt left no state
        // behind.
        EXPECT_EQ(0, mm.Open(again, BFILE_READ_EXISTING)) << c.what << ": the object opens again";
    }
}

TEST(Container, ChunkPastItsParentRaisesAtDescend)
{
    struct Case {
        const char* what;
        uint32_t size;
    };
    // The entry's chunk claims more than the container holds.
    for (const Case& c : {Case{"one byte too long", 5}, Case{"huge", 0xFFFFFFFFu}}) {
        std::string bytes = ContainerBuilder().Entry().Add(Chunk(CODE_FILE, "abc")).Bytes();
        // Offset 32 is the size field of the chunk at 28. Its payload starts at 36 and the
        // container ends at 40, so a size of 4 would still fit and 5 is the first that does not.
        vqtest::PutLe32(bytes, 32, c.size);
        MFileSpec spec = SpecOf("parent.mm", bytes);
        CFileMM mm;
        // Opening succeeds because the entry's offset is valid; the chunk's own size is first
        // checked on Descend.
        ASSERT_EQ(0, mm.Open(spec, BFILE_READ_EXISTING));
        mm.SeekEntry(0);
        ChunkHeader h;
        ExpectRaise(RaisedBy([&] { mm.Descend(&h); }), "Code/common/CFileIFF", 189, c.what);
    }
    // A frame inside a strip that runs past the strip, though not the file.
    const std::string inner = Chunk(CODE_RGBA, "12345678");
    std::string bytes = ContainerBuilder()
                            .Entry()
                            .Add(Chunk(CODE_ANIM, inner.substr(0, 12)))
                            .Add(Chunk(CODE_FILE, "padding-bytes"))
                            .Bytes();
    MFileSpec spec = SpecOf("nested.mm", bytes);
    CFileMM mm;
    ASSERT_EQ(0, mm.Open(spec, BFILE_READ_EXISTING));
    mm.SeekEntry(0);
    ChunkHeader strip, frame;
    mm.Descend(&strip);
    ExpectRaise(RaisedBy([&] { mm.Descend(&frame); }), "Code/common/CFileIFF", 189, "nested");
}

MFileSpec SpecForWriting(const char* name)
{
    MFileSpec spec;
    std::strcpy(spec.szDir, vqtest::TempRoot().c_str());
    spec.SetName(name);
    return spec;
}

// Reads through the plain file class, so the writer's output is compared without the chunk reader
// taking part.
std::string ReadBack(const char* name)
{
    MFileSpec spec = SpecForWriting(name);
    MFileMMIO file;
    file.Open(spec, BFILE_READ, BFILE_LITTLE_ENDIAN);
    std::string bytes(size_t(file.GetSize()), '\0');
    file.Read(bytes.data(), long(bytes.size()));
    return bytes;
}

TEST(Container, WriterProducesTheReaderLayout)
{
    MFileSpec spec = SpecForWriting("written.mm");
    {
        CFileIFF out(CODE_CONTAINER, CODE_FORM_MM);
        ASSERT_EQ(0, out.Open(spec, BFILE_CREATE));
        // The size is given as 0, yet the finished file must hold the real sizes, so they are
        // filled in as chunks and file are closed.
        out.CreateChunk(CODE_MAP, 0);
        out.WriteLong(uint32_t(1));
        // The writer knows nothing of entries: the caller writes the table and must work out 28 as
        // 12 + 8 + 8.
        out.WriteLong(uint32_t(28));
        out.CloseChunk();
        out.CreateChunk(CODE_FILE, 0);
        out.Write("abc", 3);
        out.CloseChunk();
        // The file has to be closed before it is read back, as the container size is not final
        // until then.
        EXPECT_EQ(0, out.Close());
    }
    EXPECT_EQ(ContainerBuilder().Entry().Add(Chunk(CODE_FILE, "abc")).Bytes(), ReadBack("written.mm"));

    CFileIFF idle(CODE_CONTAINER, CODE_FORM_MM);
    ExpectRaise(RaisedBy([&] { idle.CloseChunk(); }), "Code/common/CFileIFF", 144, "no chunk");
}

TEST(Container, OtherContainerCodesSwapSizesButNotCodes)
{
    constexpr uint32_t kBigCode = 0x464F524Du;  // "MROF" on disk
    MFileSpec spec = SpecForWriting("big.iff");
    {
        CFileIFF out(kBigCode, CODE_FORM_MM);
        ASSERT_EQ(0, out.Open(spec, BFILE_CREATE));
        out.CreateChunk(CODE_FILE, 0);
        out.Write("abcde", 5);
        out.CloseChunk();
        out.Close();
    }
    const std::string bytes = ReadBack("big.iff");
    // The container size 0x12 is 18: form code 4, chunk header 8, payload 5 and pad 1. The strings
    // need an explicit length because they begin with zero bytes.
    const std::string want = Le32(kBigCode) + std::string("\0\0\0\x12", 4) + "LFMM" + "elif" +
                             std::string("\0\0\0\x05", 4) + "abcde" + '\0';
    EXPECT_EQ(want, bytes);

    CFileIFF in(kBigCode, CODE_FORM_MM);
    ASSERT_EQ(0, in.Open(spec, BFILE_READ));
    EXPECT_EQ(CODE_FORM_MM, in.nFormCode);
    ChunkHeader h;
    in.Descend(&h);
    EXPECT_EQ(CODE_FILE, h.nCode);
    // The reader must swap the size back; unswapped, it would be 0x05000000.
    EXPECT_EQ(5u, h.nSize);
}

}  // namespace
