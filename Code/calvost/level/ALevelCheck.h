#pragma once
// The level validator: checks a record read from a level text against the
// record's capacities, the board and the item types the game knows, so that
// a bad puzzle file or level source is refused with the line to mend
// instead of starting a broken level. The game (puzzle files, the data
// container) and the level packer share it.
#include "calvost/level/ALevelFault.h"
#include "calvost/level/LevelRecord.h"

// The source lines of one level text (1-based; 0 for a step not read).
struct LevelLines {
    int rgnStep[kLevelSteps] = {};      // first line of each step
    int rgnEntry[LIST_COUNT][64] = {};  // line of each list entry
};

// What a level must be fit for: play (puzzle files and the data container)
// or shipping (the packer's check), which also wants every colour's flags
// numbered so that the harder difficulties can be won.
enum LevelCheckMode : int {
    CHECK_PLAYABLE,
    CHECK_SHIPPED,
};

class ALevelCheck {
public:
    // Vehicle types (and so flag colours) the game has strips for.
    static bool IsKnownType(int type);

    // Checks a record for the mode; notes every fault in `fault`, which
    // keeps the earliest. True when the level is sound.
    static bool Check(const LevelRecord& record, const LevelLines& lines, ALevelFault& fault,
                      LevelCheckMode mode = CHECK_PLAYABLE);
};
