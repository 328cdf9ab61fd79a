// libFuzzer target for the chunked container: any bytes as a container file
// are opened as the game opens its containers, every entry is sought and
// its chunks walked, each payload read whole and walked as chunks in turn
// (a strip's after its frame count), a few levels deep. Damage raises CFileException; a chunk the walk entered
// lies inside its parent and its payload reads whole.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/CException.h"
#include "common/CFileMM.h"
#include "win32/MFileSpec.h"

namespace {

constexpr int kMaxDepth = 3;
// Descents per input, so that a table of many entries stays quick.
constexpr int kMaxDescents = 4096;

// The input as a file the container can open by name.
MFileSpec InputSpec(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("container-input", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        std::abort();
    MFileSpec spec;
    std::snprintf(spec.szDir, sizeof spec.szDir, "/proc/self/fd");
    spec.SetName(std::to_string(fd).c_str());
    return spec;
}

class Walker {
public:
    explicit Walker(CFileMM& container) : file(container) {}

    // The chunks from the position to the end of the innermost chunk.
    void Walk(int depth)
    {
        while (file.GetRemaining() > 0 && descents < kMaxDescents) {
            const long parentEnd = file.Tell() + file.GetRemaining();
            ChunkHeader header;
            file.Descend(&header);
            ++descents;
            const long start = file.Tell();
            if (start + long(header.nSize) > parentEnd || file.GetRemaining() < long(header.nSize))
                std::abort();
            ReadPayload(header.nSize);
            // A strip's frame chunks follow its frame count.
            file.Seek(start + (header.nCode == CODE_ANIM && header.nSize >= 4 ? 4 : 0), 0);
            if (depth < kMaxDepth) {
                // Most payloads are no chunks: that damage ends only this walk.
                try {
                    Walk(depth + 1);
                } catch (const CFileException&) {
                }
            }
            file.Ascend();
        }
    }

private:
    void ReadPayload(uint32_t size)
    {
        char buffer[4096];
        for (uint32_t left = size; left > 0;) {
            const long n = long(left < sizeof buffer ? left : sizeof buffer);
            try {
                file.ReadBytes(buffer, n);
            } catch (const CFileException&) {
                std::abort();  // the descent promised these bytes
            }
            left -= uint32_t(n);
        }
    }

    CFileMM& file;
    int descents = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MFileSpec spec = InputSpec(data, size);
    CFileMM container;
    try {
        container.Open(spec, BFILE_READ_EXISTING);
        Walker walker(container);
        for (int entry = 0; entry < container.nEntries; ++entry) {
            container.SeekEntry(entry);
            try {
                walker.Walk(1);
            } catch (const CFileException&) {
            }
        }
        container.Close();
    } catch (const CFileException&) {
        // A damaged header or table.
    }
    return 0;
}
