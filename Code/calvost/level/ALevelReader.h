#pragma once
// Reads one level text into a LevelRecord, line by line in the order of the
// text's steps: value lines skip comments (lines beginning with "#" or a
// space), map rows after the first and list entries after the first are
// taken as they stand. Notes where each step stood, and faults for lines
// longer than their field and for steps past the end of the text; never
// writes beyond a field. Checking the values is ALevelCheck's work.
#include "calvost/level/ALevelCheck.h"
#include "calvost/level/ALevelFault.h"
#include "calvost/level/LevelRecord.h"

class ALevelText;

class ALevelReader {
public:
    // Longest line accepted, in characters.
    static constexpr long kMaxLine = 255;

    ALevelReader(ALevelText& text, LevelRecord& record, LevelLines& lines, ALevelFault& fault);

    // Reads every step. The record should start zeroed; the map is filled
    // with "0" first, the round bonus is left to the caller.
    void ReadAll();

    // The next line that does not begin with "#" or a space (empty at the
    // end of the text), into a buffer of `size` bytes; its full length.
    static long ReadValueLine(ALevelText& text, char* buffer, long size);
    // The integer of the next value line (C decimal conversion, clamped to
    // 32 bits; 0 without digits).
    static int ReadIntLine(ALevelText& text);

private:
    void ReadStep(const LevelField& field);
    void ReadInts(const LevelField& field);
    void ReadText(const LevelField& field);
    void ReadMap();
    void ReadList(int list);
    const char* Line(bool value, long fits);
    const char* Subject();
    int* IntAt(size_t offset);

    ALevelText& rText;
    LevelRecord& rRec;
    LevelLines& rLines;
    ALevelFault& rFault;
    const LevelField* pField = nullptr;
    int nStepLine = 0;
    int nItem = 0;
    long nLength = 0;
    char szLine[kMaxLine + 1];
    char szSubject[64];
};
