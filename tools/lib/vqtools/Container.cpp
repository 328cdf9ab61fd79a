/*
 * Builds the chunked container in memory and moves whole files to and from disk. A ContainerWriter
 * appends encoded chunks to one byte run, and BeginEntry records where in that run an entry
 * starts. Finish turns those relative starts into file offsets once the table's size is known, so
 * entries are begun in rising order, each followed by its chunks. Failures are reported by
 * exceptions.
 */
#include "vqtools/Container.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace vqtools {

namespace {

constexpr std::uint64_t kMaxSize = std::numeric_limits<std::uint32_t>::max();

std::uint32_t CheckedSize(std::uint64_t size)
{
    if (size > kMaxSize)
        throw std::length_error("chunk larger than 4 GiB");
    return static_cast<std::uint32_t>(size);
}

}  // namespace

std::uint32_t ChunkCodeByName(const std::string& name)
{
    static const struct {
        const char* name;
        std::uint32_t code;
    } kinds[] = {
        {"rgba", kCodePicture}, {"anim", kCodeStrip}, {"wave", kCodeSound}, {"midi", kCodeMusic}, {"file", kCodeText}};
    for (const auto& kind : kinds)
        if (name == kind.name)
            return kind.code;
    throw std::invalid_argument("unknown chunk kind '" + name + "'");
}

Bytes EncodeChunk(std::uint32_t code, std::span<const std::uint8_t> payload)
{
    Bytes out;
    // Eight header bytes plus at most one pad byte.
    out.reserve(payload.size() + 9);
    PutU32(out, code);
    PutU32(out, CheckedSize(payload.size()));
    PutBytes(out, payload);
    // The size field already written keeps the unpadded length, so a 5-byte payload is stored with
    // size 5 but takes 8 + 5 + 1 = 14 bytes. Every chunk thus has an even length.
    if (payload.size() % 2 != 0)
        out.push_back(0);
    return out;
}

Bytes EncodeStripPayload(std::span<const Bytes> targaFrames)
{
    if (targaFrames.size() > 32767)
        throw std::length_error("strip with more than 32767 frames");
    Bytes out;
    PutU32(out, static_cast<std::uint32_t>(targaFrames.size()));
    for (const Bytes& frame : targaFrames)
        PutBytes(out, EncodeChunk(kCodePicture, frame));
    return out;
}

ContainerWriter::ContainerWriter(std::uint32_t entryCount) : nEntryCount(entryCount), entryStart(entryCount, -1) {}

void ContainerWriter::BeginEntry(std::uint32_t entry)
{
    if (entry >= nEntryCount)
        throw std::invalid_argument("entry number outside the table");
    // An entry cannot be begun twice either, since nNextEntry is already one past it. Finish
    // relies on starts that never decrease with the entry number.
    if (entry < nNextEntry)
        throw std::invalid_argument("entries must begin in increasing order");
    entryStart[entry] = static_cast<std::int64_t>(chunks.size());
    nNextEntry = entry + 1;
}

void ContainerWriter::AddChunk(std::uint32_t code, std::span<const std::uint8_t> payload)
{
    PutBytes(chunks, EncodeChunk(code, payload));
}

Bytes ContainerWriter::Finish() const
{
    const std::uint64_t tableSize = 4 + 4ull * nEntryCount;
    const std::uint64_t runStart = 12 + 8 + tableSize;  // outer header, form code, table chunk
    // The outer size leaves out its own 8-byte header. With 3 entries the table is 16 bytes and
    // the run starts at 36, so 28 plus the run's length is checked before the narrowing cast
    // below.
    CheckedSize(runStart - 8 + chunks.size());

    Bytes out;
    out.reserve(runStart + chunks.size());
    PutU32(out, kCodeContainer);
    PutU32(out, static_cast<std::uint32_t>(runStart - 8 + chunks.size()));
    PutU32(out, kCodeForm);
    PutU32(out, kCodeEntryTable);
    PutU32(out, static_cast<std::uint32_t>(tableSize));
    PutU32(out, nEntryCount);
    // An entry never begun shares the offset of the next begun one.
    std::vector<std::uint32_t> offsets(nEntryCount);
    // Walking backwards carries the next begun start down to the unbegun entries. With 3 entries,
    // only entry 1 begun and a 14-byte run from 36, the offsets become 36, 36, 50.
    std::uint64_t next = runStart + chunks.size();
    for (std::uint32_t i = nEntryCount; i-- > 0;) {
        if (entryStart[i] >= 0)
            next = runStart + static_cast<std::uint64_t>(entryStart[i]);
        offsets[i] = static_cast<std::uint32_t>(next);
    }
    for (std::uint32_t offset : offsets)
        PutU32(out, offset);
    PutBytes(out, chunks);
    return out;
}

void ContainerWriter::WriteFile(const std::string& path) const { WriteWholeFile(path, Finish()); }

void WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the test below.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

void ReplaceWholeFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    // The temporary file lies beside the target, so the rename stays within one folder.
    const std::string temporary = path + ".part";
    try {
        WriteWholeFile(temporary, bytes);
    } catch (const std::runtime_error&) {
        std::remove(temporary.c_str());
        throw;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot replace " + path);
    }
}

Bytes ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    // Stream buffer iterators skip no whitespace, and an empty file gives empty bytes, not an
    // error.
    Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

}  // namespace vqtools
