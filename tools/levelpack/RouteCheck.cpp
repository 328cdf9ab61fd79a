#include "RouteCheck.h"

#include <cstdlib>
#include <set>
#include <vector>

#include "calvost/board/RoadRules.h"
#include "calvost/level/SolutionLines.h"
#include "common/CFixed.h"

namespace levelpack {
namespace {

constexpr int kMaxLinks = 400;  // links driven before a round counts as circling
constexpr int kColours = 9;
constexpr int kAtv = 2;
constexpr double kStub = 22;  // px a car drives from its start to its first node

// The shown links of a board as a set.
class LinkSet {
public:
    explicit LinkSet(const LevelRecord& record) : nRows(record.lRows), nCols(record.lCols)
    {
        for (int r = 0; r < nRows; ++r)
            for (int c = 0; c < nCols; ++c) {
                const char ch = record.rgchMap[r][c];
                if (ch == 'B' || ch == 'D')
                    Set({r, c, roads::kHorizontal}, true);
                if (ch == 'C' || ch == 'D')
                    Set({r, c, roads::kVertical}, true);
            }
    }
    // A link the grid has: horizontal ones short of the last column,
    // vertical ones short of the last row.
    bool Exists(roads::Link link) const
    {
        const bool horizontal = link.orientation == roads::kHorizontal;
        return link.row >= 0 && link.col >= 0 && link.row < nRows - (horizontal ? 0 : 1) &&
               link.col < nCols - (horizontal ? 1 : 0);
    }
    bool Shown(roads::Link link) const { return links.count(Key(link)) != 0; }
    void Set(roads::Link link, bool shown)
    {
        if (!Exists(link))
            return;
        if (shown)
            links.insert(Key(link));
        else
            links.erase(Key(link));
    }
    unsigned ShownSides(int r, int c) const
    {
        unsigned sides = 0;
        const auto add = [&](roads::Side side, roads::Link link) {
            if (Shown(link))
                sides |= roads::SideBit(side);
        };
        add(roads::SIDE_NORTH, {r - 1, c, roads::kVertical});
        add(roads::SIDE_EAST, {r, c, roads::kHorizontal});
        add(roads::SIDE_SOUTH, {r, c, roads::kVertical});
        add(roads::SIDE_WEST, {r, c - 1, roads::kHorizontal});
        return sides;
    }
    // The map as rows of B, C, D and 0, joined by " / ".
    std::string Map() const
    {
        std::string map;
        for (int r = 0; r < nRows; ++r) {
            map += r ? " / " : "";
            for (int c = 0; c < nCols; ++c) {
                const bool east = Shown({r, c, roads::kHorizontal}), south = Shown({r, c, roads::kVertical});
                map += east && south ? 'D' : east ? 'B' : south ? 'C' : '0';
            }
        }
        return map;
    }
    int Rows() const { return nRows; }
    int Cols() const { return nCols; }

private:
    static int Key(roads::Link link) { return (link.row * kMapSize + link.col) * 2 + link.orientation; }
    int nRows, nCols;
    std::set<int> links;
};

int Number(const char* text, int at, int width) { return std::atoi(std::string(text + at, size_t(width)).c_str()); }

// The link a car leaving node (r, c) towards `direction` drives along.
roads::Link LinkFrom(int r, int c, int direction)
{
    switch (direction) {
    case DIR_N: return {r - 1, c, roads::kVertical};
    case DIR_E: return {r, c, roads::kHorizontal};
    case DIR_S: return {r, c, roads::kVertical};
    default: return {r, c - 1, roads::kHorizontal};
    }
}

void Step(int& r, int& c, int direction)
{
    r += direction == DIR_S ? 1 : direction == DIR_N ? -1 : 0;
    c += direction == DIR_E ? 1 : direction == DIR_W ? -1 : 0;
}

struct Flag {
    roads::Link link;
    int colour, number;
    bool lit = false;
};

// The link a flag stands on, by its Direction.
std::vector<Flag> FlagsOf(const LevelRecord& record)
{
    std::vector<Flag> flags;
    for (int i = 0; i < record.lFlagCount && i < 64; ++i) {
        const char* e = record.rgFlagEntry[i].rgch;
        const int r = Number(e, 0, 2), c = Number(e, 2, 2), direction = Number(e, 5, 1);
        roads::Link link{r, c, roads::kHorizontal};
        if (direction == DIR_S || direction == DIR_N)
            link = {direction == DIR_N ? r - 1 : r, c, roads::kVertical};
        else if (direction == DIR_W)
            link.col = c - 1;
        flags.push_back({link, Number(e, 4, 1), Number(e, 6, 2)});
    }
    return flags;
}

struct Car {
    int index = 0, type = 0, row = 0, col = 0, direction = 0;
    bool driving = true;
    bool stopped = false;  // standing at the stop sign of its node
    std::string lit, end = "circling";
};

// A car asks the board first at the node it drives onto from its stub.
std::vector<Car> CarsOf(const LevelRecord& record)
{
    std::vector<Car> cars;
    for (int i = 0; i < record.lCarCount && i < 16; ++i) {
        const char* e = record.rgCarEntry[i].rgch;
        Car car;
        car.index = i;
        car.type = Number(e, 4, 1);
        car.row = Number(e, 0, 2);
        car.col = Number(e, 2, 2);
        car.direction = Number(e, 5, 1);
        if (car.direction == DIR_E || car.direction == DIR_S)
            Step(car.row, car.col, car.direction);
        cars.push_back(car);
    }
    return cars;
}

std::string Node(int r, int c) { return "(" + std::to_string(r) + "," + std::to_string(c) + ")"; }

// A stop sign's node and the first link's time at which it lets a car go.
struct StopSign {
    int row, col;
    int nFreeAt = 0;
};

std::vector<StopSign> StopSignsOf(const LevelRecord& record)
{
    std::vector<StopSign> signs;
    for (int i = 0; i < record.lStopSignCount && i < 16; ++i)
        signs.push_back({Number(record.rgStopSignEntry[i].rgch, 0, 2), Number(record.rgStopSignEntry[i].rgch, 2, 2)});
    return signs;
}

// The missile flies from the launcher's cell and pushes the first shown
// link it meets; the board's push rule does the rest. Empty on success.
std::string ApplyPush(LinkSet& board, const LevelRecord& record, const SolutionPush& push)
{
    const auto [cellRow, cellCol] = LauncherCell(record, push);
    const bool vertical = push.direction == DIR_N || push.direction == DIR_S;
    const int orientation = roads::PushedOrientation(push.direction);
    const int step = push.direction == DIR_N || push.direction == DIR_W ? -1 : 1;
    int along = vertical ? cellRow + (step > 0 ? 1 : 0) : cellCol + (step > 0 ? 1 : 0);
    const int limit = vertical ? board.Rows() : board.Cols();
    // A shot at a motorcycle waiting in an outer strip pushes nothing.
    if (IsOuterStripShot(record, push) && record.lMotorcycleInterval > 0)
        return {};
    for (; along >= 0 && along < limit; along += step) {
        const roads::Link hit = vertical ? roads::Link{along, cellCol, orientation} : roads::Link{cellRow, along, orientation};
        if (!board.Shown(hit))
            continue;
        int r = 0, c = 0;
        if (!roads::CrossedCell(hit.row, hit.col, push.direction, board.Rows(), board.Cols(), r, c))
            return "pushes a link off the grid";
        if (board.Shown(roads::PushedSide(r, c, push.direction, 0)))
            return "pushes towards a shown link at cell " + Node(r, c);
        board.Set(hit, false);
        board.Set(roads::PushedSide(r, c, push.direction, 0), true);
        for (int which : {1, 2}) {
            const roads::Link swept = roads::PushedSide(r, c, push.direction, which);
            board.Set(swept, !board.Shown(swept));
        }
        return {};
    }
    return "hits no shown link";
}

// At the default slider a car drives at the level's reserve.
double SpeedOf(const LevelRecord& record) { return record.lCarReserve > 0 ? record.lCarReserve : 1; }

// One drive of every car at one pace, with the flag rules of difficulty 2.
struct Drive {
    std::vector<Car> cars;
    std::vector<Flag> flags;
    std::vector<StopSign> signs;
    int nLinks = 0;
    int pitch = 0;
    bool bWon = false;
    std::vector<std::string> orderFaults;
    std::vector<std::string> pushFaults;
    std::string finalMap;

    bool ColourComplete(int colour) const
    {
        for (const Flag& flag : flags)
            if (flag.colour == colour && !flag.lit)
                return false;
        return true;
    }
    bool AllComplete() const
    {
        for (const Flag& flag : flags)
            if (flag.colour != kAtv && !flag.lit)
                return false;
        return true;
    }
    bool ColourLost(int colour) const
    {
        for (const Car& car : cars)
            if (car.type == colour && car.driving)
                return false;
        return !ColourComplete(colour);
    }

    void Touch(Car& car, roads::Link link, int next[], int lastPassed[])
    {
        for (Flag& flag : flags) {
            if (flag.link.row != link.row || flag.link.col != link.col || flag.link.orientation != link.orientation)
                continue;
            const std::string name = std::to_string(flag.colour) + "#" + std::to_string(flag.number);
            if (flag.colour != car.type) {
                orderFaults.push_back("car " + std::to_string(car.index) + " touches " + name);
                continue;
            }
            if (flag.lit) {
                lastPassed[flag.colour] = flag.number;
                continue;
            }
            flag.lit = true;
            car.lit += " " + name;
            if (flag.number != next[flag.colour])
                orderFaults.push_back(name + " lit before " + std::to_string(flag.colour) + "#" +
                                      std::to_string(next[flag.colour]));
            else if (flag.number != lastPassed[flag.colour] + 1)
                orderFaults.push_back(name + " lit after passing " + std::to_string(flag.colour) + "#" +
                                      std::to_string(lastPassed[flag.colour]) + " again");
            next[flag.colour] = flag.number + 1;
            lastPassed[flag.colour] = flag.number;
        }
    }

    StopSign* SignAt(int r, int c)
    {
        for (StopSign& sign : signs)
            if (sign.row == r && sign.col == c)
                return &sign;
        return nullptr;
    }

    // A stop sign holds a car that reaches it for one link's time (its
    // second's stop) and lets the cars waiting there go one per link's time
    // (one and a half seconds apart).
    bool HeldAtSign(Car& car)
    {
        StopSign* sign = SignAt(car.row, car.col);
        if (!sign)
            return false;
        if (!car.stopped)
            return car.stopped = true;
        if (sign->nFreeAt > nLinks)
            return true;
        sign->nFreeAt = nLinks + 1;
        car.stopped = false;
        return false;
    }

    void Crash(std::vector<int> hit, const std::string& where)
    {
        for (int i : hit) {
            cars[size_t(i)].driving = false;
            cars[size_t(i)].end = "meets another car " + where;
        }
    }

    // Pushes come in their order when their time has come: a car decides
    // at a node 22 px (its stub) plus one pitch per link into the round.
    void Run(LinkSet board, const LevelRecord& record, const std::vector<SolutionPush>& pushes)
    {
        const double speed = SpeedOf(record);
        pitch = record.lColPitch;
        size_t nextPush = 0;
        int next[kColours], lastPassed[kColours];
        for (int i = 0; i < kColours; ++i)
            next[i] = 1, lastPassed[i] = 0;
        // The all-terrain vehicle ignores the roads (and is hidden at Distractions 0).
        for (Car& car : cars)
            if (car.type == kAtv)
                car.driving = false, car.end = "not driven (all-terrain vehicle)";
        for (nLinks = 0; nLinks < kMaxLinks && !bWon;) {
            const double now = (kStub + nLinks * record.lColPitch) / speed;
            for (; nextPush < pushes.size() && pushes[nextPush].seconds <= now; ++nextPush) {
                const std::string fault = ApplyPush(board, record, pushes[nextPush]);
                if (!fault.empty())
                    pushFaults.push_back("\"" + pushes[nextPush].text + "\" " + fault);
            }
            std::vector<Car> before = cars;
            bool anyDriving = false;
            for (Car& car : cars) {
                if (!car.driving)
                    continue;
                if (HeldAtSign(car)) {
                    anyDriving = true;
                    continue;
                }
                const int heading = roads::NextHeading(car.direction, board.ShownSides(car.row, car.col), true);
                if (heading == 0) {
                    car.driving = false;
                    car.end = "no road at " + Node(car.row, car.col);
                    continue;
                }
                anyDriving = true;
                car.direction = heading;
                Touch(car, LinkFrom(car.row, car.col, heading), next, lastPassed);
                Step(car.row, car.col, heading);
            }
            Meetings(before);
            ++nLinks;
            bWon = AllComplete();
            if (!anyDriving || Lost())
                break;
        }
        for (; nextPush < pushes.size(); ++nextPush)
            if (const std::string fault = ApplyPush(board, record, pushes[nextPush]); !fault.empty())
                pushFaults.push_back("\"" + pushes[nextPush].text + "\" " + fault);
        finalMap = board.Map();
    }

    // Two cars on one node, or passing each other on one link, crash; cars
    // waiting at a stop sign stand apart on their own sides of its node.
    void Meetings(const std::vector<Car>& before)
    {
        for (size_t i = 0; i < cars.size(); ++i)
            for (size_t j = i + 1; j < cars.size(); ++j) {
                const Car &a = cars[i], &b = cars[j];
                if (!a.driving || !b.driving)
                    continue;
                if (a.row == b.row && a.col == b.col && SignAt(a.row, a.col))
                    continue;
                if (a.row == b.row && a.col == b.col)
                    Crash({int(i), int(j)}, "at " + Node(a.row, a.col));
                else if (a.row == before[j].row && a.col == before[j].col && b.row == before[i].row &&
                         b.col == before[i].col)
                    Crash({int(i), int(j)}, "between " + Node(a.row, a.col) + " and " + Node(b.row, b.col));
            }
    }

    bool Lost() const
    {
        for (const Car& car : cars)
            if (ColourLost(car.type) && car.type != kAtv)
                return true;
        return false;
    }

    void Print(std::ostream& out, double speed) const
    {
        out << (bWon ? "won" : "not won") << " after " << nLinks << " links (about "
            << int((kStub + nLinks * pitch) / speed + 0.5) << " s)";
        for (const Car& car : cars)
            out << "\n    car " << car.index << " (type " << car.type << ") lights" << (car.lit.empty() ? " nothing" : car.lit)
                << (car.driving && bWon ? "" : ", " + car.end);
        if (!orderFaults.empty())
            out << "\n    flag rule broken: " << orderFaults.front();
    }
};

Drive DriveOn(const LevelRecord& record, const std::vector<SolutionPush>& pushes)
{
    Drive drive;
    drive.cars = CarsOf(record);
    drive.flags = FlagsOf(record);
    drive.signs = StopSignsOf(record);
    drive.Run(LinkSet(record), record, pushes);
    return drive;
}

// Water, open pits, empty tanks and trains end routes that the node model
// drives on; with any of them a shipped layout may win on links alone and
// still fail in the game.
bool HasUnmodelledLosses(const LevelRecord& record)
{
    return record.lRiverCount > 0 || record.lPitCount > 0 || record.lStationCount > 0 ||
           (record.lTrainInterval > 0 && record.lRailCount > 0);
}

}  // namespace

bool CheckRoutes(const LevelRecord& record, const std::string& text, std::ostream& out, std::ostream& faults)
{
    const std::vector<SolutionPush> pushes = ReadSolutionPushes(text);
    if (pushes.empty()) {
        out << "  routes: no push lines, not checked\n";
        return true;
    }
    const Drive shipped = DriveOn(record, {});
    out << "  routes, shipped layout: ";
    shipped.Print(out, SpeedOf(record));
    out << '\n';
    const Drive solved = DriveOn(record, pushes);
    out << "  routes, with the " << pushes.size() << " pushes at their times: ";
    solved.Print(out, SpeedOf(record));
    out << "\n    layout after the pushes: " << solved.finalMap << '\n';
    bool sound = true;
    const auto fault = [&](const std::string& text) {
        faults << "routes: " << text << '\n';
        sound = false;
    };
    if (shipped.bWon && HasUnmodelledLosses(record))
        out << "    (won on links alone: its water, pits, fuel or trains must fail it)\n";
    else if (shipped.bWon)
        fault("the shipped layout is won without a push");
    for (const std::string& push : solved.pushFaults)
        fault(push);
    if (!solved.bWon)
        fault("the pushes do not win it");
    else if (!solved.orderFaults.empty())
        fault("the pushes win it against the flag rules: " + solved.orderFaults.front());
    return sound;
}

}  // namespace levelpack
