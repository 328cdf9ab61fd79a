/*
 * Reads push and hold comments out of a level's source and places a push on the level's board.
 * Both readers share ForEachLine, which filters on the first two words and leaves the stream at
 * the values. LauncherCell turns a push's pixel position into a cell, and IsOuterStripShot judges
 * that cell against the record's size.
 */
#include "calvost/level/SolutionLines.h"

#include <sstream>

#include "calvost/level/LevelRecord.h"
#include "common/CFixed.h"

namespace {

constexpr char kFires[] = "NESW";

// The lines of `source` whose first two words are "#" and `word`, each
// with the rest of its words.
template <class Read>
void ForEachLine(const std::string& source, const std::string& word, Read read)
{
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string hash, first;
        if (words >> hash >> first && hash == "#" && first == word)
            read(line, words);
    }
}

// Plain division would round -1 / 60 to 0 and put a point left of the board into column 0; here it
// becomes -((1 + 59) / 60) = -1. A pitch of zero or less gives 0.
int FloorDiv(int offset, int pitch) { return pitch <= 0 ? 0 : (offset >= 0 ? offset / pitch : -((-offset + pitch - 1) / pitch)); }

}  // namespace

std::vector<SolutionPush> ReadSolutionPushes(const std::string& source)
{
    std::vector<SolutionPush> pushes;
    ForEachLine(source, "push", [&pushes](const std::string& line, std::istringstream& words) {
        SolutionPush push;
        std::string fire;
        if (!(words >> push.seconds >> push.x >> push.y >> fire) || fire.size() != 1)
            return;
        const std::string fires = kFires;
        const size_t at = fires.find(fire[0]);
        if (at == std::string::npos)
            return;
        push.fire = fire[0];
        // The position in kFires gives the direction in steps of two, so 'E' at 1 becomes DIR_N +
        // 2; the letters must keep this order.
        push.direction = DIR_N + 2 * int(at);
        push.text = line.substr(0, line.find("  "));
        pushes.push_back(push);
    });
    return pushes;
}

std::vector<SolutionHold> ReadSolutionHolds(const std::string& source)
{
    std::vector<SolutionHold> holds;
    ForEachLine(source, "hold", [&holds](const std::string&, std::istringstream& words) {
        SolutionHold hold;
        std::string button;
        if (!(words >> hold.seconds >> button >> hold.frames) || (button != "left" && button != "right") ||
            hold.frames <= 0)
            return;
        hold.right = button == "right";
        holds.push_back(hold);
    });
    return holds;
}

SolutionCell LauncherCell(const LevelRecord& record, const SolutionPush& push)
{
    return {FloorDiv(push.y - record.lBoardY, record.lRowPitch), FloorDiv(push.x - record.lBoardX, record.lColPitch)};
}

bool IsOuterStripShot(const LevelRecord& record, const SolutionPush& push)
{
    const bool vertical = push.fire == 'N' || push.fire == 'S';
    const SolutionCell at = LauncherCell(record, push);
    const int cell = vertical ? at.col : at.row;
    // Cells lie between neighbouring lines, so 9 columns enclose 8 cells, numbered 0 to 7.
    const int cells = (vertical ? record.lCols : record.lRows) - 1;
    return cell < 0 || cell >= cells;
}
