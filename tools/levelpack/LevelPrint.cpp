/*
 * Prints a parsed level as readable text. The order, names and kinds of the fields come from the
 * layout table, and each value is read straight from the record at the byte offset the table
 * gives. Lists take their name and limits from their own spec, and the round bonus follows after
 * the last step.
 */
#include "LevelPrint.h"

#include <cstring>
#include <string>

namespace levelpack {
namespace {

// A text field with its line break made visible again.
std::string Shown(const char* text)
{
    std::string shown;
    for (const char* c = text; *c; ++c)
        shown += *c == '\r' ? std::string("\\r") : std::string(1, *c);
    return shown;
}

// The offset counts bytes; the caller casts the result to the type that fits the field's kind.
const char* At(const LevelRecord& record, size_t offset)
{
    return reinterpret_cast<const char*>(&record) + offset;
}

void PrintList(std::ostream& out, const LevelRecord& record, int list)
{
    const LevelListSpec& spec = GetListSpec(list);
    const int count = ListCount(record, list);
    out << "  " << spec.pszName << " (" << count << "):";
    // The stored count is printed as it is, but reading stops at the list's capacity.
    for (int i = 0; i < count && i < spec.nCapacity; ++i) {
        const char* entry = ListEntry(record, list, i);
        // An entry that fills its whole field needs no terminating zero.
        out << ' ' << std::string(entry, strnlen(entry, size_t(spec.nEntrySize)));
    }
    out << '\n';
}

void PrintStep(std::ostream& out, const LevelRecord& record, const LevelField& field)
{
    switch (field.nKind) {
    case FIELD_INTS: {
        const int* values = reinterpret_cast<const int*>(At(record, field.nOffset));
        out << "  " << field.pszName << ':';
        for (int i = 0; i < field.nSize; ++i)
            out << ' ' << values[i];
        out << '\n';
        break;
    }
    // The raw number is shown as a fraction: 384 prints as "384/256 s", which is 1.5 s.
    case FIELD_TENTHS:
        out << "  " << field.pszName << ": "
            << *reinterpret_cast<const int*>(At(record, field.nOffset)) << "/256 s\n";
        break;
    case FIELD_NAME:
    case FIELD_TEXT:
        out << "  " << field.pszName << ": \"" << Shown(At(record, field.nOffset)) << "\"\n";
        break;
    case FIELD_MAP:
        out << "  map:\n";
        for (int row = 0; row < record.lRows; ++row)
            out << "    " << std::string(record.rgchMap[row], size_t(record.lCols)) << '\n';
        break;
    case FIELD_LIST:
        // For a list step, nSize holds the list's index, not a size.
        PrintList(out, record, field.nSize);
        break;
    case FIELD_END:
        break;
    }
}

}  // namespace

void PrintLevel(std::ostream& out, const LevelRecord& record)
{
    const LevelField* layout = GetTextLayout();
    for (int step = 0; step < kLevelSteps; ++step)
        PrintStep(out, record, layout[step]);
    out << "  round bonus base: " << record.lRoundBonus << '\n';
}

}  // namespace levelpack
