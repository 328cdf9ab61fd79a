#pragma once
// The rectangles a scene redraws in its dirty-rectangle modes: merged into
// bounding rectangles (mode 1) or kept disjoint by splitting (mode 2). Nodes
// come from one pool shared by every list and grow in blocks of 16.
#include "common/ActorRect.h"

using DirtyRect = ActorRect;

struct DirtyRectNode {
    DirtyRect rc;
    DirtyRectNode* pPrev;
    DirtyRectNode* pNext;
    int bBlockStart;  // first node of an allocated block
};

class CDirtyRectList {
public:
    CDirtyRectList() = default;
    ~CDirtyRectList();  // Destroy
    CDirtyRectList(const CDirtyRectList&) = delete;
    CDirtyRectList& operator=(const CDirtyRectList&) = delete;

    // A pooled node pushed at the head of the list; nullptr when a new
    // block cannot be allocated.
    DirtyRectNode* NewNode();
    // A new head node holding a copy of the rectangle, or nullptr.
    DirtyRectNode* AddRect(const DirtyRect& rc);
    // Unlinks the node and returns it to the pool.
    void RemoveNode(DirtyRectNode* node);
    // Returns every node to the pool.
    void Clear();
    // Frees the pool's blocks; does nothing while any list still holds
    // nodes, since those may live in the same blocks.
    static void FreePool();
    // Clear, then FreePool.
    void Destroy();

    // Adds a rectangle, merging overlaps into bounding rectangles. 1 when it
    // overlapped a listed one, else 0.
    int AddMerged(DirtyRect rc);
    // Adds a rectangle, keeping the list disjoint and joining edge-adjacent
    // rectangles of the same span. 1 when it overlapped a listed one, else 0.
    int AddSplit(DirtyRect rc);

    DirtyRectNode* pHead = nullptr;

    static DirtyRectNode* pFree;

private:
    static int nNodesInUse;
};

// The list the scenes redraw through; none while every scene redraws whole.
extern CDirtyRectList* g_pDirtyRects;
