#pragma once
// The one place where the packer writes a container: the data container's
// outer chunk, an entry table of one entry (the level list), then one
// 'file' chunk per text.
#include <string>
#include <vector>

namespace levelpack {

// Writes the chunks' texts as the data container at path, replacing it only
// when the whole file is written. False with the reason in *error.
bool WriteDataContainer(const std::string& path, const std::vector<std::string>& texts,
                        std::string* error);

}  // namespace levelpack
