/*
 * Fills a LevelRecord by walking the layout table. ReadAll points pField at each step in turn,
 * ReadStep picks the method for its kind, and the steps that store data pull their lines through
 * Line(). That method notes the step's first line and any fault, but reading carries on
 * afterwards, so the caller must look at the shared fault. Subject() words its message from pField
 * and nItem, so both must be set before Line() is called.
 */
#include "calvost/level/ALevelReader.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calvost/level/ALevelText.h"
#include "win32/MStrings.h"

namespace {

constexpr long kLineSize = ALevelReader::kMaxLine + 1;

// The C library's decimal conversion, clamped to 32 bits.
int ParseInt(const char* text)
{
    // Where long is wider than int a plain cast would wrap: 4294967297 would come out as 1 instead
    // of INT_MAX.
    const long value = std::strtol(text, nullptr, 10);
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : int(value);
}

// Tenths of a second as CFixed seconds (x 25.6, truncated toward zero).
int TenthsToFixed(int tenths) { return int(int64_t(tenths) * 128 / 5); }

// The first backslash directly followed by "r" becomes a carriage return.
void ApplyLineBreak(char* name)
{
    char* mark = std::strstr(name, "\\r");
    if (!mark)
        return;
    *mark = '\r';
    // Moves the tail one place left over the "r", terminator included; the ranges overlap, so
    // memcpy would not do.
    std::memmove(mark + 1, mark + 2, std::strlen(mark + 2) + 1);
}

int Bounded(long value, int low, int high)
{
    return value < low ? low : value > high ? high : int(value);
}

}  // namespace

ALevelReader::ALevelReader(ALevelText& text, LevelRecord& record, LevelLines& lines,
                           ALevelFault& fault)
    : rText(text), rRec(record), rLines(lines), rFault(fault), szLine{}, szSubject{}
{
}

long ALevelReader::ReadValueLine(ALevelText& text, char* buffer, long size)
{
    long length;
    // Ends at the end of the text too, since NextLine then stores an empty string. The size must
    // be at least 2 for the first character to be seen.
    do
        length = text.NextLine(buffer, size);
    while (buffer[0] == '#' || buffer[0] == ' ');
    return length;
}

int ALevelReader::ReadIntLine(ALevelText& text)
{
    char line[kLineSize];
    ReadValueLine(text, line, kLineSize);
    return ParseInt(line);
}

void ALevelReader::ReadAll()
{
    const LevelField* layout = GetTextLayout();
    for (int step = 0; step < kLevelSteps; ++step) {
        pField = &layout[step];
        // 0 tells Line() that the step has not taken a line yet.
        nStepLine = 0;
        ReadStep(*pField);
        rLines.rgnStep[step] = nStepLine;
    }
}

void ALevelReader::ReadStep(const LevelField& field)
{
    switch (field.nKind) {
    case FIELD_INTS:
    case FIELD_TENTHS:
        ReadInts(field);
        break;
    case FIELD_NAME:
    case FIELD_TEXT:
        ReadText(field);
        break;
    case FIELD_MAP:
        ReadMap();
        break;
    case FIELD_LIST:
        ReadList(field.nSize);
        break;
    case FIELD_END:
        // The closing line may be missing: nothing is taken from it.
        ReadValueLine(rText, szLine, kLineSize);
        // Read without Line(), which would note a fault at the end of the text.
        nStepLine = rText.Line();
        break;
    }
}

int* ALevelReader::IntAt(size_t offset)
{
    return reinterpret_cast<int*>(reinterpret_cast<char*>(&rRec) + offset);
}

void ALevelReader::ReadInts(const LevelField& field)
{
    int* values = IntAt(field.nOffset);
    for (int i = 0; i < field.nSize; ++i) {
        const int value = ParseInt(Line(true, kMaxLine));
        // 15 tenths become 15 * 128 / 5 = 384, which is 1.5 * 256.
        values[i] = field.nKind == FIELD_TENTHS ? TenthsToFixed(value) : value;
    }
}

void ALevelReader::ReadText(const LevelField& field)
{
    char* dest = reinterpret_cast<char*>(&rRec) + field.nOffset;
    // One byte of the field is held back for the terminator.
    const char* line = Line(true, field.nSize - 1);
    MStrings().CopyN(dest, size_t(field.nSize), line, size_t(field.nSize - 1));
    if (field.nKind == FIELD_NAME)
        ApplyLineBreak(dest);
}

void ALevelReader::ReadMap()
{
    // Cells that a short row or a low row count leaves unread keep this '0'.
    std::memset(rRec.rgchMap, '0', sizeof rRec.rgchMap);
    // Row 0 is read whatever the row count; more rows than the map holds
    // are left to the check, which refuses them.
    const int rows = Bounded(rRec.lRows, 1, kMapSize);
    // The member nItem is the counter so that Subject() can name the row.
    for (nItem = 0; nItem < rows; ++nItem) {
        const char* line = Line(nItem == 0, kMapSize);
        std::memcpy(rRec.rgchMap[nItem], line, size_t(Bounded(nLength, 0, kMapSize)));
    }
}

void ALevelReader::ReadList(int list)
{
    const LevelListSpec& spec = GetListSpec(list);
    // -1 makes Subject() speak of the list's count rather than of an entry.
    nItem = -1;
    const int count = ParseInt(Line(true, kMaxLine));
    // The count is stored as read, so that the check can see a bad one; only the loop is bounded.
    // A car count of -3 reads no entries but stays -3.
    ListCount(rRec, list) = count;
    int entries = Bounded(count, 0, spec.nCapacity);
    // The flag list takes its first entry line even for a count of 0.
    if (list == LIST_FLAG && entries == 0)
        entries = 1;
    for (nItem = 0; nItem < entries; ++nItem) {
        const char* line = Line(nItem == 0, spec.nEntrySize);
        // No terminator is copied; a short line leaves the rest of the entry as it was.
        std::memcpy(ListEntry(rRec, list, nItem), line,
                    size_t(Bounded(nLength, 0, spec.nEntrySize)));
        rLines.rgnEntry[list][nItem] = rText.Line();
    }
}

const char* ALevelReader::Line(bool value, long fits)
{
    nLength = value ? ReadValueLine(rText, szLine, kLineSize) : rText.NextLine(szLine, kLineSize);
    // Later lines of the same step leave the noted line alone.
    if (nStepLine == 0)
        nStepLine = rText.Line();
    // Tested before the length, because a missing line has length 0 and would seem to fit.
    if (rText.PastEnd())
        rFault.Note(rText.Line(), "the text ends early: %s missing", Subject());
    else if (nLength > fits)
        rFault.Note(rText.Line(), "%s: line longer than %ld characters", Subject(), fits);
    return szLine;
}

const char* ALevelReader::Subject()
{
    if (pField->nKind == FIELD_MAP)
        std::snprintf(szSubject, sizeof szSubject, "map row %d", nItem);
    else if (pField->nKind == FIELD_LIST && nItem < 0)
        std::snprintf(szSubject, sizeof szSubject, "%s count", pField->pszName);
    else if (pField->nKind == FIELD_LIST)
        std::snprintf(szSubject, sizeof szSubject, "%s %d", pField->pszName, nItem + 1);
    else
        return pField->pszName;
    return szSubject;
}
