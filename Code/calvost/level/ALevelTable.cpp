/*
 * Loads level texts into rgLevel, from the data container at scene load or from a single puzzle
 * file into record 0. Both ways end in ReadLevel, which parses into a temporary record and stores
 * it only when the check passes. They differ in how they fail: a bad container throws
 * CFileException with a report code, a bad puzzle file returns 1. In both cases Refuse turns the
 * current fault into the message text, so it must run before the fault is cleared again.
 */
#include "calvost/level/ALevelTable.h"

#include "calvost/level/ALevelCheck.h"
#include "calvost/level/ALevelReader.h"
#include "calvost/level/ALevelText.h"
#include "common/CException.h"
#include "common/CFileMM.h"
#include "win32/MFileSpec.h"

int nLevelCount = 1;

namespace {
// The level list is the game scene's: its failures carry the scene's name.
constexpr const char* kGameFile = "Code/calvost/AGameCalvost";
constexpr const char* kDataName = "vellquorrdata00.mm";
// Report codes: the fixed number each failure is reported by.
constexpr int kNoLevelCount = 748;     // the first chunk is not the level count
constexpr int kBadLevelCount = 754;    // the level count is unreadable or out of range
constexpr int kBadLevel = 776;         // a level chunk is missing or refused

[[noreturn]] void Raise(int line) { throw CFileException(kGameFile, line); }
}  // namespace

ALevelTable::ALevelTable() : rgLevel{}, szFaultText{} {}

int ALevelTable::Clamp(int index)
{
    return index < 0 ? 0 : index >= kMaxLevels ? kMaxLevels - 1 : index;
}

long ALevelTable::ReadValueLine(ALevelText& text, char* buffer, long size)
{
    return ALevelReader::ReadValueLine(text, buffer, size);
}

int ALevelTable::ReadLevel(ALevelText& text, int index, LevelCheckMode mode)
{
    fault.Clear();
    if (index < 0 || index >= kMaxLevels) {
        fault.Note(1, "level index %d is not 0 to %d", index, kMaxLevels - 1);
        return 1;
    }
    // Starts zeroed, as the reader expects, and is separate from the table so that a refused text
    // leaves rgLevel[index] alone.
    LevelRecord record{};
    LevelLines lines;
    ALevelReader(text, record, lines, fault).ReadAll();
    // Index 0 gets 5000, index 3 gets 400 * 3 + 5000 = 6200.
    record.lRoundBonus = 400 * index + 5000;
    if (!ALevelCheck::Check(record, lines, fault, mode))
        return 1;
    rgLevel[index] = record;
    return 0;
}

int ALevelTable::ReadLevelList(CFileMM& file)
{
    ChunkHeader header;
    file.Descend(&header);
    if (header.nCode != CODE_FILE)
        Raise(kNoLevelCount);
    ALevelText countText;
    // A chunk too large to load counts as 0, as does a line without digits, so both fall to the
    // range test below.
    const int count =
        countText.Load(file, long(header.nSize)) ? ALevelReader::ReadIntLine(countText) : 0;
    if (count < 1 || count > kMaxLevels)
        Raise(kBadLevelCount);
    nLevelCount = count;
    // Leaves the count chunk, so that the next Descend finds the first level.
    file.Ascend();
    for (int i = 0; i < count; ++i) {
        file.Descend(&header);
        if (header.nCode != CODE_FILE)
            Raise(kBadLevel);
        // Returns only when the level was stored; otherwise it throws and the levels after it stay
        // unread.
        ReadLevelChunk(file, header, i);
        file.Ascend();
    }
    return 0;
}

void ALevelTable::ReadLevelChunk(CFileMM& file, const ChunkHeader& header, int index)
{
    ALevelText text;
    fault.Clear();
    if (!text.Load(file, long(header.nSize)))
        fault.Note(1, "the level text is larger than %ld bytes", ALevelText::kMaxSize);
    else if (ReadLevel(text, index) == 0)
        return;
    // Must come before the throw, so that GetFaultText has the reason when the exception is
    // caught.
    Refuse(kDataName, index);
    Raise(kBadLevel);
}

const char* ALevelTable::GetLevelName(int index) const
{
    // nLevelCount is a global that other code can write, so the table size is tested as well.
    if (index < 0 || index > nLevelCount - 1 || index >= kMaxLevels)
        return "";
    return rgLevel[index].szName;
}

void ALevelTable::Refuse(const char* file, int level)
{
    fault.Format(szFaultText, sizeof szFaultText, file, level);
}

int ALevelTable::LoadLevelFile(MFileSpec& spec)
{
    fault.Clear();
    ALevelText text;
    // When the file cannot be loaded, ReadLevel is skipped; it would clear the fault just noted.
    if (!ReadPuzzleText(spec, text) || ReadLevel(text, 0) != 0) {
        Refuse(spec.szName, 0);
        return 1;
    }
    return 0;
}

bool ALevelTable::ReadPuzzleText(MFileSpec& spec, ALevelText& text)
{
    // This first open only asks whether the file exists, which gives a missing file its own
    // message.
    if (filePuzzle.Open(spec, BFILE_EXISTS, BFILE_LITTLE_ENDIAN) != MRES_OK) {
        fault.Note(1, "the file does not exist");
        return false;
    }
    // A chosen file that cannot be read is refused like a bad one rather
    // than ending the program.
    try {
        filePuzzle.Open(spec, BFILE_READ, BFILE_LITTLE_ENDIAN);
        const bool loaded = text.Load(filePuzzle, filePuzzle.GetSize());
        filePuzzle.Close();
        if (!loaded)
            fault.Note(1, "the file is larger than %ld bytes", ALevelText::kMaxSize);
        return loaded;
    } catch (const CFileException&) {
        // filePuzzle is a member used again by the next load, so it is closed on this path too.
        filePuzzle.Close();
        fault.Note(1, "the file cannot be read");
        return false;
    }
}
