// The container writer: the exact layout the engine's reader walks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Readers.h"
#include "support/TestEnv.h"
#include "vqtools/Container.h"

namespace {

using vqtest::Bytes;
using vqtools::ContainerWriter;

// Builds small containers in memory and compares them with byte counts worked out by hand. The
// payloads have odd and even lengths, so chunks with and without a pad byte both occur. Entries
// are begun in ascending order, chunks go to the entry begun last, and Finish lays out the header,
// the offset table and the runs. The last test takes the same bytes through a file.
const Bytes kPicture{1, 2, 3};
// Two bytes need no pad, so this chunk takes 8 + 2 = 10 bytes in a container.
const Bytes kSound{4, 5};
const Bytes kText{6, 7, 8, 9, 10};

TEST(ContainerWriter, LayoutMatchesHandWrittenBytes)
{
    ContainerWriter writer(3);
    writer.BeginEntry(0);
    writer.AddChunk(vqtools::kCodePicture, kPicture);
    writer.AddChunk(vqtools::kCodeSound, kSound);
    writer.BeginEntry(2);  // entry 1 is never begun: it shares entry 2's start
    writer.AddChunk(vqtools::kCodeText, kText);

    // Three offsets after 24 fixed bytes put entry 0 at 36. Its chunks take 12 and 10 bytes, so
    // entry 2 starts at 58; the text chunk takes 14, giving 72 bytes in all and an outer size of
    // 64. The chunk sizes stay 3 and 5, without the pad.
    const Bytes expected{
        'F', 'F', 'I', 'R', 64, 0, 0, 0,                            // outer chunk: code reversed, size = file - 8
        'L', 'F', 'M', 'M',                                         // form code
        ' ', 'p', 'a', 'm', 16, 0, 0, 0,                            // entry table chunk: 4 + 4 x 3
        3,   0,   0,   0,   36, 0, 0, 0, 58, 0, 0, 0, 58, 0, 0, 0,  // N and the absolute offsets
        'a', 'b', 'g', 'r', 3,  0, 0, 0, 1,  2, 3, 0,               // odd payload: one pad byte
        'e', 'v', 'a', 'w', 2,  0, 0, 0, 4,  5,                     // even payload: no pad
        'e', 'l', 'i', 'f', 5,  0, 0, 0, 6,  7, 8, 9, 10, 0,
    };
    EXPECT_EQ(writer.Finish(), expected);
}

TEST(ContainerWriter, EntriesNeverBegunPointAtTheNextRunOrTheEnd)
{
    ContainerWriter writer(4);
    writer.BeginEntry(1);
    writer.AddChunk(vqtools::kCodeMusic, kSound);
    const Bytes file = writer.Finish();
    // Fixed part, four offsets and one unpadded chunk: 50 bytes, with the only run starting at 40.
    ASSERT_EQ(file.size(), 24u + 16u + 10u);
    EXPECT_EQ(vqtest::U32(file, 24), 40u);  // entry 0: the start of entry 1
    EXPECT_EQ(vqtest::U32(file, 28), 40u);
    EXPECT_EQ(vqtest::U32(file, 32), file.size());  // entries 2 and 3: an empty run at the end
    EXPECT_EQ(vqtest::U32(file, 36), file.size());
    EXPECT_EQ(vqtest::U32(file, 4), file.size() - 8);
}

TEST(ContainerWriter, RefusesEntriesOutOfRangeOrOrder)
{
    ContainerWriter writer(3);
    // Three entries are numbered 0 to 2, so the count itself is already out of range.
    EXPECT_THROW(writer.BeginEntry(3), std::invalid_argument);
    writer.BeginEntry(1);
    EXPECT_THROW(writer.BeginEntry(1), std::invalid_argument);
    EXPECT_THROW(writer.BeginEntry(0), std::invalid_argument);
    // A refused call leaves the writer usable, and the next higher entry is still accepted.
    EXPECT_NO_THROW(writer.BeginEntry(2));
}

TEST(ContainerWriter, StripPayloadHoldsCountAndPaddedFrameChunks)
{
    const Bytes frames[] = {kPicture, kSound};
    // The encoder gets bare payloads and wraps each as a picture chunk, whatever the bytes hold.
    const Bytes payload = vqtools::EncodeStripPayload(frames);
    ASSERT_EQ(payload.size(), 4u + 12u + 10u);
    EXPECT_EQ(vqtest::U32(payload, 0), 2u);
    const vqtest::Chunk first = vqtest::ReadChunk(payload, 4, payload.size());
    EXPECT_EQ(vqtest::Tag(payload, 4), "abgr");
    EXPECT_EQ(first.size, 3u);
    // The end counts the pad byte although the size does not: 4 + 8 + 3 + 1 = 16.
    EXPECT_EQ(first.end, 16u);
    const vqtest::Chunk second = vqtest::ReadChunk(payload, first.end, payload.size());
    EXPECT_EQ(second.code, vqtools::kCodePicture);
    EXPECT_EQ(second.end, payload.size());
}

TEST(ContainerWriter, CodesAreStoredReversed)
{
    // A code holds its first letter in the highest byte. Written low byte first, 0x72676261
    // ("rgba") becomes "abgr" on disk.
    const struct {
        const char* name;
        std::uint32_t value;
        const char* onDisk;
    } cases[] = {
        {"rgba", 0x72676261, "abgr"}, {"anim", 0x616E696D, "mina"}, {"wave", 0x77617665, "evaw"},
        {"midi", 0x6D696469, "idim"}, {"file", 0x66696C65, "elif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t code = vqtools::ChunkCodeByName(c.name);
        EXPECT_EQ(code, c.value);
        EXPECT_EQ(vqtest::Tag(vqtools::EncodeChunk(code, {}), 0), c.onDisk);
    }
    // Names are matched with their case.
    EXPECT_THROW(vqtools::ChunkCodeByName("RGBA"), std::invalid_argument);
}

TEST(ContainerWriter, WritesAndReadsFiles)
{
    ContainerWriter writer(1);
    writer.BeginEntry(0);
    writer.AddChunk(vqtools::kCodeText, kText);
    const std::string path = vqtest::MakeTempDir("container") + "/data.mm";
    writer.WriteFile(path);
    // Finish can still be called after WriteFile and gives the same bytes, so writing does not use
    // up the content.
    EXPECT_EQ(vqtools::ReadWholeFile(path), writer.Finish());
    // Missing parent folders are not created; the write throws instead.
    EXPECT_THROW(writer.WriteFile(vqtest::TempRoot() + "/no/such/dir/x.mm"), std::runtime_error);
    EXPECT_THROW(vqtools::ReadWholeFile(vqtest::TempRoot() + "/missing.mm"), std::runtime_error);
}

}  // namespace
