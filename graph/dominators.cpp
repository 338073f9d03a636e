// The dominator tree over the sectors reachable from a start: Cooper, Harvey
// and Kennedy's iterative algorithm, and beside it the semi-dominator
// algorithm (Lengauer and Tarjan's semi-dominators, then the nearest common
// ancestors of Georgiadis's Semi-NCA) that gives the same tree in one pass;
// and the doors of the pockets to list.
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

// The iteration works on postorder numbers alone, taken from the walk's
// preorder below: the depth and the number of sectors of each preorder
// number's subtree of the walk, the postorder number of each reachable sector
// and the sector of each number, the reachable entries of each number, and
// its immediate dominator so far (0 until it is processed).
std::int16_t walkDepth[kMaxSector + 1];
std::int16_t walkSubtree[kMaxSector + 1];
std::int16_t postNumber[kMaxSector + 1];     // 1 to reachableCount; read for reachable sectors only
std::int16_t byPostNumber[kMaxSector + 1];   // the sector of each postorder number
std::int16_t entryStartOf[kMaxSector + 2];
std::int16_t entryNumbers[kMaxEdges];
std::int16_t idomNumber[kMaxSector + 1];

// The semi-dominator pass works on preorder numbers of the walk from the
// start: the sector of each number, its parent on the walk, its
// semi-dominator, the forest of processed numbers with compressed paths, and
// the immediate dominator.
std::int16_t byDiscovery[kMaxSector + 1];
std::int16_t discovery[kMaxSector + 1];       // 1 to reachableCount; read for reachable sectors only
std::int16_t walkParent[kMaxSector + 1];
std::int16_t semi[kMaxSector + 1];
std::int16_t forestParent[kMaxSector + 1];    // 0 for a root of the forest
std::int16_t leastSemi[kMaxSector + 1];       // the number of least semi on the compressed path to the root
std::int16_t idomOf[kMaxSector + 1];
std::int16_t pathStack[kMaxSector];

// The next free place in each sector's run of the tree's preorder.
std::int16_t nextPlace[kMaxSector + 1];
// The reachable sectors in reverse postorder: each after its dominator.
std::int16_t reversePost[kMaxSector];

// The doors of the pockets small enough to list.
bool candidate[kMaxSector + 1];

// The nearest common dominator of two processed numbers: the two fingers walk
// up the tree, always the one with the lower postorder number.
std::int16_t Intersect(std::int16_t a, std::int16_t b) {
    while (a != b) {
        while (a < b) a = idomNumber[a];
        while (b < a) b = idomNumber[b];
    }
    return a;
}

// Numbers the sectors reachable from `start` in the order the walk discovers
// them, each with its parent on the walk; marks them reachable.
void DiscoverReachable(const ExitGraph& graph, std::int16_t start, Dominators& dominators) {
    std::int16_t number = 0;
    int depth = 0;
    dominators.reachable[start] = true;
    discovery[start] = ++number;
    byDiscovery[number] = start;
    walkParent[number] = 0;
    walkStack[depth++] = WalkFrame {start, graph.exitStart[start]};
    while (depth > 0) {
        WalkFrame& frame = walkStack[depth - 1];
        if (frame.nextExit < graph.exitStart[frame.sector + 1]) {
            std::int16_t to = graph.exitTo[frame.nextExit++];
            if (!dominators.reachable[to]) {
                dominators.reachable[to] = true;
                discovery[to] = ++number;
                byDiscovery[number] = to;
                walkParent[number] = discovery[frame.sector];
                walkStack[depth++] = WalkFrame {to, graph.exitStart[to]};
            }
        } else {
            --depth;
        }
    }
    dominators.reachableCount = number;
}

// The postorder of the same walk, from its preorder: a sector finishes after
// the sectors discovered before it that are not above it on the walk, after
// the rest of its own subtree, and then itself. So its postorder number is its
// preorder number less its depth, plus the size of its subtree less one.
void NumberPostorder(std::int16_t count) {
    walkDepth[1] = 0;
    for (std::int16_t v = 1; v <= count; ++v) walkSubtree[v] = 1;
    for (std::int16_t v = 2; v <= count; ++v) walkDepth[v] = static_cast<std::int16_t>(walkDepth[walkParent[v]] + 1);
    for (std::int16_t v = count; v >= 2; --v) {
        walkSubtree[walkParent[v]] = static_cast<std::int16_t>(walkSubtree[walkParent[v]] + walkSubtree[v]);
    }
    for (std::int16_t v = 1; v <= count; ++v) {
        std::int16_t number = static_cast<std::int16_t>(v - walkDepth[v] + walkSubtree[v] - 1);
        postNumber[byDiscovery[v]] = number;
        byPostNumber[number] = byDiscovery[v];
    }
}

// The number of least semi-dominator on the forest path from `v` up to, not
// including, its root; compresses the path on the way, from the top down, as
// the recursive form would.
std::int16_t Evaluate(std::int16_t v) {
    if (forestParent[v] == 0) return v;
    int depth = 0;
    for (std::int16_t x = v; forestParent[forestParent[x]] != 0; x = forestParent[x]) pathStack[depth++] = x;
    while (depth > 0) {
        std::int16_t x = pathStack[--depth];
        std::int16_t up = forestParent[x];
        if (semi[leastSemi[up]] < semi[leastSemi[x]]) leastSemi[x] = leastSemi[up];
        forestParent[x] = forestParent[up];
    }
    return leastSemi[v];
}

// Sizes and preorder places from the finished idom table. `order` holds the
// `count` reachable sectors, the start first and every sector after its
// immediate dominator. Backwards through it every subtree is complete before
// it is added to its dominator's size; forwards, each sector takes the next
// free place in its dominator's run and leaves its own subtree's places after
// it, so every pocket is one unbroken run of the preorder.
void NumberTree(const std::int16_t* order, int count, Dominators& dominators) {
    for (int i = count - 1; i >= 1; --i) {
        std::int16_t s = order[i];
        std::int16_t parent = dominators.idom[s];
        dominators.pocketSize[parent] = static_cast<std::int16_t>(dominators.pocketSize[parent] + dominators.pocketSize[s] + 1);
    }
    dominators.preorder[order[0]] = 0;
    dominators.treeOrder[0] = order[0];
    nextPlace[order[0]] = 1;
    for (int i = 1; i < count; ++i) {
        std::int16_t s = order[i];
        std::int16_t parent = dominators.idom[s];
        std::int16_t place = nextPlace[parent];
        dominators.preorder[s] = place;
        dominators.treeOrder[place] = s;
        nextPlace[parent] = static_cast<std::int16_t>(place + dominators.pocketSize[s] + 1);
        nextPlace[s] = static_cast<std::int16_t>(place + 1);
    }
}

// No sector reachable yet; the start noted.
void ClearDominators(std::int16_t start, Dominators& dominators) {
    dominators.start = start;
    dominators.reachableCount = 0;
    for (int s = 0; s <= kMaxSector; ++s) {
        dominators.reachable[s] = false;
        dominators.idom[s] = 0;
        dominators.pocketSize[s] = 0;
        dominators.preorder[s] = -1;
    }
}

}  // namespace

void ComputeDominators(const ExitGraph& graph, std::int16_t start, Dominators& dominators) {
    ClearDominators(start, dominators);
    if (!universe::IsValidSector(start)) return;
    DiscoverReachable(graph, start, dominators);
    std::int16_t count = dominators.reachableCount;
    for (std::int16_t v = 1; v <= count; ++v) {
        semi[v] = v;
        leastSemi[v] = v;
        forestParent[v] = 0;
    }

    // Semi-dominators, from the last number discovered back to the second:
    // the least semi-dominator met coming in from each entry. Entries
    // discovered earlier are not in the forest yet and count as themselves.
    for (std::int16_t w = count; w >= 2; --w) {
        std::int16_t s = byDiscovery[w];
        for (int e = graph.entryStart[s]; e < graph.entryStart[s + 1]; ++e) {
            std::int16_t from = graph.entryFrom[e];
            if (!dominators.reachable[from]) continue;
            std::int16_t u = Evaluate(discovery[from]);
            if (semi[u] < semi[w]) semi[w] = semi[u];
        }
        forestParent[w] = walkParent[w];
    }

    // The immediate dominator of w is the nearest common ancestor of its
    // parent and its semi-dominator: the first dominator up from the parent
    // discovered no later than the semi-dominator. Earlier numbers are
    // already final.
    idomOf[1] = 0;
    for (std::int16_t w = 2; w <= count; ++w) {
        std::int16_t up = walkParent[w];
        while (up > semi[w]) up = idomOf[up];
        idomOf[w] = up;
        dominators.idom[byDiscovery[w]] = byDiscovery[up];
    }
    NumberTree(byDiscovery + 1, count, dominators);
}

void ComputeDominatorsIteratively(const ExitGraph& graph, std::int16_t start, Dominators& dominators) {
    ClearDominators(start, dominators);
    if (!universe::IsValidSector(start)) return;
    DiscoverReachable(graph, start, dominators);
    std::int16_t count = dominators.reachableCount;
    NumberPostorder(count);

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
    for (int i = 0; i < count; ++i) reversePost[i] = byPostNumber[count - i];
    NumberTree(reversePost, count, dominators);
}

bool InPocket(const Dominators& dominators, std::int16_t door, std::int16_t x) {
    if (!universe::IsValidSector(door) || !universe::IsValidSector(x)) return false;
    if (!dominators.reachable[door] || !dominators.reachable[x] || x == door) return false;
    int place = dominators.preorder[x];
    return place >= PocketFirst(dominators, door) && place < PocketEnd(dominators, door);
}

void ListDoors(const Dominators& dominators, int maxSize, bool nested, DoorList& list) {
    for (int s = 0; s <= kMaxSector; ++s) {
        candidate[s] = IsDoor(dominators, static_cast<std::int16_t>(s), maxSize);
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
