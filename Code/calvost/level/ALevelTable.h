#pragma once
// The game scene's table of levels: every level of the data container,
// read once when the scene loads, and record 0 replaced by a puzzle file
// on request. Each text is checked after reading (ALevelCheck); a bad
// container ends the program, a bad puzzle file is refused with a message.
#include "calvost/level/ALevelCheck.h"
#include "calvost/level/ALevelFault.h"
#include "calvost/level/LevelRecord.h"
#include "win32/MFileMMIO.h"

class ALevelText;
class CFileMM;
struct ChunkHeader;
class MFileSpec;

// Levels read from the data container; 1 until the list is read.
extern int nLevelCount;

class ALevelTable {
public:
    static constexpr int kMaxLevels = 101;

    ALevelTable();

    // Reads the level count and every level from the data container,
    // positioned just after its entry table. Returns 0; a malformed
    // container or level throws CFileException ("Code/calvost/AGameCalvost"
    // 748: not a level chunk, 754: level count not 1 to 101, 776: a level
    // chunk that is not a sound level text; GetFaultText says why).
    int ReadLevelList(CFileMM& file);

    // Fills record `index` (0 to 100) from the text, sets its round bonus
    // base and checks it for the mode. 0 when sound; 1 when refused, leaving
    // the record unchanged and the reason in GetFault.
    int ReadLevel(ALevelText& text, int index, LevelCheckMode mode = CHECK_PLAYABLE);

    // The next line that does not begin with "#" or a space (empty at the
    // end of the text), into a buffer of `size` bytes; its full length.
    static long ReadValueLine(ALevelText& text, char* buffer, long size);

    // Reads the puzzle file into record 0. 0 when loaded; 1 when the file
    // cannot be read or is not a sound level, with record 0 unchanged and
    // the message in GetFaultText. The caller tests the extension first.
    int LoadLevelFile(MFileSpec& spec);

    // szName of the level; empty past nLevelCount - 1.
    const char* GetLevelName(int index) const;
    int GetMaxLevels() const { return kMaxLevels; }

    // Board geometry of a level, in pixels.
    int GetBoardY(int level) const { return rgLevel[Clamp(level)].lBoardY; }
    int GetBoardX(int level) const { return rgLevel[Clamp(level)].lBoardX; }
    int GetRowPitch(int level) const { return rgLevel[Clamp(level)].lRowPitch; }
    int GetColPitch(int level) const { return rgLevel[Clamp(level)].lColPitch; }
    int GetMargin(int level) const { return rgLevel[Clamp(level)].lMargin; }

    // The record of a level (index clamped to the table).
    const LevelRecord& GetRecord(int index) const { return rgLevel[Clamp(index)]; }
    LevelRecord& GetRecord(int index) { return rgLevel[Clamp(index)]; }

    // Why the last level was refused, and the whole message of the last
    // refused container level or puzzle file ("file: level n, line l: ...").
    const ALevelFault& GetFault() const { return fault; }
    const char* GetFaultText() const { return szFaultText; }

private:
    static int Clamp(int index);
    void ReadLevelChunk(CFileMM& file, const ChunkHeader& header, int index);
    bool ReadPuzzleText(MFileSpec& spec, ALevelText& text);
    void Refuse(const char* file, int level);

    LevelRecord rgLevel[kMaxLevels];
    MFileMMIO filePuzzle;
    ALevelFault fault;
    char szFaultText[512];
};
