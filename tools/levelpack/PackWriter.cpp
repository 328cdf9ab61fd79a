#include "PackWriter.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace levelpack {
namespace {

// Chunk codes as they stand on disk (the reader takes them as little-endian
// words, so each name is stored reversed).
constexpr char kContainer[] = "FFIR";
constexpr char kForm[] = "LFMM";
constexpr char kMap[] = " pam";
constexpr char kText[] = "elif";

void PutLe32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

void PutChunk(std::string& out, const char* code, const std::string& payload)
{
    out.append(code, 4);
    PutLe32(out, uint32_t(payload.size()));
    out += payload;
    if (payload.size() & 1)
        out += '\0';
}

std::string ContainerBytes(const std::vector<std::string>& texts)
{
    std::string chunks;
    for (const std::string& text : texts)
        PutChunk(chunks, kText, text);
    // The one entry starts right after the table: header 12, table chunk 16.
    std::string table;
    PutLe32(table, 1);
    PutLe32(table, 12 + 16);
    std::string body(kForm, 4);
    PutChunk(body, kMap, table);
    body += chunks;
    std::string bytes(kContainer, 4);
    PutLe32(bytes, uint32_t(body.size()));
    return bytes + body;
}

}  // namespace

bool WriteDataContainer(const std::string& path, const std::vector<std::string>& texts,
                        std::string* error)
{
    const std::string bytes = ContainerBytes(texts);
    const std::string temporary = path + ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::remove(temporary.c_str());
        *error = "cannot write " + temporary;
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        *error = "cannot replace " + path;
        return false;
    }
    return true;
}

}  // namespace levelpack
