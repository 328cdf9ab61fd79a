// The generated asset container, read back against the manifest with the
// readers of this folder: every entry's chunks in load order with their
// kinds, sizes, origins and frame counts, valid sounds and music, an exact
// entry table, and the same bytes from every run of the generator.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <sstream>

#include "Readers.h"
#include "assets/Manifest.h"
#include "support/TestEnv.h"
#include "vqtools/Container.h"

// Holds a built container to its manifest, then runs the generator and the packer as child
// processes. The manifest is flattened into one record per chunk, and the fixture loads these
// records and the container bytes once for its tests, which only read them. The layout tests go
// from the entry table to the chunks and step from one chunk's end to the next. The shape tests
// fetch single decoded frames by entry and position and probe their alpha. The process tests write
// into temporary folders and judge a run by its exit code and its output file.
extern char** environ;

namespace {

using vqtest::Bytes;

// One manifest chunk line in plain values. Entry, source and line serve only the failure text; the
// other fields steer or feed the checks. Width, height and origin apply to every frame of a strip,
// since one record is used for all of them.
struct Expected {
    int entry = 0;
    std::string kind;
    int width = 0, height = 0, originX = 0, originY = 0, frames = 1;
    bool surface = false, soft = false;
    std::string source;
    int line = 0;
};

// The map holds only the entries the manifest lists, while entryCount is the full table size, so a
// number missing from the map is an unused entry. The map's ascending order is what lets a test
// take the following element as the next run in the file.
struct Manifest {
    int entryCount = 0;
    std::map<int, std::vector<Expected>> entries;
};

// The generator's own manifest reader, flattened into what each chunk
// must look like in the container.
Manifest ReadManifest(const std::string& path)
{
    const vqassets::Manifest parsed = vqassets::ReadManifest(path);
    Manifest m;
    m.entryCount = parsed.entryCount;
    for (const vqassets::EntryBlock& block : parsed.entries) {
        // Indexing creates the list even when the block has no chunks, so an entry that is listed
        // but empty still counts as a used one.
        std::vector<Expected>& chunks = m.entries[block.number];
        for (const vqassets::ChunkLine& c : block.chunks) {
            Expected e;
            e.entry = block.number;
            e.kind = vqassets::KindName(c.kind);
            e.width = c.width;
            e.height = c.height;
            e.originX = c.originX;
            e.originY = c.originY;
            e.frames = c.frames;
            e.surface = c.params.Has("surface");
            e.soft = c.params.Has("soft");
            e.source = c.source;
            e.line = c.line;
            chunks.push_back(e);
        }
    }
    return m;
}

std::string Describe(const Expected& e)
{
    return "entry " + std::to_string(e.entry) + ", manifest line " + std::to_string(e.line) + " (" + e.kind + " " +
           e.source + ")";
}

// Checks one Targa chunk; the decoder gets the rest of the chunk, pad included.
void CheckPicture(std::span<const std::uint8_t> file, const vqtest::Chunk& c, const Expected& e)
{
    // A fatal assertion only leaves this function. The caller carries on, so a bad frame does not
    // stop the checks of the frames after it.
    ASSERT_EQ(c.code, vqtools::kCodePicture);
    const vqtest::Targa t = vqtest::DecodeTarga(file.subspan(c.data, c.end - c.data));
    EXPECT_EQ(t.width, e.width);
    EXPECT_EQ(t.height, e.height);
    EXPECT_EQ(t.originX, e.originX);
    EXPECT_EQ(t.originY, e.originY);
    EXPECT_EQ(t.bits, e.surface ? 24 : 32);
    // In a Targa descriptor, 0x20 puts the first row at the top and the low four bits give the
    // alpha depth. So 0x28 means top-down with 8 alpha bits, and 0x20 goes with the 24-bit
    // surfaces, which have none.
    EXPECT_EQ(t.descriptor, e.surface ? 0x20 : 0x28);
    // Surfaces carry no alpha and soft pictures may blend, so the test for hard edges covers only
    // the rest.
    if (e.surface || e.soft)
        return;
    // Pixel masks and mouse hit tests must read the same on every display depth.
    for (std::uint32_t p : t.pixels)
        ASSERT_TRUE((p & 0xFF) == 0 || (p & 0xFF) == 0xFF) << "soft alpha in a mask picture";
}

void CheckChunk(std::span<const std::uint8_t> file, const vqtest::Chunk& c, const Expected& e)
{
    if (e.kind == "rgba") {
        CheckPicture(file, c, e);
    } else if (e.kind == "anim") {
        ASSERT_EQ(c.code, vqtools::kCodeStrip);
        // The payload starts with the frame count. It must match before the loop, which runs by
        // the manifest's count and would otherwise read frames that are not there.
        ASSERT_EQ(static_cast<std::int32_t>(vqtest::U32(file, c.data)), e.frames);
        // The first frame chunk follows the 4-byte count. Each frame's end includes its pad byte,
        // so it is directly the start of the next frame.
        std::size_t at = c.data + 4;
        for (int f = 0; f < e.frames; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const vqtest::Chunk frame = vqtest::ReadChunk(file, at, c.end);
            CheckPicture(file, frame, e);
            at = frame.end;
        }
        EXPECT_EQ(at, c.end) << "bytes after the last frame";
    } else if (e.kind == "wave") {
        ASSERT_EQ(c.code, vqtools::kCodeSound);
        const vqtest::Wave w = vqtest::DecodeWave(c.Payload(file));
        // Format 1 is plain PCM. With one channel of 16 bits a sample takes two bytes, which is
        // why the data size must be even.
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.rate, 22050u);
        EXPECT_GT(w.dataSize, 0u);
        EXPECT_EQ(w.dataSize % 2, 0u);
    } else {
        // This branch takes every kind not named above, so a new manifest kind needs its own
        // branch or it will be checked as music.
        ASSERT_EQ(c.code, vqtools::kCodeMusic);
        EXPECT_EQ(c.size % 2, 0u) << "the music gets no pad byte";
        const vqtest::Midi m = vqtest::DecodeMidi(c.Payload(file));
        // Format 0 keeps everything in one track and format 1 plays its tracks together; format 2,
        // with independent sequences, is refused.
        EXPECT_LE(m.format, 1);
        EXPECT_GE(m.tracks.size(), 2u);
        // A note-on status is 0x90 plus the channel, so masking the low four bits counts notes on
        // all channels: 0x93 & 0xF0 is 0x90.
        std::size_t notes = 0;
        for (const auto& track : m.tracks)
            for (const auto& ev : track)
                notes += (ev.bytes[0] & 0xF0) == 0x90;
        EXPECT_GT(notes, 50u);
    }
}

// Runs a program to its end and returns its exit code, or -1 if it could not be started or waited
// for, or was ended by a signal. The first argument must be the program's path, since posix_spawn
// does not search PATH. The arguments are taken by value because argv needs writable characters
// that live until the call returns.
int RunProgram(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // The argument array must end with a null pointer, which is how the new program finds its end.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class AssetContainer : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the manifest is parsed and the container
    // read a single time. The members are static for that reason, and a test that changed them
    // would affect the tests after it.
    static void SetUpTestSuite()
    {
        manifest = ReadManifest(VQ_ASSET_MANIFEST);
        file = vqtools::ReadWholeFile(std::string(VQ_RUNTIME_DIR) + "/vellquorrassets.mm");
    }
    static Manifest manifest;
    static Bytes file;
};

Manifest AssetContainer::manifest;
Bytes AssetContainer::file;

TEST_F(AssetContainer, OuterChunkAndEntryTableFollowTheLayout)
{
    // The fixed part is 24 bytes: outer code and size (8), form code (4), table code and size (8)
    // and the entry count (4). The offsets start right after it, which is why entry e is read at
    // 24 + 4 * e throughout.
    ASSERT_GE(file.size(), 24u);
    EXPECT_EQ(vqtest::Tag(file, 0), "FFIR");
    // The outer size leaves out its own 8-byte header.
    EXPECT_EQ(vqtest::U32(file, 4), file.size() - 8);
    EXPECT_EQ(vqtest::Tag(file, 8), "LFMM");
    EXPECT_EQ(vqtest::Tag(file, 12), " pam");
    const std::uint32_t n = vqtest::U32(file, 20);
    ASSERT_EQ(static_cast<int>(n), manifest.entryCount);
    ASSERT_GE(n, 12u);  // entry 11 is the last one the game reads
    EXPECT_EQ(vqtest::U32(file, 16), 4 + 4 * n);
    // An entry the game never reads shares the start of the next one.
    std::uint32_t next = static_cast<std::uint32_t>(file.size());
    // Going backwards keeps the start of the nearest used entry above at hand. Unused entries
    // after the last used one must point at the end of the file, the value next starts with.
    for (int e = static_cast<int>(n) - 1; e >= 0; --e) {
        const std::uint32_t offset = vqtest::U32(file, 24 + 4 * e);
        if (manifest.entries.count(e))
            next = offset;
        else
            EXPECT_EQ(offset, next) << "unused entry " << e;
    }
}

TEST_F(AssetContainer, EveryEntryHoldsItsChunksInLoadOrder)
{
    std::map<std::string, int> kinds;
    for (auto it = manifest.entries.begin(); it != manifest.entries.end(); ++it) {
        const auto next = std::next(it);
        const std::size_t start = vqtest::U32(file, 24 + 4 * it->first);
        // A run has no stored length; it ends where the next listed entry starts, or at the end of
        // the file for the last one.
        const std::size_t stop = next == manifest.entries.end() ? file.size() : vqtest::U32(file, 24 + 4 * next->first);
        std::size_t at = start;
        for (const Expected& e : it->second) {
            SCOPED_TRACE(Describe(e));
            ++kinds[e.kind];
            vqtest::Chunk c;
            // The reader's exceptions become test failures here. The chunk is declared outside the
            // macro because it is needed after it.
            ASSERT_NO_THROW(c = vqtest::ReadChunk(file, at, file.size()));
            // A failed check inside CheckChunk does not end this loop, so one run can report
            // several bad chunks of an entry.
            ASSERT_NO_THROW(CheckChunk(file, c, e));
            at = c.end;
        }
        EXPECT_EQ(at, stop) << "entry " << it->first << " does not end where the next run starts";
    }
    // The seven entries of the game: 207 chunks.
    EXPECT_EQ(kinds["wave"], 40);
    EXPECT_EQ(kinds["midi"], 2);
    EXPECT_EQ(kinds["rgba"], 38);
    EXPECT_EQ(kinds["anim"], 127);
}

// Frame f of the chunk at 1-based position index of an entry, decoded.
vqtest::Targa FrameOf(std::span<const std::uint8_t> file, int entry, int index, int frame = 0)
{
    std::size_t at = vqtest::U32(file, 24 + 4 * entry);
    // Positions count from 1, so index 1 skips nothing and index 28 skips 27 chunks.
    for (int i = 1; i < index; ++i)
        at = vqtest::ReadChunk(file, at, file.size()).end;
    const vqtest::Chunk c = vqtest::ReadChunk(file, at, file.size());
    // A picture has a single image, so the frame argument is ignored; any other chunk is read as a
    // strip.
    if (c.code == vqtools::kCodePicture)
        return vqtest::DecodeTarga(file.subspan(c.data, c.end - c.data));
    at = c.data + 4;
    for (int f = 0; f < frame; ++f)
        at = vqtest::ReadChunk(file, at, c.end).end;
    const vqtest::Chunk fc = vqtest::ReadChunk(file, at, c.end);
    return vqtest::DecodeTarga(file.subspan(fc.data, fc.end - fc.data));
}

// Pixels are stored row by row with alpha in the low byte, and half coverage (128) or more counts
// as opaque. The caller must keep x and y inside the picture.
bool Opaque(const vqtest::Targa& t, int x, int y)
{
    return (t.pixels[static_cast<std::size_t>(y) * t.width + x] & 0xFF) >= 128;
}

TEST_F(AssetContainer, PiecesKeepTheShapesThePlayRulesTest)
{
    // Missiles hit road links anywhere on the road: links are solid.
    for (int index : {28, 29}) {
        const vqtest::Targa link = FrameOf(file, 6, index);
        for (std::uint32_t p : link.pixels)
            ASSERT_EQ(p & 0xFF, 0xFFu) << "road link " << index;
    }
    // The gauges show through four windows of the gauge panel.
    const vqtest::Targa panel = FrameOf(file, 6, 146);
    // Windows are 9 rows high and repeat every 13 rows: 25 to 33, 38 to 46, 51 to 59 and 64 to 72.
    for (int k = 0; k < 4; ++k)
        for (int y = 25 + 13 * k; y <= 33 + 13 * k; ++y)
            for (int x = 2; x <= 121; ++x)
                ASSERT_FALSE(Opaque(panel, x, y)) << "gauge window " << k << " at " << x << "," << y;
    // Row 35 lies between the first two windows and row 10 above them all, so a panel that is
    // transparent everywhere fails here.
    EXPECT_TRUE(Opaque(panel, 60, 35));
    EXPECT_TRUE(Opaque(panel, 64, 10));
    // A raised drawbridge opens in the middle; a lowered one carries the whole deck.
    for (int index : {131, 132})
        for (int f = 0; f < 6; ++f) {
            const vqtest::Targa bridge = FrameOf(file, 6, index, f);
            const int cx = bridge.width / 2, cy = bridge.height / 2;
            // Frames 0 to 2 must be solid at the centre and frames 3 to 5 open there.
            EXPECT_EQ(Opaque(bridge, cx, cy), f <= 2) << "bridge " << index << " frame " << f;
            // One end must stay solid in every frame: the left edge for chunk 131, the top edge
            // for chunk 132.
            EXPECT_TRUE(Opaque(bridge, index == 131 ? 1 : cx, index == 131 ? cy : 1));
        }
    // Buttons and knobs take clicks on their whole face (round ones too: the
    // ellipse inside the frame).
    const std::pair<int, int> clickable[] = {{3, 2}, {3, 3}, {3, 4}, {3, 5}, {4, 1},  {11, 1}, {11, 2}, {6, 3},
                                             {6, 4}, {6, 5}, {6, 6}, {6, 9}, {6, 22}, {6, 23}, {6, 24}, {6, 25}};
    for (const auto& [entry, index] : clickable) {
        const vqtest::Targa face = FrameOf(file, entry, index);
        // The half axes are 1.5 px short of the frame, which leaves room for an edge. For a 20 px
        // wide face a is 8.5, so on the middle rows x = 1 falls outside the ellipse and x = 2
        // inside.
        const double a = face.width / 2.0 - 1.5, b = face.height / 2.0 - 1.5;
        for (int y = 0; y < face.height; ++y)
            for (int x = 0; x < face.width; ++x) {
                // Adding 0.5 measures from the pixel's centre, which keeps the test symmetric left
                // to right and top to bottom.
                const double dx = (x + 0.5 - face.width / 2.0) / a, dy = (y + 0.5 - face.height / 2.0) / b;
                if (dx * dx + dy * dy <= 1) {
                    ASSERT_TRUE(Opaque(face, x, y))
                        << "entry " << entry << " chunk " << index << " at " << x << "," << y;
                }
            }
    }
    // A missile in flight is at most 6 px across, so it never grazes a parallel road.
    for (int index : {178, 179}) {
        const vqtest::Targa missile = FrameOf(file, 6, index);
        int across = 0;
        // Counts the lines that hold an opaque pixel: columns for chunk 178, rows for chunk 179,
        // so the width is taken across a different axis for each.
        for (int i = 0; i < 16; ++i) {
            bool any = false;
            for (int j = 0; j < 16; ++j)
                any |= index == 178 ? Opaque(missile, i, j) : Opaque(missile, j, i);
            across += any;
        }
        EXPECT_LE(across, 6) << "missile " << index;
    }
}

TEST_F(AssetContainer, IconsLieBesideTheGame)
{
    for (const auto& [name, size] : {std::pair{"icon101", 32u}, std::pair{"icon107", 16u}}) {
        const std::string stem = std::string(VQ_RUNTIME_DIR) + "/icons/" + name;
        // Raw pixels without a header, four bytes each: 4096 bytes for the 32 px icon and 1024 for
        // the 16 px one.
        EXPECT_EQ(vqtools::ReadWholeFile(stem + ".rgba").size(), size * size * 4) << name;
        const Bytes png = vqtools::ReadWholeFile(stem + ".png");
        ASSERT_GE(png.size(), 24u);
        // A PNG opens with an 8-byte signature and the length and type of its header chunk, so the
        // big-endian width is at byte 16 and the height at byte 20.
        EXPECT_EQ(vqtest::U32BE(png, 16), size);
        EXPECT_EQ(vqtest::U32BE(png, 20), size);
    }
}

TEST_F(AssetContainer, GeneratorGivesTheSameBytesEveryRun)
{
    const std::string dir = vqtest::MakeTempDir("assets");
    for (const char* name : {"/one.mm", "/two.mm"})
        ASSERT_EQ(RunProgram({VQ_ASSET_GENERATOR, VQ_ASSET_MANIFEST, dir + name}), 0);
    const Bytes one = vqtools::ReadWholeFile(dir + "/one.mm");
    EXPECT_TRUE(one == vqtools::ReadWholeFile(dir + "/two.mm"));
    EXPECT_TRUE(one == file) << "the container beside the game is out of date";
}

TEST_F(AssetContainer, GeneratorRefusesABrokenManifest)
{
    const std::string dir = vqtest::MakeTempDir("broken");
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"kind", "entries 2\nentry 0\nbmp 8x8 0,0 - road.link dir=h\n"},
        {"painter", "entries 2\nentry 0\nrgba 8x8 0,0 - no.such.painter\n"},
        {"order", "entries 4\nentry 2\nentry 1\n"},
        {"frames", "entries 2\nentry 0\nanim 8x8 0,0 0 road.link dir=h\n"},
        {"sound", "entries 2\nsounds missing.txt\nentry 0\nwave - - - x\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name + ".txt";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the generator starts.
        std::ofstream(path) << c.text;
        // All cases share one output path, which works because no refused run may create the file.
        EXPECT_NE(RunProgram({VQ_ASSET_GENERATOR, path, dir + "/out.mm"}), 0);
        EXPECT_FALSE(std::ifstream(dir + "/out.mm").good()) << "a failed run left a container";
    }
}

TEST(ContainerPacker, PacksFilesIntoEntries)
{
    const std::string dir = vqtest::MakeTempDir("pack");
    const std::string a = dir + "/a.bin", b = dir + "/b.bin";
    std::ofstream(a, std::ios::binary) << "abc";
    std::ofstream(b, std::ios::binary) << "de";
    const std::string out = dir + "/out.mm";
    // An @ argument selects the entry for the chunks after it. The highest number is 2, so the
    // table has three entries although only two are filled.
    ASSERT_EQ(RunProgram({VQ_CONTAINER_PACKER, out, "@0", "file=" + a, "@2", "anim=" + a + "," + b, "wave=" + b}), 0);
    const Bytes file = vqtools::ReadWholeFile(out);
    ASSERT_EQ(vqtest::U32(file, 20), 3u);
    const std::size_t first = vqtest::U32(file, 24);
    // 24 fixed bytes and three 4-byte offsets. The text chunk then takes 8 + 3 + 1 bytes and ends
    // at 48.
    EXPECT_EQ(first, 36u);
    const vqtest::Chunk text = vqtest::ReadChunk(file, first, file.size());
    EXPECT_EQ(text.code, vqtools::kCodeText);
    EXPECT_EQ(vqtest::U32(file, 28), text.end);  // entry 1 is empty
    const vqtest::Chunk strip = vqtest::ReadChunk(file, vqtest::U32(file, 32), file.size());
    EXPECT_EQ(strip.code, vqtools::kCodeStrip);
    EXPECT_EQ(vqtest::U32(file, strip.data), 2u);
    const vqtest::Chunk sound = vqtest::ReadChunk(file, strip.end, file.size());
    EXPECT_EQ(sound.code, vqtools::kCodeSound);
    // The strip at 48 holds a count, a 12-byte and a 10-byte frame chunk and so ends at 82; the
    // 10-byte sound chunk closes the file at 92.
    EXPECT_EQ(sound.end, file.size());
    EXPECT_NE(RunProgram({VQ_CONTAINER_PACKER, out, "@1", "@0", "file=" + a}), 0);
    EXPECT_NE(RunProgram({VQ_CONTAINER_PACKER, out, "bmp=" + a}), 0);
}

}  // namespace
