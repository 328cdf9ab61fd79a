/*
 * Checks the two ways CDirtyRectList takes in a rectangle and how it recycles its nodes. AddMerged
 * grows boxes until none overlap, at the price of extra area, while AddSplit keeps disjoint pieces
 * that cover the same pixels. The tests walk the list from pHead and compare copies of the
 * rectangles, either one by one or painted onto a canvas. The last test follows nodes through
 * pFree, which all lists share.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/CDirtyRectList.h"

namespace {

std::vector<DirtyRect> Nodes(const CDirtyRectList& list)
{
    std::vector<DirtyRect> out;
    for (const DirtyRectNode* n = list.pHead; n; n = n->pNext)
        out.push_back(n->rc);
    return out;
}

bool Same(const DirtyRect& a, const DirtyRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Per-pixel coverage counts over a small canvas.
constexpr int kSize = 40;
// Right and bottom are exclusive, so {0, 0, 10, 10} counts 100 cells. Nothing is clipped:
// rectangles must stay within 0 to 40, or a count lands in another row or outside the vector.
std::vector<int> Coverage(const std::vector<DirtyRect>& rects)
{
    std::vector<int> cells(kSize * kSize, 0);
    for (const DirtyRect& r : rects)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ++cells[y * kSize + x];
    return cells;
}

TEST(DirtyRectList, MergedCoveredAndOverlapping)
{
    CDirtyRectList list;
    EXPECT_EQ(0, list.AddMerged({0, 0, 10, 10}));
    EXPECT_EQ(1, list.AddMerged({2, 2, 5, 5}));  // covered: list unchanged
    ASSERT_EQ(1u, Nodes(list).size());
    EXPECT_TRUE(Same({0, 0, 10, 10}, Nodes(list)[0]));

    EXPECT_EQ(0, list.AddMerged({10, 0, 12, 4}));  // touching is no overlap
    EXPECT_EQ(2u, Nodes(list).size());

    // Overlapping the first grows it to a box that now reaches the second.
    EXPECT_EQ(1, list.AddMerged({5, 5, 15, 15}));
    // The first box becomes {0, 0, 15, 15}, which contains {10, 0, 12, 4}, so a second round of
    // merging must swallow that node too.
    ASSERT_EQ(1u, Nodes(list).size());
    EXPECT_TRUE(Same({0, 0, 15, 15}, Nodes(list)[0]));
}

TEST(DirtyRectList, SplitKeepsUnionDisjoint)
{
    struct Case {
        const char* what;
        std::vector<DirtyRect> adds;
    };
    const Case cases[] = {
        {"corner overlap", {{0, 0, 10, 10}, {5, 5, 15, 15}}},
        {"cross", {{10, 0, 20, 30}, {0, 10, 30, 20}}},
        {"poking out one side", {{0, 0, 20, 20}, {5, 15, 10, 30}}},
        {"new inside old", {{0, 0, 20, 20}, {5, 5, 10, 10}}},
        {"old inside new", {{5, 5, 10, 10}, {0, 0, 20, 20}}},
        {"many", {{0, 0, 8, 8}, {4, 4, 20, 12}, {2, 10, 6, 30}, {15, 0, 39, 39}, {1, 1, 3, 3}}},
    };
    for (const Case& c : cases) {
        CDirtyRectList list;
        for (const DirtyRect& r : c.adds)
            list.AddSplit(r);
        const std::vector<int> got = Coverage(Nodes(list));
        const std::vector<int> want = Coverage(c.adds);
        for (int i = 0; i < kSize * kSize; ++i) {
            // Cell i is x = i % 40, y = i / 40. The added rectangles may overlap, so their counts
            // are compared only as covered or not.
            ASSERT_LE(got[i], 1) << c.what << ": overlap at " << i;
            ASSERT_EQ(want[i] > 0, got[i] > 0) << c.what << ": coverage at " << i;
        }
    }
}

TEST(DirtyRectList, SplitJoinsEdgeNeighboursAndReportsOverlap)
{
    CDirtyRectList list;
    EXPECT_EQ(0, list.AddSplit({0, 0, 10, 5}));
    EXPECT_EQ(0, list.AddSplit({10, 0, 20, 5}));  // same height, side by side
    ASSERT_EQ(1u, Nodes(list).size());
    EXPECT_TRUE(Same({0, 0, 20, 5}, Nodes(list)[0]));
    EXPECT_EQ(0, list.AddSplit({0, 5, 20, 9}));  // same width, below
    ASSERT_EQ(1u, Nodes(list).size());
    EXPECT_TRUE(Same({0, 0, 20, 9}, Nodes(list)[0]));
    EXPECT_EQ(1, list.AddSplit({1, 1, 2, 2}));
}

TEST(DirtyRectList, NodesReturnToThePool)
{
    CDirtyRectList list;
    for (int i = 0; i < 20; ++i)  // more than one block
        list.AddRect({i * 2, 0, i * 2 + 1, 1});
    // Found before Clear and afterwards only compared, never followed.
    DirtyRectNode* tail = list.pHead;
    while (tail->pNext)
        tail = tail->pNext;
    list.Clear();  // head first, so the tail is returned last
    EXPECT_EQ(nullptr, list.pHead);
    EXPECT_EQ(tail, CDirtyRectList::pFree);
    EXPECT_EQ(tail, list.AddRect({0, 0, 1, 1}));  // last returned, first reused

    CDirtyRectList other;
    other.AddRect({0, 0, 1, 1});
    // Both lists draw from the one static pool, so it may be released only when the last user lets
    // go.
    list.Destroy();  // another list holds nodes: the blocks stay
    EXPECT_NE(nullptr, CDirtyRectList::pFree);
    other.Destroy();
    EXPECT_EQ(nullptr, CDirtyRectList::pFree);
}

}  // namespace
