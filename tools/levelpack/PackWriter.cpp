/*
 * Builds the container in memory, one text chunk per string in the given order, then hands it over
 * to replace the file. A runtime error becomes a false return with its message.
 */
#include "PackWriter.h"

#include <cstdint>
#include <stdexcept>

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
    try {
        // The bytes are complete before the call starts, so a failure while building them leaves
        // the file untouched.
        vqtools::ReplaceWholeFile(path, ContainerBytes(texts));
    } catch (const std::runtime_error& e) {
        *error = e.what();
        return false;
    }
    return true;
}

}  // namespace levelpack
