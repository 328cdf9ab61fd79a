// Feeds arbitrary bytes to the Targa decoder through a real file, the way
// the canvas reads images, and checks what a successful decode promises.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "common/CException.h"
#include "win32/MFileMMIO.h"
#include "win32/MImage.h"

namespace {

std::string g_input;

void RemoveInput() { std::remove(g_input.c_str()); }

// One scratch file per fuzzing process, rewritten for every input.
const std::string& InputPath()
{
    if (g_input.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/targa_fuzz-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            std::abort();
        close(fd);
        g_input = pattern;
        std::atexit(RemoveInput);
    }
    return g_input;
}

void WriteInput(const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(InputPath().c_str(), "wb");
    if (!out || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0)
        std::abort();
}

// A decoded image holds width x height pixels (the sanitizer checks the
// last one), and a refusal leaves no pixels behind.
void CheckImage(const MImage& image, MResult result)
{
    if (result != MRES_OK) {
        if (result != MERR_IMAGE_FORMAT || image.pPixels)
            std::abort();
        return;
    }
    if (!image.pPixels || image.nWidth < 1 || image.nWidth > 8192 || image.nHeight < 1 || image.nHeight > 8192)
        std::abort();
    volatile uint32_t last = image.GetPixel(image.nWidth - 1, image.nHeight - 1);
    (void)last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteInput(data, size);
    std::string path = InputPath();
    MFileMMIO file;
    file.Open(path.data(), BFILE_READ, BFILE_LITTLE_ENDIAN);
    MImage image;
    try {
        CheckImage(image, image.ReadTarga(&file));
    } catch (const CFileException&) {
        // A header shorter than 18 bytes is reported by the read.
    }
    return 0;
}
