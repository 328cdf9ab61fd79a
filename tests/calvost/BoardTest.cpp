// The board of road links played headless on the starter levels: the
// grid and its reveal, piece positions, pushes and refusals fired through
// the launcher, corners, waypoints, the celebration shuffle, the starter
// levels' own solutions and the board's part of the asset container.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "calvost/level/SolutionLines.h"
#include "common/CFileIFF.h"
#include "common/CFileMM.h"
#include "common/COptions.h"
#include "common/CScreen.h"
#include "common/CSpriteA.h"

namespace {

using vqtest::BoardSession;
using vqtest::GameSession;
using vqtest::Layout;
using vqtest::Playing;
using vqtest::RoundPhase;
using vqtest::SessionSetup;

// These short names are the last argument of GetLink. H at node (r, c) is the link running east to
// (r, c + 1), and V the one running south to (r + 1, c), so a link belongs to its left or upper
// node.
constexpr int H = AVellquorrMgr::kHorizontal;
constexpr int V = AVellquorrMgr::kVertical;

// Level 0 as shipped (5 x 5, board at (199, 174), pitch 58, margin 10).
const std::vector<std::string> kFirstPush = {"DBBBC", "BCDB0", "0B0DC", "DBB0C", "BBBB0"};

// The launcher's rest in cell (r, c) of level 0 (-1: the outer strips).
int CellX(int c) { return 199 + 58 * c + 39; }
// Centre of the cell below node row r: board top 174 + margin 10 + half a pitch 29 = 213. CellX
// adds up the same way, 10 + 29 = 39. So CellX(1), CellY(2) is (296, 329), and a shot north from
// there meets link H(2, 1) at y 300.
int CellY(int r) { return 213 + 58 * r; }

// A rectangle as "left,top wxh".
std::string Box(int x, int y, int w, int h)
{
    // Positions are compared as text, so a failed check prints the whole rectangle instead of one
    // coordinate. The overload for ActorRect takes right - left as the width, so right and bottom
    // are exclusive.
    return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h);
}
std::string Box(const ActorRect& r) { return Box(r.left, r.top, r.right - r.left, r.bottom - r.top); }

TEST(Board, TheMapIsRevealedHalfASecondIntoTheRound)
{
    GameSession session;
    AGameCalvost& game = session.Game();
    AVellquorrMgr& board = *game.pVellquorrMgr;
    // The level has cars: the board builds up before they are launched.
    const int start = session.Time();
    EXPECT_EQ(0, game.BoardRevealed());
    EXPECT_EQ(0, game.GetVisibleLinkCount()) << "every piece waits hidden";

    ASSERT_TRUE(session.RunUntil([&] { return game.BoardRevealed() != 0; }, vqtest::kBoardLimit));
    // Session time counts 1/256 s, so 128 is half a second. The extra 8 in the upper bound leaves
    // room for the frame in which the reveal is noticed.
    EXPECT_GE(session.Time() - start, 128);
    EXPECT_LE(session.Time() - start, 128 + 8);
    EXPECT_EQ(RoundPhase::BuildUp, session.Phase());
    EXPECT_EQ(kFirstPush, Layout(board));
    // Counted from kFirstPush, where B is an east link, C a south link and D both: the rows hold 6
    // + 5 + 4 + 5 + 4 = 24.
    EXPECT_EQ(24, game.GetVisibleLinkCount());
    EXPECT_TRUE(Playing(AVellquorrMgr::GetMoveSound()));

    // Once per round: links hidden after the reveal stay hidden.
    board.GetLink(0, 0, H)->Hide();
    // Two seconds are four times the reveal delay, so a reveal that repeated would bring the
    // hidden link back and the count to 24 again.
    session.RunFor(CFixed(2));
    EXPECT_EQ(23, game.GetVisibleLinkCount());
}

// Links span node to node at the road's width, corners cover their node:
// node (r, c) lies at (209 + 58c, 184 + 58r) on level 0.
TEST(Board, PiecesLieOnTheNodeGrid)
{
    BoardSession s;
    AVellquorrMgr& board = s.Board();
    EXPECT_EQ(209, board.NodeX(0));
    EXPECT_EQ(184 + 58 * 4, board.NodeY(4));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(testing::Message() << "node " << r << "," << c);
            const int x = board.NodeX(c), y = board.NodeY(r);
            AVellquorr* east = board.GetLink(r, c, H);
            AVellquorr* south = board.GetLink(r, c, V);
            // The last column has no link to the east and the last row none to the south. GetLink
            // answers null there, which is why the boxes below are checked under a condition.
            ASSERT_EQ(c < 4, east != nullptr);
            ASSERT_EQ(r < 4, south != nullptr);
            if (east) {
                EXPECT_EQ(Box(x, y - 10, 58, 20), Box(east->rcBounds));
            }
            if (south) {
                EXPECT_EQ(Box(x - 10, y, 20, 58), Box(south->rcBounds));
            }
            // Every node of the grid has a corner piece, the last row and column included, and its
            // rectangle is set even while the piece is hidden.
            EXPECT_EQ(Box(x - 10, y - 10, 20, 20), Box(board.GetCorner(r, c)->rcBounds));
        }
    EXPECT_EQ(nullptr, board.GetLink(5, 0, H)) << "nothing outside the grid";
    EXPECT_EQ(nullptr, board.GetCorner(0, 5));
}

// A level of the same size keeps its pieces, moved to its own origin,
// pitch and margin; a level of another size gets pieces of its own.
TEST(Board, ANewGeometryOfTheSameSizeMovesThePieces)
{
    BoardSession s(1);
    AVellquorrMgr& board = s.Board();
    AVellquorr* link = board.GetLink(2, 3, H);
    ACorner* corner = board.GetCorner(2, 3);
    // Another shipped level of level 1's size.
    const LevelRecord& first = s.Game().GetLevelRecord(1);
    // The search starts behind level 1 and compares rows and columns alone, so the test does not
    // depend on which shipped level has the same size. The assertion after it stops the test
    // before a record past the end is touched.
    int level = 2;
    while (level < nLevelCount && (s.Game().GetLevelRecord(level).lRows != first.lRows ||
                                   s.Game().GetLevelRecord(level).lCols != first.lCols))
        ++level;
    ASSERT_LT(level, nLevelCount) << "no other level of " << first.lRows << " x " << first.lCols << " nodes";
    LevelRecord& other = s.Game().Levels().GetRecord(level);
    // The record is changed before StartLevel, which places the pieces from it. All four values
    // differ from level 0's, so a piece still placed by that level's numbers would show up in the
    // boxes below.
    other.lBoardX = 150;
    other.lBoardY = 160;
    other.lRowPitch = other.lColPitch = 62;
    other.lMargin = 9;

    s.Game().StartLevel(level);
    ASSERT_EQ(link, board.GetLink(2, 3, H)) << "same rows and columns: the pieces stay";
    // Only the position follows the new geometry; the piece keeps its 58 x 20 size although the
    // pitch is now 62 and the margin 9. Along the road the margin is added: 150 + 9 + 186 = 345.
    // Across it the node's margin and the shift back cancel out: 160 + 124 = 284.
    EXPECT_EQ(Box(150 + 9 + 3 * 62, 160 + 2 * 62, 58, 20), Box(link->rcBounds));
    EXPECT_EQ(Box(150 + 3 * 62, 160 + 2 * 62, 20, 20), Box(corner->rcBounds));
    EXPECT_EQ(Box(150 + 5 * 62, 160 + 9 + 4 * 62, 20, 58), Box(board.GetLink(4, 5, V)->rcBounds));
    // Starting a level hides the pieces that were kept, and nothing has run since to reveal them.
    EXPECT_EQ(1, link->bHidden);

    s.Game().StartLevel(0);
    // The old pointer is read straight after StartLevel, before a frame runs. The check relies on
    // the replaced piece being marked dead while its memory is still there.
    EXPECT_EQ(1, link->bDead) << "another size: the old grid goes";
    EXPECT_EQ(5, board.nRows);
    EXPECT_NE(nullptr, board.GetLink(0, 0, H));
    EXPECT_EQ(nullptr, board.GetLink(0, 5, V));
}

// --- pushes ------------------------------------------------------------------

struct PushCase {
    const char* name;
    // The cases show what it changes: at 1 and 2 a lock on a side of the swept cell refuses the
    // push, while at 0 it does not.
    int difficulty;
    int mouseMoveMode;
    // A link locked before the missile flies: orientation, row, column.
    int lockOrientation, lockRow, lockCol;
    // Where the mouse is when the missile is fired, in screen pixels, followed by the compass
    // letter of the shot.
    int x, y;
    char fire;
    // The log line names the row and column of the link that was hit, the direction, and then
    // either "moved" or "blocked:" with the reason.
    const char* logged;
    std::vector<std::string> layout;  // after the push
};

// The missile leaves cell (2, 1) and drives link H(2, 1) north across cell (1, 1). Row 1 goes from
// BCDB0 to BBBB0: H(1, 1) appears while V(1, 1) and V(1, 2) vanish. Row 2 goes from 0B0DC to 000DC
// as H(2, 1) leaves.
const std::vector<std::string> kCell21Flipped = {"DBBBC", "BBBB0", "000DC", "DBB0C", "BBBB0"};

// The table copies kFirstPush and kCell21Flipped while the program starts up, so it has to stay
// below both: objects in one source file are initialised in the order they are defined. The swept
// sides of a push north from (2, 1) are V(1, 1) and V(1, 2), and the cases lock one or the other.
const PushCase kPushCases[] = {
    {"moves", 0, 0, -1, 0, 0, CellX(1), CellY(2), 'N', "push 2 1 N moved", kCell21Flipped},
    {"destination shown", 0, 0, -1, 0, 0, CellX(0), CellY(1), 'N', "push 1 0 N blocked: destination shown", kFirstPush},
    {"wrong orientation", 0, 1, -1, 0, 0, CellX(0), 184, 'E', "push 0 0 E blocked: orientation", kFirstPush},
    {"off the grid", 0, 0, -1, 0, 0, CellX(1), CellY(0), 'N', "push 0 1 N blocked: off the grid", kFirstPush},
    {"locked, difficulty 1", 1, 0, H, 2, 1, CellX(1), CellY(2), 'N', "push 2 1 N blocked: locked", kFirstPush},
    {"locked, difficulty 2", 2, 0, H, 2, 1, CellX(1), CellY(2), 'N', "push 2 1 N blocked: locked", kFirstPush},
    {"swept side locked, difficulty 1", 1, 0, V, 1, 1, CellX(1), CellY(2), 'N',
     "push 2 1 N blocked: swept side locked", kFirstPush},
    {"swept side locked, difficulty 2", 2, 0, V, 1, 2, CellX(1), CellY(2), 'N',
     "push 2 1 N blocked: swept side locked", kFirstPush},
    {"swept locks do not count at difficulty 0", 0, 0, V, 1, 1, CellX(1), CellY(2), 'N', "push 2 1 N moved",
     kCell21Flipped},
};

TEST(Board, PushesAndRefusals)
{
    // Each case gets a session of its own, because a push changes the layout, the log and the
    // missile count that the next case would start from.
    for (const PushCase& c : kPushCases) {
        SCOPED_TRACE(c.name);
        SessionSetup setup;
        setup.difficulty = c.difficulty;
        BoardSession s(0, setup);
        s.Session().Options().nMouseMoveMode = c.mouseMoveMode;
        // The lock is set on the running round, after the session has started its level, since
        // starting a round clears every lock.
        if (c.lockOrientation >= 0)
            s.Board().GetLink(c.lockRow, c.lockCol, c.lockOrientation)->bLocked = 1;
        s.Fire(c.x, c.y, c.fire);
        EXPECT_EQ(std::vector<std::string>{c.logged}, s.Session().LogOf("push")) << "one push per missile";
        EXPECT_EQ(c.layout, Layout(s.Board()));
        // The expected sound follows from the log text: a moved link plays the move sound and a
        // refusal the blocked sound, and the other one must be silent. A new case therefore needs
        // no field for it.
        const bool moved = std::string(c.logged).ends_with("moved");
        EXPECT_EQ(moved, Playing(AVellquorrMgr::GetMoveSound()));
        EXPECT_EQ(!moved, Playing(AVellquorr::GetBlockedSound()));
        EXPECT_EQ(1, s.Game().GetMissilesFired());
        EXPECT_TRUE(vqtest::Missiles(s.Game()).empty()) << "the missile is spent";
    }
}

// A push toggles the two other sides of the cell and redraws its corners;
// a node's parity never changes.
TEST(Board, APushInvertsTheFourSidesOfItsCell)
{
    // Each of the cell's four nodes touches two of the toggled sides, so its link count changes by
    // -2, 0 or +2. Node (2, 1) drops from two links to none, while node (1, 1) keeps two but turns
    // from west and south into west and east.
    BoardSession s;
    AVellquorrMgr& board = s.Board();
    s.Fire(CellX(1), CellY(2), 'N');
    // Cell (1, 1): top shown, bottom hidden, both sides were shown and are hidden.
    EXPECT_EQ(0, board.GetLink(1, 1, H)->bHidden);
    EXPECT_EQ(1, board.GetLink(2, 1, H)->bHidden);
    EXPECT_EQ(1, board.GetLink(1, 1, V)->bHidden);
    EXPECT_EQ(1, board.GetLink(1, 2, V)->bHidden);
    EXPECT_EQ(1, board.GetCorner(2, 1)->bHidden) << "no links left at node (2, 1)";
    EXPECT_EQ(1, board.GetCorner(1, 1)->bHidden) << "west and east only";
    // Three links vanish and one appears: 24 - 3 + 1 = 22.
    EXPECT_EQ(22, s.Game().GetVisibleLinkCount());
}

// The round reset drops every lock.
TEST(Board, ANewRoundUnlocksTheLinks)
{
    // Difficulty 1 matters here: a lock left on H(2, 1) would refuse the push below, as the
    // "locked, difficulty 1" case shows.
    SessionSetup setup;
    setup.difficulty = 1;
    BoardSession s(0, setup);
    s.Board().GetLink(2, 1, H)->bLocked = 1;
    s.Game().StartLevel(0);
    EXPECT_EQ(0, s.Board().GetLink(2, 1, H)->bLocked);
    // The restarted level has its pieces hidden again, so the board must be revealed before there
    // is a link to push.
    s.Reveal();
    s.Fire(CellX(1), CellY(2), 'N');
    EXPECT_EQ(std::vector<std::string>{"push 2 1 N moved"}, s.Session().LogOf("push"));
}

// --- corners -------------------------------------------------------------------

struct CornerCase {
    bool north, east, south, west;
    int frame;  // -1: hidden
};

TEST(Board, CornersFollowTheLinksOfTheirNode)
{
    // One vertical and one horizontal link make a turn with its own frame, and three or four links
    // share the junction frame. Two opposite links, a single one or none leave the corner hidden,
    // since there is no bend to draw.
    const CornerCase cases[] = {
        {false, false, true, true, ACorner::kWestSouth}, {true, false, false, true, ACorner::kWestNorth},
        {true, true, false, false, ACorner::kEastNorth}, {false, true, true, false, ACorner::kEastSouth},
        {true, true, true, false, ACorner::kJunction},   {false, true, true, true, ACorner::kJunction},
        {true, true, true, true, ACorner::kJunction},    {false, true, false, true, -1},
        {true, false, true, false, -1},                  {false, false, true, false, -1},
        {false, false, false, false, -1},
    };
    BoardSession s;
    AVellquorrMgr& board = s.Board();
    ACorner* corner = board.GetCorner(2, 2);
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "N" << c.north << " E" << c.east << " S" << c.south << " W" << c.west);
        // The node's north link is the V of the node above and its west link the H of the node to
        // the left. Its own entries cover just east and south.
        const std::pair<AVellquorr*, bool> links[] = {{board.GetLink(1, 2, V), c.north},
                                                      {board.GetLink(2, 2, H), c.east},
                                                      {board.GetLink(2, 2, V), c.south},
                                                      {board.GetLink(2, 1, H), c.west}};
        for (const auto& [link, shown] : links)
            shown ? link->Show() : link->Hide();
        // All four links have to be set before this call, which chooses the corner from what is
        // shown at that moment.
        board.UpdateCorners(2, 2, 3, 3);
        EXPECT_EQ(c.frame < 0, corner->bHidden != 0);
        // A hidden corner's frame is left unchecked, as it has no meaning while nothing is drawn.
        if (c.frame >= 0) {
            EXPECT_EQ(c.frame, corner->nCurrentFrame);
        }
    }
    // A corner node: the links beyond the grid's edge do not exist.
    board.GetLink(0, 0, H)->Show();
    board.GetLink(0, 0, V)->Show();
    board.UpdateCorners(0, 0, 1, 1);
    EXPECT_EQ(ACorner::kEastSouth, board.GetCorner(0, 0)->nCurrentFrame);
}

// --- waypoints -----------------------------------------------------------------

struct WaypointCase {
    const char* name;
    std::vector<std::pair<int, int>> shown;  // links by orientation and (row * 100 + column)
    // Headings run clockwise in odd numbers: 1 north, 3 east, 5 south, 7 west.
    int x, y, heading;
    // Here road is the expected return value, 1 if the car has a road to follow and 0 if not. The
    // target and heading are checked in both cases, because a car without a road is still sent
    // straight on.
    int road, toX, toY, toHeading;
};

// On level 0 a car at node (r, c) is at (209 + 58c, 184 + 58r); its
// targets lie 6 px short of the next node.
TEST(Board, WaypointsGoStraightOnElseTurnByTheFixedPriority)
{
    const int X1 = 267, X2 = 325, X3 = 383, Y1 = 242, Y2 = 300, Y3 = 358;
    // Most cars stand 6 px short of node (2, 2) at (325, 300). Heading north from (325, 306) with
    // both side links shown, the car goes west: the target is (267 + 6, 300) = (273, 300) and the
    // heading becomes 7. Cars going north or south try west before east, and cars going east or
    // west try north before south.
    const WaypointCase cases[] = {
        {"north straight on", {{V, 102}, {H, 201}, {H, 202}}, X2, Y2 + 6, 1, 1, X2, Y1 + 6, 1},
        {"north: west before east", {{H, 201}, {H, 202}}, X2, Y2 + 6, 1, 1, X1 + 6, Y2, 7},
        {"north: east", {{H, 202}, {V, 202}}, X2, Y2 + 6, 1, 1, X3 - 6, Y2, 3},
        {"north: no road", {{V, 202}}, X2, Y2 + 6, 1, 0, X2, Y1 + 6, 1},
        {"east straight on", {{H, 202}, {V, 102}}, X2 - 6, Y2, 3, 1, X3 - 6, Y2, 3},
        {"east: north before south", {{V, 102}, {V, 202}}, X2 - 6, Y2, 3, 1, X2, Y1 + 6, 1},
        {"east: south", {{V, 202}}, X2 - 6, Y2, 3, 1, X2, Y3 - 6, 5},
        {"east: no road", {{H, 201}}, X2 - 6, Y2, 3, 0, X3 - 6, Y2, 3},
        {"south straight on", {{V, 202}, {H, 201}}, X2, Y2 - 6, 5, 1, X2, Y3 - 6, 5},
        {"south: west before east", {{H, 201}, {H, 202}}, X2, Y2 - 6, 5, 1, X1 + 6, Y2, 7},
        {"south: east", {{H, 202}}, X2, Y2 - 6, 5, 1, X3 - 6, Y2, 3},
        {"south: no road", {}, X2, Y2 - 6, 5, 0, X2, Y3 - 6, 5},
        {"west straight on", {{H, 201}, {V, 102}}, X2 + 6, Y2, 7, 1, X1 + 6, Y2, 7},
        {"west: north before south", {{V, 102}, {V, 202}}, X2 + 6, Y2, 7, 1, X2, Y1 + 6, 1},
        {"west: south", {{V, 202}}, X2 + 6, Y2, 7, 1, X2, Y3 - 6, 5},
        {"west: no road", {{H, 202}}, X2 + 6, Y2, 7, 0, X1 + 6, Y2, 7},
        {"a car left of the board takes no turn", {{V, 0}}, -5, 184, 3, 0, 203, 184, 3},
        {"the east link continues at column 0", {{H, 0}}, -5, 184, 3, 1, X1 - 6, 184, 3},
        {"another heading changes nothing", {}, X2, Y2, 2, 1, X2, Y2, 2},
        // Column 5 lies beyond the grid: node (2, 5) has no links.
        {"right of the board: no links", {{H, 203}, {V, 104}}, 209 + 58 * 5 + 6, Y2, 7, 0, 209 + 58 * 4 + 6, Y2, 7},
        // Column 33 is beyond the table: its east link would be (3, 0) in memory.
        {"beyond the table: no links", {{H, 300}, {V, 300}}, 209 + 58 * 33 - 6, Y2, 3, 0, 209 + 58 * 34 - 6, Y2, 3},
    };
    BoardSession s;
    AVellquorrMgr& board = s.Board();
    for (const WaypointCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole table is walked, including entries outside the level's grid, which are null.
        // Hiding everything first means that just the links a case lists are on the board.
        for (auto& row : board.rgpLink)
            for (auto& node : row)
                for (AVellquorr* link : node)
                    if (link)
                        link->Hide();
        // The packed number splits into row and column: 102 is row 1, column 2.
        for (const auto& [orientation, at] : c.shown)
            board.GetLink(at / 100, at % 100, orientation)->Show();
        // FindWaypoint overwrites both arguments with the next target and heading, so they are
        // built anew for each case.
        CFixPoint point(CFixed(c.x), CFixed(c.y));
        int heading = c.heading;
        EXPECT_EQ(c.road, board.FindWaypoint(point, heading));
        EXPECT_EQ(c.toX, point.x.ToInt());
        EXPECT_EQ(c.toY, point.y.ToInt());
        EXPECT_EQ(c.toHeading, heading);
    }
}

// --- the celebration -------------------------------------------------------------

TEST(Board, TheCelebrationShufflesTheRoadsEveryFewFrames)
{
    BoardSession s;
    AGameCalvost& game = s.Game();
    // The flag is set by hand, so the shuffle can be watched without winning a round first.
    game.bCelebrating = 1;
    std::vector<std::vector<std::string>> seen = {Layout(s.Board())};
    for (int i = 0; i < 8; ++i) {
        s.Session().RunFor(CFixed::FromRaw(25));
        seen.push_back(Layout(s.Board()));
    }
    // std::unique drops equal neighbours only, so the layouts must be sorted first. Of the nine
    // samples six must differ, which leaves room for a repeated layout or a sample taken between
    // two shuffles.
    std::sort(seen.begin(), seen.end());
    EXPECT_GE(std::unique(seen.begin(), seen.end()) - seen.begin(), 6) << "a new layout about every 25/256 s";
    // The corners follow each new layout.
    AVellquorrMgr& board = s.Board();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const ACorner* corner = board.GetCorner(r, c);
            const int before = corner->bHidden ? -1 : corner->nCurrentFrame;
            // Each corner is worked out again from the links as they lie now. If the shuffle had
            // left a corner behind, this call would change it and the comparison with its earlier
            // state would fail.
            board.UpdateCorners(r, c, r + 1, c + 1);
            EXPECT_EQ(before, corner->bHidden ? -1 : corner->nCurrentFrame) << r << "," << c;
        }
}

// --- the starter levels' solutions ---------------------------------------------

struct StarterLevel {
    std::string path;
    std::vector<std::string> solved;
    std::vector<SolutionPush> pushes;
};

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    // The separator must not be empty, or the search would stay in place forever. For "DBBBC /
    // BCDB0" it is found at 5, the next part starts at 8, and the last part takes the rest, since
    // substr cuts an oversized length at the end. Text without a separator comes back as one part.
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at - from));
        if (at == std::string::npos)
            return parts;
        from = at + separator.size();
    }
}

// The "# Solved layout:" and "# push" comment lines of a level source.
StarterLevel ReadStarterLevel(const std::string& path)
{
    std::ifstream in(path);
    // A file that cannot be opened gives an empty text, and so a level without a layout, which the
    // test below rejects.
    const std::string source(std::istreambuf_iterator<char>(in), {});
    StarterLevel level{path, {}, ReadSolutionPushes(source)};
    // The group ends at the last character that is not a space, so trailing blanks or a carriage
    // return do not end up in the last row.
    const std::regex solved(R"(^# Solved layout:\s+(.*\S)\s*$)");
    std::istringstream lines(source);
    std::smatch m;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, m, solved))
            level.solved = Split(m[1].str(), " / ");
    return level;
}

std::vector<StarterLevel> StarterLevels()
{
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VQ_FIXTURE_DIR) + "/../../data/levels"))
        if (entry.path().extension() == ".lvl")
            paths.push_back(entry.path().string());
    // A directory is listed in no fixed order, and the test uses the position in this list as the
    // level number. The file names must therefore sort in the order of the levels.
    std::sort(paths.begin(), paths.end());
    std::vector<StarterLevel> levels;
    for (const std::string& path : paths)
        levels.push_back(ReadStarterLevel(path));
    return levels;
}

// Each push is fired at its time from the moment the round runs; every one
// but a shot down an outer strip moves its link and together they leave the layout the comment states.
TEST(Board, TheStarterLevelsSolutionsGiveTheirSolvedLayouts)
{
    const std::vector<StarterLevel> levels = StarterLevels();
    // Without this check an empty folder would pass, as the loop would have nothing to test.
    ASSERT_FALSE(levels.empty());
    for (size_t i = 0; i < levels.size(); ++i) {
        const StarterLevel& level = levels[i];
        SCOPED_TRACE(level.path);
        ASSERT_FALSE(level.solved.empty());
        ASSERT_FALSE(level.pushes.empty());
        GameSession session;
        session.Game().StartLevel(int(i));
        ASSERT_TRUE(session.RunUntilPhase(RoundPhase::Running, vqtest::kBoardLimit));
        const int start = session.Time();
        for (const SolutionPush& push : level.pushes) {
            // The wait is measured from the start of the round and not from the previous push, so
            // frame overshoot does not add up. For a push at 2.5 s (640/256) with 400 already
            // gone, it runs 240 more. The pushes have to be listed in order of time.
            session.RunFor(CFixed::FromRaw(start + CFixed(push.seconds).GetRaw() - session.Time()));
            // The mouse goes first because the launcher has to be in place when the key fires it.
            session.MouseMove(push.x, push.y);
            session.Press(vqtest::KeyOf(push.fire));
        }
        // Two more seconds let the last missile arrive before the log and the layout are read.
        session.RunFor(CFixed(2));
        const std::vector<std::string> pushes = session.LogOf("push");
        const LevelRecord& record = session.Game().GetLevelRecord(int(i));
        // A shot down an outer strip meets no link and logs no push, yet it uses a missile. With
        // ten shots of which one is such, nine log lines and ten missiles are expected.
        const auto shots = std::count_if(level.pushes.begin(), level.pushes.end(),
                                         [&record](const SolutionPush& push) { return IsOuterStripShot(record, push); });
        EXPECT_EQ(level.pushes.size() - size_t(shots), pushes.size());
        for (const std::string& line : pushes)
            EXPECT_TRUE(line.ends_with(" moved")) << line;
        EXPECT_EQ(level.solved, Layout(*session.Game().pVellquorrMgr));
        EXPECT_EQ(int(level.pushes.size()), session.Game().GetMissilesFired());
    }
}

// --- assets --------------------------------------------------------------------

// Skips `count` chunks; the position after them.
long SkipChunks(CFileMM* assets, int count)
{
    // Descend reads a chunk's header and Ascend leaves the chunk at its end, so the pair steps
    // over the contents without loading them.
    for (int i = 0; i < count; ++i) {
        ChunkHeader header;
        assets->Descend(&header);
        assets->Ascend();
    }
    return assets->Tell();
}

// The -1 for a missing strip keeps it apart from a strip that was loaded with no frames.
int FrameCount(CSpriteArray* strip) { return strip ? strip->nCount : -1; }

// Entry 6: the game's 10 chunks, the panel's 15, the board's 7, 142 of the
// pieces still to come, the launcher's 5. Each file reads exactly its own.
TEST(BoardAssets, TheBoardAndTheLauncherReadExactlyTheirChunks)
{
    GameSession session;
    AVellquorrMgr& pieces = *session.Game().pVellquorrMgr;
    EXPECT_EQ(1, FrameCount(pieces.GetLink(0, 0, H)->pStrip));
    EXPECT_EQ(1, FrameCount(pieces.GetLink(0, 0, V)->pStrip));
    EXPECT_EQ(5, FrameCount(pieces.GetCorner(0, 0)->pStrip));
    EXPECT_EQ(4, FrameCount(session.Game().pLauncher->pStrip));

    CScreen* screen = session.Game().pScreen;
    CFileMM* assets = screen->pAssetMMFile;
    // This must be read before SeekEntry, because the game and the test share one file object and
    // its position.
    const long afterLoad = assets->Tell();
    assets->SeekEntry(6);
    // The 25 are the game's 10 chunks and the panel's 15, which leaves the position at the board's
    // first chunk. The later marks continue from there, so a wrong count shifts all that follow.
    const long board = SkipChunks(assets, 25);
    const long cars = SkipChunks(assets, 7);
    const long launcher = SkipChunks(assets, 142);
    const long end = SkipChunks(assets, 5);
    EXPECT_EQ(end, afterLoad) << "the game's load ends with the launcher";

    assets->Seek(board, 0);
    EXPECT_EQ(0, AVellquorrMgr::LoadAssets(screen, assets));
    // Reading one chunk too few or too many would leave the next loader in the wrong place, so the
    // end position is checked as well as the result.
    EXPECT_EQ(cars, assets->Tell());
    EXPECT_NE(nullptr, AVellquorrMgr::GetMoveSound());
    EXPECT_NE(nullptr, AVellquorr::GetBlockedSound());
    ChunkHeader next;
    assets->Descend(&next);
    EXPECT_EQ(CODE_WAVE, next.nCode) << "the cars' first sound";
    assets->Ascend();

    assets->Seek(launcher, 0);
    EXPECT_EQ(0, ALauncher::LoadAssets(screen, assets));
    EXPECT_EQ(end, assets->Tell());
}

}  // namespace
