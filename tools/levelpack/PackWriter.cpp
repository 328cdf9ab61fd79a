#include "PackWriter.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "vqtools/Container.h"

namespace levelpack {
namespace {

// One entry, the level list, starting right after the table.
vqtools::Bytes ContainerBytes(const std::vector<std::string>& texts)
{
    vqtools::ContainerWriter writer(1);
    writer.BeginEntry(0);
    for (const std::string& text : texts)
        writer.AddChunk(vqtools::kCodeText,
                        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return writer.Finish();
}

}  // namespace

bool WriteDataContainer(const std::string& path, const std::vector<std::string>& texts,
                        std::string* error)
{
    const vqtools::Bytes bytes = ContainerBytes(texts);
    const std::string temporary = path + ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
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
