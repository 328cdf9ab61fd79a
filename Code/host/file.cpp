/*
 * Wraps a stdio stream in a heap object and walks RIFF chunks over it. The stream position is the
 * state the calls share: a descent reads the header found there and skips unwanted siblings by
 * ascending past them. Callers descend into a parent, pass it when descending to its children, and
 * ascend from each child before seeking the next. An optional read end caps both plain reads and
 * descents without a parent.
 */
#include "host/file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace host {

struct File {
    FILE* stream;
    long read_end = -1;  // no reads past this byte; -1: the file's end
};

File* file_open(const char* path, FileMode mode)
{
    if (!path || !*path)
        return nullptr;
    if (mode == FileMode::Read && !file_exists(path))
        return nullptr;  // directories open with fopen; refuse them here
    // Write mode empties a file that already exists. The new File starts with no read end.
    FILE* stream = std::fopen(path, mode == FileMode::Read ? "rb" : "wb");
    return stream ? new File{stream} : nullptr;
}

bool file_exists(const char* path)
{
    struct stat st;
    return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

std::string program_dir()
{
    std::error_code ec;
    // Linux keeps this link to the running executable, so the result does not depend on the
    // working directory. The error_code form reports failure without throwing.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : program.parent_path().string();
}

long file_read(File* file, void* buffer, long n)
{
    if (!file || n < 0)
        return -1;
    if (file->read_end >= 0) {
        const long here = long(ftello(file->stream));
        if (here < 0)
            return -1;
        // With the read end at 100 and the position at 90, a request for 20 bytes becomes 10. Past
        // the read end it becomes 0, which looks like the end of the file.
        n = std::clamp(file->read_end - here, 0L, n);
    }
    const size_t got = std::fread(buffer, 1, size_t(n), file->stream);
    // A short count alone is just the end of the file. The error mark is sticky, so it is cleared
    // to keep it from failing later calls.
    if (got < size_t(n) && std::ferror(file->stream)) {
        std::clearerr(file->stream);
        return -1;
    }
    return long(got);
}

long file_write(File* file, const void* buffer, long n)
{
    if (!file || n < 0)
        return -1;
    const size_t put = std::fwrite(buffer, 1, size_t(n), file->stream);
    if (put < size_t(n) && std::ferror(file->stream)) {
        std::clearerr(file->stream);
        // A partial write returns its count, so callers must compare the result with n as well as
        // test for -1.
        return put ? long(put) : -1;
    }
    return long(put);
}

long file_seek(File* file, long offset, int origin)
{
    if (!file)
        return -1;
    // An origin other than 1 or 2 counts from the start.
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    if (fseeko(file->stream, off_t(offset), whence) != 0)
        return -1;
    return long(ftello(file->stream));
}

void file_set_read_end(File* file, long end)
{
    if (file)
        file->read_end = end < 0 ? -1 : end;
}

int file_flush(File* file) { return file && std::fflush(file->stream) == 0 ? 0 : -1; }

int file_close(File* file)
{
    if (!file)
        return -1;
    // fclose gives up the stream even when it fails, so the File is deleted either way and must
    // not be used again.
    const int rc = std::fclose(file->stream);
    delete file;
    return rc == 0 ? 0 : -1;
}

namespace {

bool read_u32(File* file, uint32_t* value)
{
    // Assembled byte by byte, so the host's byte order does not matter. On a short read the value
    // is left untouched.
    uint8_t b[4];
    if (file_read(file, b, 4) != 4)
        return false;
    *value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

bool has_form(uint32_t id)
{
    return id == fourcc('R', 'I', 'F', 'F') || id == fourcc('L', 'I', 'S', 'T');
}

// The end of the region a descent may read: the parent's padded end, or
// the file's end (or its read end, when nearer).
long region_end(File* file, const Chunk* parent)
{
    // A parent at 20 with size 5 ends at 26, pad byte included. The sum is made in 64 bits so that
    // it cannot wrap.
    if (parent)
        return long(uint64_t(parent->data_offset) + parent->size + (parent->size & 1));
    // The size is found by seeking to the end, so the position must be put back for read_header.
    const long here = file_seek(file, 0, 1);
    const long end = file_seek(file, 0, 2);
    file_seek(file, here, 0);
    return file->read_end >= 0 ? std::min(end, file->read_end) : end;
}

// Reads one header at the current position, within [.., end).
bool read_header(File* file, long end, Chunk* chunk)
{
    const long start = file_seek(file, 0, 1);
    if (start < 0 || end - start < 8)
        return false;
    if (!read_u32(file, &chunk->id) || !read_u32(file, &chunk->size))
        return false;
    chunk->data_offset = uint32_t(start + 8);
    chunk->form = 0;
    const uint64_t chunk_end = uint64_t(chunk->data_offset) + chunk->size;
    // A chunk that claims more than its region holds is refused, not shortened. The pad byte is
    // not counted, so a last chunk may lack it.
    if (chunk_end > uint64_t(end))
        return false;
    if (has_form(chunk->id)) {
        // The form type is part of the payload, so size must cover its four bytes. data_offset
        // stays in front of it, which keeps the end calculations right.
        if (chunk->size < 4 || !read_u32(file, &chunk->form))
            return false;
    }
    return true;
}

bool wanted(const Chunk& found, const Chunk& want, uint32_t flags)
{
    // This flag wins when both are set. With neither, the first chunk found is accepted.
    if (flags & RIFF_FINDRIFF)
        return found.id == fourcc('R', 'I', 'F', 'F') && found.form == want.form;
    if (flags & RIFF_FINDCHUNK)
        return found.id == want.id;
    return true;
}

}  // namespace

long riff_descend(File* file, Chunk* chunk, const Chunk* parent, uint32_t flags)
{
    if (!file || !chunk)
        return RIFF_ERR_CHUNKNOTFOUND;
    // The caller's chunk is both request and result: it is copied first and overwritten only on
    // success.
    const Chunk want = *chunk;
    const long end = region_end(file, parent);
    Chunk found;
    while (read_header(file, end, &found)) {
        if (wanted(found, want, flags)) {
            found.flags = 0;
            *chunk = found;
            return 0;
        }
        // Skips the whole chunk, so chunks nested in an unwanted LIST are not searched.
        if (riff_ascend(file, &found) != 0)
            break;
    }
    return RIFF_ERR_CHUNKNOTFOUND;
}

long riff_ascend(File* file, const Chunk* chunk)
{
    if (!file || !chunk)
        return RIFF_ERR_CHUNKNOTFOUND;
    // Measured from data_offset, so the current position is irrelevant: offset 44 and size 7 lead
    // to 52.
    const uint64_t end = uint64_t(chunk->data_offset) + chunk->size + (chunk->size & 1);
    return file_seek(file, long(end), 0) == long(end) ? 0 : RIFF_ERR_CHUNKNOTFOUND;
}

}  // namespace host
