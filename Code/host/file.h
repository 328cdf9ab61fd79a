#pragma once
// Buffered files over stdio, with the RIFF chunk walk the WAVE reader and
// the container reader use. Positions are byte offsets from the start.
#include <cstdint>
#include <string>

namespace host {

struct File;

enum class FileMode { Read, CreateWrite };

// Opens a file; nullptr when it cannot be opened. Read mode never creates.
File* file_open(const char* path, FileMode mode);
// True when a regular file (or a link to one) exists at the path.
bool file_exists(const char* path);
// The folder that holds the running program, without a trailing "/";
// empty when it cannot be found.
std::string program_dir();
// Bytes read (fewer at the end of the file), or -1 on an error.
long file_read(File* file, void* buffer, long n);
// Bytes written, or -1 on an error.
long file_write(File* file, const void* buffer, long n);
// origin 0: from the start, 1: from the current position, 2: from the end.
// The new position, or -1 (position unchanged) on an error.
long file_seek(File* file, long offset, int origin);
// Makes reads and parentless chunk descents stop at byte `end`, the end of
// the chunk that holds what is being read; -1 lifts the limit.
void file_set_read_end(File* file, long end);
// 0, or -1 on an error.
int file_flush(File* file);
// Closes and frees the file: 0, or -1 when flushing failed (freed anyway).
int file_close(File* file);

// A four-character code as it reads from disk into a little-endian word.
constexpr uint32_t fourcc(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}

// A RIFF chunk as the descent reports it.
struct Chunk {
    uint32_t id = 0;           // chunk code
    uint32_t size = 0;         // payload bytes, pad byte not counted
    uint32_t form = 0;         // form type of a RIFF or LIST chunk
    uint32_t data_offset = 0;  // offset of the payload (of the form type for RIFF/LIST)
    uint32_t flags = 0;
};

constexpr uint32_t RIFF_FINDCHUNK = 0x10;  // find the chunk whose id is given
constexpr uint32_t RIFF_FINDRIFF = 0x20;   // find a RIFF chunk whose form is given
constexpr long RIFF_ERR_CHUNKNOTFOUND = 265;

// Reads a chunk header at the current position; with a find flag, skips
// sibling chunks until the wanted one. Never passes the parent's end (or
// the file's end and its read end). 0 on success, leaving the position at the payload (after
// the form type for RIFF/LIST); RIFF_ERR_CHUNKNOTFOUND otherwise.
long riff_descend(File* file, Chunk* chunk, const Chunk* parent, uint32_t flags);
// Seeks past the chunk's payload and pad byte. 0, or RIFF_ERR_CHUNKNOTFOUND
// when the seek fails.
long riff_ascend(File* file, const Chunk* chunk);

}  // namespace host
