/*
 * Describes the level text and the record as tables, so that reading can be driven by data.
 * kLayout lists the steps in text order, each with its kind, name, offset and size, and kLists
 * describes each list's count, entries and capacity. A list step in kLayout holds only the list's
 * number, which leads to its row in kLists. The accessors at the end turn those offsets into
 * references and pointers inside a given record.
 */
#include "calvost/level/LevelRecord.h"

namespace {

// Entry size and capacity come from the array's own dimensions, so resizing an array in
// LevelRecord changes both here without an edit.
#define VQ_LIST(name, count, entries, columns)                                         \
    {name, offsetof(LevelRecord, count), offsetof(LevelRecord, entries),              \
     int(sizeof(LevelRecord::entries[0])),                                            \
     int(sizeof(LevelRecord::entries) / sizeof(LevelRecord::entries[0])), columns}

// Indexed by list number, so the rows must stay in the order of the LIST_ constants; a swapped
// pair would read one list into the other's fields.
constexpr LevelListSpec kLists[LIST_COUNT] = {
    VQ_LIST("car", lCarCount, rgCarEntry, "RRCCTD"),
    VQ_LIST("gas station", lStationCount, rgStationEntry, "RRCCO"),
    VQ_LIST("construction pit", lPitCount, rgPitEntry, "RRCCO"),
    VQ_LIST("stop sign", lStopSignCount, rgStopSignEntry, "RRCC"),
    VQ_LIST("oil spill", lOilCount, rgOilEntry, "RRCC"),
    VQ_LIST("mud puddle", lMudCount, rgMudEntry, "RRCC"),
    VQ_LIST("extra list A", lExtraCountA, rgExtraEntryA, ""),
    VQ_LIST("extra list B", lExtraCountB, rgExtraEntryB, ""),
    VQ_LIST("extra list C", lExtraCountC, rgExtraEntryC, ""),
    VQ_LIST("extra list D", lExtraCountD, rgExtraEntryD, ""),
    VQ_LIST("river", lRiverCount, rgRiverEntry, "IIL"),
    VQ_LIST("river crossing", lRiverCrossCount, rgRiverCrossEntry, "RRCC"),
    VQ_LIST("drawbridge", lBridgeCount, rgBridgeEntry, "RRCCO"),
    VQ_LIST("railway line", lRailCount, rgRailEntry, "IIL"),
    VQ_LIST("railway crossing", lRailCrossCount, rgRailCrossEntry, "RRCC"),
    VQ_LIST("flag", lFlagCount, rgFlagEntry, "RRCCKDNN"),
};

#undef VQ_LIST

// The size is a number of ints: 1 for a single member, the array length for one such as rglHeader,
// so ReadInts handles both alike.
#define VQ_INTS(member, name)                                 \
    {FIELD_INTS, name, offsetof(LevelRecord, member),         \
     int(sizeof(LevelRecord::member) / sizeof(int))}
// The size here is in bytes and includes the terminator.
#define VQ_TEXT(kind, member, name) \
    {kind, name, offsetof(LevelRecord, member), int(sizeof(LevelRecord::member))}
// Reuses the name for a layout row. The offset is unused, and the size slot carries the list
// number that ReadStep passes to ReadList.
#define VQ_LIST(list) {FIELD_LIST, kLists[list].pszName, 0, list}

// The row order is the text format itself: moving a row makes the reader take existing level texts
// wrongly from that step on.
constexpr LevelField kLayout[kLevelSteps] = {
    VQ_INTS(rglHeader, "header"),
    VQ_TEXT(FIELD_NAME, szName, "name"),
    VQ_TEXT(FIELD_TEXT, szSolvedText, "solved text"),
    VQ_INTS(lGridExtra, "grid extra"),
    VQ_INTS(lRows, "rows"),
    VQ_INTS(lCols, "columns"),
    VQ_INTS(lBoardY, "board y"),
    VQ_INTS(lBoardX, "board x"),
    VQ_INTS(lRowPitch, "row pitch"),
    VQ_INTS(lColPitch, "column pitch"),
    VQ_INTS(lMargin, "margin"),
    VQ_INTS(lGoalMissiles, "missiles goal"),
    VQ_INTS(lGoalBlocks, "road links goal"),
    VQ_INTS(lGoalTime, "time goal"),
    {FIELD_MAP, "map", offsetof(LevelRecord, rgchMap), 0},
    VQ_INTS(lCarReserve, "car reserve"),
    VQ_INTS(lCarExtra, "car extra"),
    VQ_LIST(LIST_CAR),
    VQ_INTS(lOilDropInterval, "oil drop interval"),
    VQ_INTS(rglOilExtra, "oil extra"),
    VQ_INTS(lFuelCapacity, "fuel capacity"),
    VQ_INTS(lStationRefills, "station refills"),
    VQ_LIST(LIST_STATION),
    VQ_LIST(LIST_PIT),
    VQ_LIST(LIST_STOP_SIGN),
    VQ_LIST(LIST_OIL),
    VQ_LIST(LIST_MUD),
    VQ_INTS(rglExtraA, "extra A"),
    VQ_LIST(LIST_EXTRA_A),
    VQ_INTS(lExtraB, "extra B"),
    VQ_LIST(LIST_EXTRA_B),
    VQ_INTS(lMotorcycleInterval, "motorcycle interval"),
    {FIELD_TENTHS, "motorcycle delay", offsetof(LevelRecord, lMotorcycleDelay), 1},
    VQ_INTS(lMotorcycleSpeed, "motorcycle speed"),
    VQ_INTS(lMotorcyclePoints, "motorcycle points"),
    VQ_INTS(lMotorcycleAwards, "motorcycle awards"),
    VQ_LIST(LIST_EXTRA_C),
    VQ_LIST(LIST_EXTRA_D),
    VQ_LIST(LIST_RIVER),
    VQ_LIST(LIST_RIVER_CROSS),
    VQ_INTS(lBridgeInterval, "drawbridge interval"),
    VQ_LIST(LIST_BRIDGE),
    VQ_INTS(lTrainInterval, "train interval"),
    VQ_INTS(lTrainSpeed, "train speed"),
    VQ_INTS(lTrainPoints, "train points"),
    VQ_INTS(lTrainAwards, "train awards"),
    VQ_LIST(LIST_RAIL),
    VQ_LIST(LIST_RAIL_CROSS),
    VQ_INTS(lFlagPoints, "flag points"),
    VQ_LIST(LIST_FLAG),
    {FIELD_END, "closing line", 0, 0},
};

// The array size already rejects a row too many; this makes sure that the last step is the closing
// line.
static_assert(kLayout[kLevelSteps - 1].nKind == FIELD_END, "every step of the text is listed");

#undef VQ_INTS
#undef VQ_TEXT
#undef VQ_LIST

}  // namespace

const LevelField* GetTextLayout() { return kLayout; }

// The number is not checked; it must be from 0 to LIST_COUNT - 1, here and in the accessors below.
const LevelListSpec& GetListSpec(int list) { return kLists[list]; }

int& ListCount(LevelRecord& record, int list)
{
    return *reinterpret_cast<int*>(reinterpret_cast<char*>(&record) + kLists[list].nCountOffset);
}

int ListCount(const LevelRecord& record, int list)
{
    // Casting const away changes nothing here, since the count is only read and returned by value.
    return ListCount(const_cast<LevelRecord&>(record), list);
}

char* ListEntry(LevelRecord& record, int list, int index)
{
    const LevelListSpec& spec = kLists[list];
    // With 8-byte entries, index 2 starts 16 bytes after the first. The index is not checked
    // against the capacity, so callers must bound it first, as ReadList does.
    return reinterpret_cast<char*>(&record) + spec.nEntriesOffset + size_t(index) * spec.nEntrySize;
}

const char* ListEntry(const LevelRecord& record, int list, int index)
{
    // The pointer becomes const again on return, so a const record stays read-only to the caller.
    return ListEntry(const_cast<LevelRecord&>(record), list, index);
}
