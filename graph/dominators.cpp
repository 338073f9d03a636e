// The dominator tree over the sectors reachable from a start (Cooper, Harvey
// and Kennedy's iterative algorithm), and the doors of the pockets to list.
#include "graph/graph.h"

namespace graph {

namespace {

using universe::kMaxSector;

// A depth-first walk from the start, kept on an explicit stack: the sector
// and the next of its exits to follow.
struct WalkFrame {
    std::int16_t sector;
    std::int16_t nextExit;   // index into ExitGraph.exitTo
};

WalkFrame walkStack[kMaxSector];
std::int16_t postNumber[kMaxSector + 1];     // 1 to reachableCount; 0 for sectors not reached
std::int16_t byPostNumber[kMaxSector + 1];   // the sector of each postorder number

// The iteration works on postorder numbers alone: the reachable entries of
// each number, and its immediate dominator so far (0 until it is processed).
std::int16_t entryStartOf[kMaxSector + 2];
std::int16_t entryNumbers[kMaxEdges];
std::int16_t idomNumber[kMaxSector + 1];

// The dominator tree as child lists, children in ascending order.
std::int16_t firstChild[kMaxSector + 1];
std::int16_t nextSibling[kMaxSector + 1];
std::int16_t treeStack[kMaxSector];

// The doors of the pockets small enough to list.
bool candidate[kMaxSector + 1];

// Numbers the sectors reachable from `start` in postorder; marks them reachable.
void NumberReachable(const ExitGraph& graph, std::int16_t start, Dominators& dominators) {
    std::int16_t number = 0;
    int depth = 0;
    dominators.reachable[start] = true;
    walkStack[depth++] = WalkFrame {start, graph.exitStart[start]};
    while (depth > 0) {
        WalkFrame& frame = walkStack[depth - 1];
        if (frame.nextExit < graph.exitStart[frame.sector + 1]) {
            std::int16_t to = graph.exitTo[frame.nextExit++];
            if (!dominators.reachable[to]) {
                dominators.reachable[to] = true;
                walkStack[depth++] = WalkFrame {to, graph.exitStart[to]};
            }
        } else {
            ++number;
            postNumber[frame.sector] = number;
            byPostNumber[number] = frame.sector;
            --depth;
        }
    }
    dominators.reachableCount = number;
}

// The nearest common dominator of two processed numbers: the two fingers walk
// up the tree, always the one with the lower postorder number.
std::int16_t Intersect(std::int16_t a, std::int16_t b) {
    while (a != b) {
        while (a < b) a = idomNumber[a];
        while (b < a) b = idomNumber[b];
    }
    return a;
}

// Sizes and preorder places from the finished idom table, walking the tree
// with an explicit stack.
void NumberTree(std::int16_t start, Dominators& dominators) {
    for (int s = 0; s <= kMaxSector; ++s) firstChild[s] = nextSibling[s] = 0;
    for (int s = kMaxSector; s >= 1; --s) {
        std::int16_t parent = dominators.idom[s];
        if (parent == 0) continue;
        nextSibling[s] = firstChild[parent];
        firstChild[parent] = static_cast<std::int16_t>(s);
    }
    std::int16_t place = 0;
    int depth = 0;
    treeStack[depth++] = start;
    while (depth > 0) {
        std::int16_t s = treeStack[--depth];
        dominators.preorder[s] = place;
        dominators.treeOrder[place++] = s;
        // Children pushed last first, so they come off in ascending order.
        int pushedFrom = depth;
        for (std::int16_t c = firstChild[s]; c != 0; c = nextSibling[c]) treeStack[depth++] = c;
        for (int i = pushedFrom, j = depth - 1; i < j; ++i, --j) {
            std::int16_t swap = treeStack[i];
            treeStack[i] = treeStack[j];
            treeStack[j] = swap;
        }
    }
    // In reverse preorder every sector comes before its dominator, so each
    // subtree is complete when it is added to its parent's size.
    for (int i = place - 1; i >= 0; --i) {
        std::int16_t s = dominators.treeOrder[i];
        std::int16_t parent = dominators.idom[s];
        if (parent != 0) dominators.pocketSize[parent] = static_cast<std::int16_t>(dominators.pocketSize[parent] + dominators.pocketSize[s] + 1);
    }
}

}  // namespace

void ComputeDominators(const ExitGraph& graph, std::int16_t start, Dominators& dominators) {
    dominators.start = start;
    dominators.reachableCount = 0;
    for (int s = 0; s <= kMaxSector; ++s) {
        dominators.reachable[s] = false;
        dominators.idom[s] = 0;
        dominators.pocketSize[s] = 0;
        dominators.preorder[s] = -1;
        postNumber[s] = 0;
    }
    if (!universe::IsValidSector(start)) return;
    NumberReachable(graph, start, dominators);

    std::int16_t count = dominators.reachableCount;
    std::int16_t entries = 0;
    for (int number = 1; number <= count; ++number) {
        std::int16_t s = byPostNumber[number];
        entryStartOf[number] = entries;
        for (int e = graph.entryStart[s]; e < graph.entryStart[s + 1]; ++e) {
            std::int16_t from = graph.entryFrom[e];
            if (dominators.reachable[from]) entryNumbers[entries++] = postNumber[from];
        }
        idomNumber[number] = 0;
    }
    entryStartOf[count + 1] = entries;

    // The start (the highest number) dominates itself while the table is
    // built. Reverse postorder puts every sector after at least one of its
    // entries, so each pass settles more of the tree; a pass that changes
    // nothing ends the iteration.
    idomNumber[count] = count;
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::int16_t number = static_cast<std::int16_t>(count - 1); number >= 1; --number) {
            std::int16_t newIdom = 0;
            for (int e = entryStartOf[number]; e < entryStartOf[number + 1]; ++e) {
                std::int16_t from = entryNumbers[e];
                if (idomNumber[from] == 0) continue;   // not yet processed
                newIdom = newIdom == 0 ? from : Intersect(from, newIdom);
            }
            if (idomNumber[number] != newIdom) {
                idomNumber[number] = newIdom;
                changed = true;
            }
        }
    }
    for (int number = 1; number < count; ++number) {
        dominators.idom[byPostNumber[number]] = byPostNumber[idomNumber[number]];
    }
    dominators.idom[start] = 0;
    NumberTree(start, dominators);
}

bool InPocket(const Dominators& dominators, std::int16_t door, std::int16_t x) {
    if (!universe::IsValidSector(door) || !universe::IsValidSector(x)) return false;
    if (!dominators.reachable[door] || !dominators.reachable[x] || x == door) return false;
    int place = dominators.preorder[x];
    return place >= PocketFirst(dominators, door) && place < PocketEnd(dominators, door);
}

void ListDoors(const Dominators& dominators, int maxSize, bool nested, DoorList& list) {
    for (int s = 0; s <= kMaxSector; ++s) {
        candidate[s] = dominators.reachable[s] && s != dominators.start && dominators.pocketSize[s] >= 1 &&
                       dominators.pocketSize[s] <= maxSize;
    }
    // A door a whose pocket holds d dominates d's immediate dominator i (or is
    // i), so the pocket of i holds d and is no larger than a's. Thus d lies in
    // a candidate pocket exactly when i is a candidate (the start never is),
    // and then in a listed one: the outermost candidate above d is listed.
    list.count = 0;
    for (int s = 1; s <= kMaxSector; ++s) {
        if (candidate[s] && (nested || !candidate[dominators.idom[s]])) list.doors[list.count++] = static_cast<std::int16_t>(s);
    }
}

}  // namespace graph
