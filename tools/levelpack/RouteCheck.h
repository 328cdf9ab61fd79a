#pragma once
// The packer's route check: the cars of a level driven node by node over
// its links (a set), by the board's own turn priority, all at one pace,
// without pushes and with its "# push" lines made at their times. A
// designer sees at once whether the solution lights every colour's flags
// in number order and whether the shipped board is already won without it.
#include <ostream>
#include <string>

#include "calvost/level/LevelRecord.h"

namespace levelpack {

// Writes the report of both drives to `out` and each fault to `faults`;
// true when every push finds its link, the pushes win in flag order and
// the shipped layout is not won. A level without push lines is reported as not
// checked and passes.
bool CheckRoutes(const LevelRecord& record, const std::string& text, std::ostream& out, std::ostream& faults);

}  // namespace levelpack
