/*
 * Keeps rectangles in a doubly linked list whose nodes move between the list and a static free
 * pool. AddMerged and AddSplit walk the list with an incoming rectangle, changing it or the listed
 * ones until they no longer conflict, and then push it at the head. Blocks can be freed only when
 * no list holds a node, so destroying one list may leave the pool standing for the others.
 */
#include "common/CDirtyRectList.h"

#include <new>

CDirtyRectList* g_pDirtyRects = nullptr;
DirtyRectNode* CDirtyRectList::pFree = nullptr;
int CDirtyRectList::nNodesInUse = 0;

namespace {
constexpr int kBlockNodes = 16;

// The two stacked or side by side as one, when they share a whole edge.
bool JoinAdjacent(const DirtyRect& n, const DirtyRect& q, DirtyRect* joined)
{
    // For example, (0,0,10,10) and (10,0,20,10) have the same rows and meet at x 10, so they
    // become (0,0,20,10).
    const bool sameColumns = n.left == q.left && n.right == q.right;
    const bool sameRows = n.top == q.top && n.bottom == q.bottom;
    if ((sameColumns && (n.top == q.bottom || n.bottom == q.top)) ||
        (sameRows && (n.left == q.right || n.right == q.left))) {
        *joined = UnionRect(n, q);
        return true;
    }
    return false;
}
}  // namespace

CDirtyRectList::~CDirtyRectList() { Destroy(); }

DirtyRectNode* CDirtyRectList::NewNode()
{
    if (!pFree) {
        DirtyRectNode* block = new (std::nothrow) DirtyRectNode[kBlockNodes];
        if (!block)
            return nullptr;
        // Pool nodes are linked through pNext alone. bBlockStart is not changed after this, so it
        // still marks the address delete[] needs once the nodes have been shuffled.
        for (int i = 0; i < kBlockNodes; ++i) {
            block[i].bBlockStart = i == 0;
            block[i].pPrev = nullptr;
            block[i].pNext = i + 1 < kBlockNodes ? &block[i + 1] : nullptr;
        }
        pFree = block;
    }
    DirtyRectNode* node = pFree;
    pFree = node->pNext;
    node->pPrev = nullptr;
    node->pNext = pHead;
    if (pHead)
        pHead->pPrev = node;
    pHead = node;
    ++nNodesInUse;
    return node;
}

DirtyRectNode* CDirtyRectList::AddRect(const DirtyRect& rc)
{
    DirtyRectNode* node = NewNode();
    if (node)
        node->rc = rc;
    return node;
}

void CDirtyRectList::RemoveNode(DirtyRectNode* node)
{
    if (node->pPrev)
        node->pPrev->pNext = node->pNext;
    else
        pHead = node->pNext;
    if (node->pNext)
        node->pNext->pPrev = node->pPrev;
    node->pPrev = nullptr;
    node->pNext = pFree;
    pFree = node;
    --nNodesInUse;
}

void CDirtyRectList::Clear()
{
    while (pHead)
        RemoveNode(pHead);
}

void CDirtyRectList::FreePool()
{
    // With none in use, all nodes are on the free list, so the walk below meets the start of every
    // block.
    if (nNodesInUse != 0)
        return;
    // Collect the block starts first: freeing a block frees pool links that
    // the walk would still follow.
    DirtyRectNode* starts = nullptr;
    for (DirtyRectNode* node = pFree; node;) {
        DirtyRectNode* next = node->pNext;
        if (node->bBlockStart) {
            // pPrev has no use in the pool, so it can chain the starts.
            node->pPrev = starts;
            starts = node;
        }
        node = next;
    }
    pFree = nullptr;
    while (starts) {
        DirtyRectNode* prev = starts->pPrev;
        delete[] starts;
        starts = prev;
    }
}

void CDirtyRectList::Destroy()
{
    Clear();
    FreePool();
}

int CDirtyRectList::AddMerged(DirtyRect rc)
{
    int overlapped = 0;
    DirtyRectNode* node = pHead;
    while (node) {
        // Read before RemoveNode, which points the node's pNext into the pool.
        DirtyRectNode* next = node->pNext;
        const DirtyRect q = node->rc;
        if (RectsOverlap(rc, q)) {
            overlapped = 1;
            if (RectContains(q, rc))
                return 1;
            RemoveNode(node);
            if (!RectContains(rc, q)) {
                rc = UnionRect(rc, q);
                next = pHead;  // the larger rectangle may reach earlier nodes
            }
        }
        node = next;
    }
    AddRect(rc);
    return overlapped;
}

int CDirtyRectList::AddSplit(DirtyRect rc)
{
    int overlapped = 0;
    DirtyRectNode* node = pHead;
    while (node) {
        DirtyRectNode* next = node->pNext;
        const DirtyRect q = node->rc;
        DirtyRect joined;
        if (RectsOverlap(rc, q)) {
            overlapped = 1;
            if (RectContains(q, rc))
                return 1;
            if (RectContains(rc, q)) {
                RemoveNode(node);
                node = next;
                continue;
            }
            DirtyRect parts[4];
            const int count = SubtractRect(rc, q, parts);
            if (count == 1) {
                // Here q covers a whole side of rc: (0,0,10,10) against (5,0,20,10) leaves
                // (0,0,5,10), which can then join q as (0,0,20,10).
                rc = parts[0];
            } else if (count == 2) {
                // The first part gets a full walk of its own, while the second goes on in this
                // one.
                AddSplit(parts[0]);
                rc = parts[1];
            } else {
                // Q pokes out of N on one side only: keep N, keep Q's rest.
                RemoveNode(node);
                // For rc (0,0,10,10) and q (8,3,20,6) the rest is (10,3,20,6). q has to be off the
                // list by now, or AddSplit would find the rest inside q and drop it.
                DirtyRect rest[4];
                SubtractRect(q, rc, rest);
                AddSplit(rest[0]);
            }
            // The nested calls may have recycled the saved next node, and a changed rc may now
            // touch earlier nodes, so the walk starts over.
            node = pHead;
        } else if (JoinAdjacent(rc, q, &joined)) {
            rc = joined;
            RemoveNode(node);
            node = pHead;
        } else {
            node = next;
        }
    }
    AddRect(rc);
    return overlapped;
}
