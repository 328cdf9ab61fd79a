#pragma once
// One level as read from its text: a fixed block that every manager, the
// status panel and the statistics scene read for the current level. Field
// order is the order of the lines of a level text (lRoundBonus excepted).
#include <cstddef>

// One list entry: a text line of fixed columns (no terminator needed).
struct ItemEntry {
    char rgch[8];
};

// One flag entry; only the first 8 columns are read.
struct FlagEntry {
    char rgch[16];
};

constexpr int kMapSize = 33;  // rows and columns of the link map

struct LevelRecord {
    int rglHeader[4];
    char szName[32];
    char szSolvedText[64];
    int lGridExtra;
    int lRows;
    int lCols;
    int lBoardY;
    int lBoardX;
    int lRowPitch;
    int lColPitch;
    int lMargin;
    int lGoalMissiles;
    int lGoalBlocks;
    int lGoalTime;
    char rgchMap[kMapSize][kMapSize];  // 'B' east link, 'C' south link, 'D' both
    int lCarReserve;
    int lCarExtra;
    int lCarCount;
    ItemEntry rgCarEntry[16];
    int lOilDropInterval;
    int rglOilExtra[4];
    int lFuelCapacity;
    int lStationRefills;
    int lStationCount;
    ItemEntry rgStationEntry[8];
    int lPitCount;
    ItemEntry rgPitEntry[16];
    int lStopSignCount;
    ItemEntry rgStopSignEntry[16];
    int lOilCount;
    ItemEntry rgOilEntry[16];
    int lMudCount;
    ItemEntry rgMudEntry[16];
    int rglExtraA[7];
    int lExtraCountA;
    ItemEntry rgExtraEntryA[8];
    int lExtraB;
    int lExtraCountB;
    ItemEntry rgExtraEntryB[8];
    int lMotorcycleInterval;
    int lMotorcycleDelay;  // CFixed seconds (the text gives tenths)
    int lMotorcycleSpeed;
    int lMotorcyclePoints;
    int lMotorcycleAwards;
    int lExtraCountC;
    ItemEntry rgExtraEntryC[16];
    int lExtraCountD;
    ItemEntry rgExtraEntryD[16];
    int lRiverCount;
    ItemEntry rgRiverEntry[4];
    int lRiverCrossCount;
    ItemEntry rgRiverCrossEntry[4];
    int lBridgeInterval;
    int lBridgeCount;
    ItemEntry rgBridgeEntry[16];
    int lTrainInterval;
    int lTrainSpeed;
    int lTrainPoints;
    int lTrainAwards;
    int lRailCount;
    ItemEntry rgRailEntry[4];
    int lRailCrossCount;
    ItemEntry rgRailCrossEntry[4];
    int lFlagPoints;
    int lFlagCount;
    FlagEntry rgFlagEntry[64];
    int lRoundBonus;  // not in the text: 400 x level index + 5000
};

// The entry lists of a record, in the order of the text.
enum LevelList : int {
    LIST_CAR,
    LIST_STATION,
    LIST_PIT,
    LIST_STOP_SIGN,
    LIST_OIL,
    LIST_MUD,
    LIST_EXTRA_A,
    LIST_EXTRA_B,
    LIST_EXTRA_C,
    LIST_EXTRA_D,
    LIST_RIVER,
    LIST_RIVER_CROSS,
    LIST_BRIDGE,
    LIST_RAIL,
    LIST_RAIL_CROSS,
    LIST_FLAG,
    LIST_COUNT
};

// Where a list lives in the record and what its entries look like.
struct LevelListSpec {
    const char* pszName;    // for messages: "car", "gas station", ...
    size_t nCountOffset;    // offset of the count in LevelRecord
    size_t nEntriesOffset;  // offset of the first entry
    int nEntrySize;         // bytes per entry: 8 or 16
    int nCapacity;          // entries the record holds
    // Columns the game reads, one letter each (empty: never read):
    // R/C node row/column (two columns each), I line index (two columns),
    // T vehicle type, K flag colour, D direction, O orientation digit,
    // L line orientation (1 or 3), N flag number (two columns).
    const char* pszColumns;
};

// Where one list lives and what its entries look like, by LevelList.
const LevelListSpec& GetListSpec(int list);

// The count and the entries of one list of a record.
int& ListCount(LevelRecord& record, int list);
int ListCount(const LevelRecord& record, int list);
char* ListEntry(LevelRecord& record, int list, int index);
const char* ListEntry(const LevelRecord& record, int list, int index);

// One step of a level text, in the order of its lines.
enum LevelFieldKind : int {
    FIELD_INTS,    // nSize integers, one value line each
    FIELD_TENTHS,  // one integer in tenths of a second, stored as CFixed seconds
    FIELD_NAME,    // a text of nSize bytes whose first backslash-r becomes a line break
    FIELD_TEXT,    // a text of nSize bytes
    FIELD_MAP,     // lRows map rows (at least one)
    FIELD_LIST,    // the list nSize: a count, then its entries
    FIELD_END,     // the closing line, read and ignored
};

struct LevelField {
    LevelFieldKind nKind;
    const char* pszName;  // for messages: "rows", "board x", ...
    size_t nOffset;       // offset in LevelRecord
    int nSize;
};

constexpr int kLevelSteps = 51;

// The kLevelSteps steps of a level text.
const LevelField* GetTextLayout();
