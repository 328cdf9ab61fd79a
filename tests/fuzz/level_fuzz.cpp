// libFuzzer target for the level text reader and checker: any bytes as a
// level text are read into a record and checked, as the game and the level
// packer do. A record the check passes has a board and lists the game can
// index; a refused one names a line and a reason.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calvost/level/ALevelCheck.h"
#include "calvost/level/ALevelFault.h"
#include "calvost/level/ALevelReader.h"
#include "calvost/level/ALevelText.h"
#include "calvost/level/LevelRecord.h"

namespace {

bool Terminated(const char* text, size_t size) { return strnlen(text, size) < size; }

int Digits(const char* text, int width)
{
    int value = 0;
    for (int i = 0; i < width; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// Every flag stands on a link of the board, so its lock and its strip
// index only what exists.
void CheckFlags(const LevelRecord& record)
{
    for (int i = 0; i < record.lFlagCount; ++i) {
        const char* entry = record.rgFlagEntry[i].rgch;
        const int row = Digits(entry, 2), column = Digits(entry + 2, 2);
        const int colour = entry[4] - '0', direction = entry[5] - '0';
        const int endRow = row + (direction == 5) - (direction == 1);
        const int endColumn = column + (direction == 3) - (direction == 7);
        const bool straight = direction == 1 || direction == 3 || direction == 5 || direction == 7;
        if (!ALevelCheck::IsKnownType(colour) || !straight || endRow < 0 || endRow >= record.lRows || endColumn < 0 ||
            endColumn >= record.lCols)
            std::abort();
    }
}

void CheckSound(const LevelRecord& record)
{
    if (record.lRows < 1 || record.lRows > kMapSize || record.lCols < 1 || record.lCols > kMapSize ||
        record.lRowPitch <= 0 || record.lColPitch <= 0)
        std::abort();
    for (int list = 0; list < LIST_COUNT; ++list) {
        const int count = ListCount(record, list);
        if (count < 0 || count > GetListSpec(list).nCapacity)
            std::abort();
    }
    if (record.lFlagCount < 1 || !Terminated(record.szName, sizeof record.szName) ||
        !Terminated(record.szSolvedText, sizeof record.szSolvedText))
        std::abort();
    if (record.lGoalMissiles < 1 || record.lGoalBlocks < 1 || record.lGoalTime < 1)
        std::abort();
    CheckFlags(record);
}

void CheckRefusal(const ALevelFault& fault)
{
    char message[512];
    fault.Format(message, sizeof message, "fuzz.lvl", 0);
    if (fault.Line() < 1 || !fault.What()[0] || !Terminated(message, sizeof message))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Longer texts are refused before they are read.
    if (size > size_t(ALevelText::kMaxSize))
        return 0;
    ALevelText text(std::string(reinterpret_cast<const char*>(data), size));
    LevelRecord record{};
    LevelLines lines;
    ALevelFault fault;
    ALevelReader(text, record, lines, fault).ReadAll();
    if (ALevelCheck::Check(record, lines, fault))
        CheckSound(record);
    else
        CheckRefusal(fault);
    return 0;
}
