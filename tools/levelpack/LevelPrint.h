#pragma once
// The packer's check mode: one parsed level, step by step as its text
// lists them.
#include <ostream>

#include "calvost/level/LevelRecord.h"

namespace levelpack {

void PrintLevel(std::ostream& out, const LevelRecord& record);

}  // namespace levelpack
