/*
 * Judges a level record and notes what is wrong together with the text line it came from. Check
 * tests the board first, because its size bounds the rows, columns and line indexes of the list
 * entries; then come the goals and the lists, entry by entry, along the column letters of each
 * list's spec. A fault does not stop the later steps, so one run can note several. The flag
 * numbers come last and only if nothing was noted, since they are read without testing the digits
 * again.
 */
#include "calvost/level/ALevelCheck.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// A field of `width` decimal digits; false when a character is no digit.
bool ParseDigits(const char* text, int width, int* value)
{
    int result = 0;
    for (int i = 0; i < width; ++i) {
        // A sign or blank fails too. The caller's value is written only on success, so a failed
        // field leaves it unchanged.
        if (text[i] < '0' || text[i] > '9')
            return false;
        result = result * 10 + (text[i] - '0');
    }
    *value = result;
    return true;
}

int FieldWidth(char kind) { return std::strchr("RCIN", kind) ? 2 : 1; }

// North, east, south or west.
bool IsStraight(int direction) { return direction == 1 || direction == 3 || direction == 5 || direction == 7; }

// The node at the far end of a flag's link, by direction / 2.
struct FlagSide {
    int dRow, dColumn;
    const char* pszName;
};
// Halving the direction gives the index: 1, 3, 5, 7 become 0, 1, 2, 3. A direction has to be known
// as straight first, for 8 or 9 would index past the end.
constexpr FlagSide kFlagSides[4] = {{-1, 0, "north"}, {0, 1, "east"}, {1, 0, "south"}, {0, -1, "west"}};

// Checks the entries of one list against the board and the known types.
class EntryChecker {
public:
    // Keeps references, so record and fault must outlive the checker. With boardKnown false, tests
    // that need the board's size are left out.
    EntryChecker(const LevelRecord& record, bool boardKnown, ALevelFault& fault)
        : rec(record), bBoardKnown(boardKnown), rFault(fault)
    {
    }

    void Check(int list, int index, int line)
    {
        // Set before anything else, because Fault and ReadField take the current list, entry and
        // line from these members.
        nList = list;
        nIndex = index;
        nLine = line;
        const LevelListSpec& spec = GetListSpec(list);
        const char* entry = ListEntry(rec, list, index);
        const size_t needed = std::strlen(spec.pszColumns);
        // A list without columns has no fields to check.
        if (needed == 0)
            return;
        // The length is measured within the entry's size, as an entry may fill its array without a
        // terminating zero. Past this test the fields can be read without further bounds.
        if (strnlen(entry, size_t(spec.nEntrySize)) < needed) {
            Fault("\"%.*s\" is shorter than its %zu columns", spec.nEntrySize, entry, needed);
            return;
        }
        // The index column has to precede its orientation column; otherwise -1 would be checked in
        // its place.
        int lineIndex = -1;
        int row = 0, column = 0, direction = 0;
        // The spec has one letter per character of the entry, so a two-digit field repeats its
        // letter: columns RRCCD would be read at positions 0, 2 and 4.
        for (size_t pos = 0; pos < needed; pos += size_t(FieldWidth(spec.pszColumns[pos]))) {
            const char kind = spec.pszColumns[pos];
            int value = 0;
            // An unreadable field ends the entry, while a value out of range is noted and the
            // remaining fields are still checked.
            if (!ReadField(entry + pos, kind, &value)) {
                Fault("column %zu is not a number", pos + 1);
                return;
            }
            // The index is held back until the orientation tells whether rows or columns bound it.
            if (kind == 'I')
                lineIndex = value;
            else if (kind == 'L')
                CheckLineIndex(lineIndex, value);
            else
                CheckValue(kind, value);
            if (kind == 'R')
                row = value;
            else if (kind == 'C')
                column = value;
            else if (kind == 'D')
                direction = value;
        }
        // Needs row, column and direction together, so it waits until the whole entry is read.
        if (list == LIST_FLAG)
            CheckFlagLink(row, column, direction);
    }

private:
    void Fault(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        // vsnprintf cuts a longer text to fit and still terminates it.
        char what[128];
        va_list args;
        va_start(args, format);
        std::vsnprintf(what, sizeof what, format, args);
        va_end(args);
        // Entries are counted from 1 in the message, from 0 in the code.
        rFault.Note(nLine, "%s %d: %s", GetListSpec(nList).pszName, nIndex + 1, what);
    }

    // Cars may stand one node outside the left or top edge: the field "-1".
    bool ReadField(const char* text, char kind, int* value) const
    {
        // In other lists and columns the minus sign fails as a non-digit.
        if (nList == LIST_CAR && (kind == 'R' || kind == 'C') && text[0] == '-' && text[1] == '1') {
            *value = -1;
            return true;
        }
        return ParseDigits(text, FieldWidth(kind), value);
    }

    void CheckValue(char kind, int value)
    {
        // Matches ReadField, which lets -1 through for cars alone.
        const int lowest = nList == LIST_CAR ? -1 : 0;
        switch (kind) {
        case 'R':
            if (bBoardKnown && !InRange(value, lowest, rec.lRows - 1))
                Fault("row %d is outside the board (rows 0 to %d)", value, rec.lRows - 1);
            break;
        case 'C':
            if (bBoardKnown && !InRange(value, lowest, rec.lCols - 1))
                Fault("column %d is outside the board (columns 0 to %d)", value, rec.lCols - 1);
            break;
        case 'T':
        case 'K':
            if (!ALevelCheck::IsKnownType(value))
                Fault("%s %d is not 0, 1, 2, 3 or 6", kind == 'T' ? "type" : "colour", value);
            break;
        case 'D':
            if (!IsStraight(value))
                Fault("%s %d is not 1, 3, 5 or 7", nList == LIST_CAR ? "heading" : "direction", value);
            break;
        // Other letters, such as N, need only be digits here; flag numbers are compared later in
        // CheckFlagNumbers.
        default:
            break;
        }
    }

    // A flag stands on the link beside its node that its direction names;
    // that link must lie on the board.
    void CheckFlagLink(int row, int column, int direction)
    {
        // A bad direction, row or column has been noted by CheckValue already, so it is not noted
        // twice. The test also keeps the table index below within 0 to 3.
        if (!bBoardKnown || !IsStraight(direction) || !InRange(row, 0, rec.lRows - 1) ||
            !InRange(column, 0, rec.lCols - 1))
            return;
        // Direction 7 at column 0 gives index 3 and column -1, so the west link is reported as off
        // the board.
        const FlagSide& side = kFlagSides[direction / 2];
        if (!InRange(row + side.dRow, 0, rec.lRows - 1) || !InRange(column + side.dColumn, 0, rec.lCols - 1))
            Fault("the link %s of node (%d, %d) lies off the board", side.pszName, row, column);
    }

    // A river or railway runs between node rows (orientation 3) or node
    // columns (orientation 1) index and index + 1.
    void CheckLineIndex(int index, int orientation)
    {
        if (orientation != 1 && orientation != 3) {
            Fault("orientation %d is not 1 or 3", orientation);
            return;
        }
        // An unknown board may hold any count: no bound is worked out from it.
        if (!bBoardKnown)
            return;
        // The line needs a node row or column on both sides: 6 rows allow indexes 0 to 4. A board
        // with a single row gives -1, so no index passes.
        const int last = (orientation == 3 ? rec.lRows : rec.lCols) - 2;
        if (!InRange(index, 0, last))
            Fault("index %d is outside the board (0 to %d)", index, last);
    }

    const LevelRecord& rec;
    bool bBoardKnown;
    ALevelFault& rFault;
    int nList = 0;
    int nIndex = 0;
    int nLine = 0;
};

// The line of the step that reads the record's field at `offset`, or of
// the count of `list`.
int StepLine(const LevelLines& lines, LevelFieldKind kind, size_t offset, int list)
{
    const LevelField* layout = GetTextLayout();
    for (int step = 0; step < kLevelSteps; ++step) {
        const LevelField& field = layout[step];
        // For a list step nSize holds the list's number; the other kinds are matched by the offset
        // at which they start.
        if (field.nKind == kind &&
            (kind == FIELD_LIST ? field.nSize == list : field.nOffset == offset))
            return lines.rgnStep[step];
    }
    return 0;
}

int FieldLine(const LevelLines& lines, size_t offset)
{
    return StepLine(lines, FIELD_INTS, offset, 0);
}

bool CheckBoard(const LevelRecord& rec, const LevelLines& lines, ALevelFault& fault)
{
    bool known = true;
    if (!InRange(rec.lRows, 1, kMapSize)) {
        fault.Note(FieldLine(lines, offsetof(LevelRecord, lRows)), "rows %d is not 1 to %d",
                   rec.lRows, kMapSize);
        known = false;
    }
    if (!InRange(rec.lCols, 1, kMapSize)) {
        fault.Note(FieldLine(lines, offsetof(LevelRecord, lCols)), "columns %d is not 1 to %d",
                   rec.lCols, kMapSize);
        known = false;
    }
    // A bad pitch leaves the board known, because entries are bounded by row and column counts
    // alone. A pitch of 0 or less would make the board manager's lookup put each point in cell 0.
    if (rec.lRowPitch <= 0)
        fault.Note(FieldLine(lines, offsetof(LevelRecord, lRowPitch)),
                   "row pitch %d is not above 0", rec.lRowPitch);
    if (rec.lColPitch <= 0)
        fault.Note(FieldLine(lines, offsetof(LevelRecord, lColPitch)),
                   "column pitch %d is not above 0", rec.lColPitch);
    return known;
}

// The efficiency table's goals are whole figures of at least 1.
void CheckGoals(const LevelRecord& rec, const LevelLines& lines, ALevelFault& fault)
{
    // The offset is kept beside the member pointer because the line is looked up by offset, which
    // a member pointer does not yield portably.
    const struct {
        int LevelRecord::*member;
        size_t offset;
        const char* name;
    } goals[] = {{&LevelRecord::lGoalMissiles, offsetof(LevelRecord, lGoalMissiles), "missiles goal"},
                 {&LevelRecord::lGoalBlocks, offsetof(LevelRecord, lGoalBlocks), "road links goal"},
                 {&LevelRecord::lGoalTime, offsetof(LevelRecord, lGoalTime), "time goal"}};
    for (const auto& goal : goals)
        if (rec.*goal.member < 1)
            fault.Note(FieldLine(lines, goal.offset), "%s %d is below 1", goal.name, rec.*goal.member);
}

// The flags of each colour (but the all-terrain vehicle's, which never
// count) are numbered 1 to n, each once: else no order lights them all.
void CheckFlagNumbers(const LevelRecord& rec, const LevelLines& lines, ALevelFault& fault)
{
    // Relies on the earlier checks: the count lies within the list's capacity and the characters
    // read below are digits.
    const int count = rec.lFlagCount;
    for (int i = 0; i < count; ++i) {
        const char* entry = rec.rgFlagEntry[i].rgch;
        // Character 4 is the colour; characters 6 and 7 are the number, so "07" gives 7.
        const int colour = entry[4] - '0';
        const int number = (entry[6] - '0') * 10 + (entry[7] - '0');
        if (colour == 2)
            continue;
        int ofColour = 0;
        int earlier = 0;
        for (int j = 0; j < count; ++j) {
            const char* other = rec.rgFlagEntry[j].rgch;
            if (other[4] != entry[4])
                continue;
            // Counts the flag itself too, so the upper bound is at least 1.
            ++ofColour;
            // Looks at earlier flags only, so of two equal numbers the later one is reported. With
            // three flags of one colour, 1, 2, 2 faults the third as used twice and 1, 2, 4 faults
            // it as outside 1 to 3. Numbers that pass both tests therefore use 1 to n once each.
            earlier += j < i && other[6] == entry[6] && other[7] == entry[7];
        }
        if (!InRange(number, 1, ofColour))
            fault.Note(lines.rgnEntry[LIST_FLAG][i], "flag %d: number %d of colour %d is not 1 to %d", i + 1,
                       number, colour, ofColour);
        else if (earlier)
            fault.Note(lines.rgnEntry[LIST_FLAG][i], "flag %d: number %d of colour %d is used twice", i + 1,
                       number, colour);
    }
}

// The list's count lies within its capacity; returns the entries to check.
int CheckCount(const LevelRecord& rec, const LevelLines& lines, int list, ALevelFault& fault)
{
    const LevelListSpec& spec = GetListSpec(list);
    const int count = ListCount(rec, list);
    const int line = StepLine(lines, FIELD_LIST, 0, list);
    // No entries are checked for a negative count.
    if (count < 0) {
        fault.Note(line, "%s count %d is negative", spec.pszName, count);
        return 0;
    }
    // The entries that fit are still checked, but the loop must not run past the list's array.
    if (count > spec.nCapacity) {
        fault.Note(line, "%s count %d is above %d", spec.pszName, count, spec.nCapacity);
        return spec.nCapacity;
    }
    // Other lists may be empty.
    if (list == LIST_FLAG && count == 0)
        fault.Note(line, "a level needs at least one flag");
    return count;
}

}  // namespace

bool ALevelCheck::IsKnownType(int type)
{
    return type == 0 || type == 1 || type == 2 || type == 3 || type == 6;
}

bool ALevelCheck::Check(const LevelRecord& record, const LevelLines& lines, ALevelFault& fault, LevelCheckMode mode)
{
    // CheckBoard runs while the checker is being made, so its verdict on the board's size is there
    // before the first entry.
    EntryChecker entries(record, CheckBoard(record, lines, fault), fault);
    CheckGoals(record, lines, fault);
    for (int list = 0; list < LIST_COUNT; ++list) {
        const int count = CheckCount(record, lines, list, fault);
        for (int i = 0; i < count; ++i)
            entries.Check(list, i, lines.rgnEntry[list][i]);
    }
    // The numbers are read only from entries that passed.
    if (mode == CHECK_SHIPPED && !fault.Any())
        CheckFlagNumbers(record, lines, fault);
    return !fault.Any();
}
