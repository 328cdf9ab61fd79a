/*
 * Builds small RIFF images in memory, writes them to a temporary file and checks what the host's
 * chunk search and file reads return. Chunk makes the bytes, nesting chunks by taking one result
 * as another's payload, and Riff opens them. The searches follow the parent first, then the child,
 * since a child search needs the parent's filled-in record. A last test covers paths that must not
 * open.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/file.h"
#include "support/TestEnv.h"

namespace {

// The size is written low byte first and leaves out the pad byte: "abc" gives size 3 but takes 4 +
// 4 + 3 + 1 = 12 bytes.
std::string Chunk(const std::string& id, const std::string& payload)
{
    std::string out = id;
    const uint32_t n = uint32_t(payload.size());
    for (int i = 0; i < 4; ++i)
        out += char((n >> (8 * i)) & 0xFF);
    out += payload;
    if (n & 1)
        out += '\0';
    return out;
}

struct Riff {
    host::File* file;
    explicit Riff(const std::string& bytes)
        : file(host::file_open(vqtest::WriteTempFile("riff.bin", bytes).c_str(), host::FileMode::Read))
    {
    }
    ~Riff() { host::file_close(file); }
};

TEST(Riff, FindsChunksInAnyOrderWithinTheParent)
{
    // The odd-sized junk chunk comes first, so a search that forgot its pad byte would miss the
    // chunks behind it.
    const std::string wave = Chunk("RIFF", "WAVE" + Chunk("junk", "abc") + Chunk("data", "1234") +
                                               Chunk("fmt ", std::string(16, 'f')));
    Riff r(wave + Chunk("fmt ", "outside"));
    host::Chunk riff;
    riff.form = host::fourcc('W', 'A', 'V', 'E');
    ASSERT_EQ(0, host::riff_descend(r.file, &riff, nullptr, host::RIFF_FINDRIFF));
    // Offset 8 is just behind id and size, so the data begins with the form type.
    EXPECT_EQ(8u, riff.data_offset);

    host::Chunk fmt;
    fmt.id = host::fourcc('f', 'm', 't', ' ');
    ASSERT_EQ(0, host::riff_descend(r.file, &fmt, &riff, host::RIFF_FINDCHUNK));
    EXPECT_EQ(16u, fmt.size);
    ASSERT_EQ(0, host::riff_ascend(r.file, &fmt));

    // Nothing after the fmt chunk inside the parent: the sibling outside is not found.
    host::Chunk again;
    again.id = host::fourcc('f', 'm', 't', ' ');
    EXPECT_EQ(host::RIFF_ERR_CHUNKNOTFOUND, host::riff_descend(r.file, &again, &riff, host::RIFF_FINDCHUNK));
}

TEST(Riff, RefusesAChunkRunningPastItsParentOrTheFile)
{
    std::string inner = Chunk("data", "1234");
    // Byte 4 is the low byte of the size, after the four id bytes.
    inner[4] = 100;  // claims 100 bytes
    Riff r(Chunk("RIFF", "WAVE" + inner));
    host::Chunk riff;
    riff.form = host::fourcc('W', 'A', 'V', 'E');
    ASSERT_EQ(0, host::riff_descend(r.file, &riff, nullptr, host::RIFF_FINDRIFF));
    host::Chunk data;
    data.id = host::fourcc('d', 'a', 't', 'a');
    EXPECT_EQ(host::RIFF_ERR_CHUNKNOTFOUND, host::riff_descend(r.file, &data, &riff, host::RIFF_FINDCHUNK));

    // The size reads as 0x7FFFFFFF in a file of 12 bytes.
    Riff truncated(std::string("RIFF\xff\xff\xff\x7fWAVE", 12));
    host::Chunk top;
    top.form = host::fourcc('W', 'A', 'V', 'E');
    EXPECT_EQ(host::RIFF_ERR_CHUNKNOTFOUND, host::riff_descend(truncated.file, &top, nullptr, host::RIFF_FINDRIFF));
}

// A form that fits the file but not the chunk holding it, as in a container.
TEST(Riff, TheReadEndBoundsReadsAndTopLevelDescents)
{
    const std::string form = Chunk("RIFF", "WAVE" + Chunk("data", "1234"));
    Riff r(form + Chunk("NEXT", "next"));
    // The form takes 24 bytes, so the end falls at 22, inside the payload of its data chunk.
    const long end = long(form.size()) - 2;
    host::file_set_read_end(r.file, end);
    host::Chunk riff;
    riff.form = host::fourcc('W', 'A', 'V', 'E');
    EXPECT_EQ(host::RIFF_ERR_CHUNKNOTFOUND, host::riff_descend(r.file, &riff, nullptr, host::RIFF_FINDRIFF));

    char bytes[32];
    ASSERT_EQ(0, host::file_seek(r.file, 0, 0));
    EXPECT_EQ(end, host::file_read(r.file, bytes, sizeof bytes));
    EXPECT_EQ(0, host::file_read(r.file, bytes, sizeof bytes));

    host::file_set_read_end(r.file, -1);
    ASSERT_EQ(0, host::file_seek(r.file, 0, 0));
    EXPECT_EQ(0, host::riff_descend(r.file, &riff, nullptr, host::RIFF_FINDRIFF));
    ASSERT_EQ(0, host::file_seek(r.file, 0, 0));
    // With the limit lifted, the file's 36 bytes fill the whole buffer.
    EXPECT_EQ(long(sizeof bytes), host::file_read(r.file, bytes, sizeof bytes));
}

TEST(HostFile, DirectoriesAndEmptyPathsDoNotOpen)
{
    EXPECT_EQ(nullptr, host::file_open(vqtest::TempRoot().c_str(), host::FileMode::Read));
    EXPECT_EQ(nullptr, host::file_open("", host::FileMode::Read));
    EXPECT_FALSE(host::file_exists(vqtest::TempRoot().c_str()));
}

}  // namespace
