// Which pockets are listed: of one door, and of two.
#include "graph/graph.h"

#include <cstdint>

namespace graph {

namespace {

using universe::kMaxSector;

// The doors of the pockets of one door small enough to list.
bool candidate[kMaxSector + 1];

// The pockets of two doors: the tree with the first door taken away, which
// doors may have such a pocket, and the depth in the tree of each sector.
Dominators without;
bool mayBeDoorOfTwo[kMaxSector + 1];
std::int16_t treeDepth[kMaxSector + 1];
std::int16_t escape[kMaxSector + 1];

// Every candidate in the order of the list, the candidates by size, largest
// first, and which are listed.
PocketEntry candidates[kMaxPocketEntries];
int bySize[kMaxPocketEntries];
int sizeStart[kMaxSector + 2];
bool listed[kMaxPocketEntries];

// Sectors of listed pockets, and pairs of sectors that both lie in a listed
// pocket, as door or sector: bit y % 64 of pairBits[x][y / 64].
constexpr int kPairWords = (kMaxSector + 1 + 63) / 64;
bool inListedSectors[kMaxSector + 1];
std::uint64_t pairBits[kMaxSector + 1][kPairWords];
std::int16_t held[kMaxSector];   // the sectors of a pocket being listed

void MarkPair(std::int16_t x, std::int16_t y) {
    pairBits[x][y / 64] |= std::uint64_t {1} << (y % 64);
    pairBits[y][x / 64] |= std::uint64_t {1} << (x % 64);
}

bool PairMarked(std::int16_t x, std::int16_t y) { return (pairBits[x][y / 64] >> (y % 64) & 1u) != 0; }

// A door d of a pocket of two doors reaches it from d or from d's own pocket
// by an exit u -> z to a sector outside both, not above d in the tree; the
// immediate dominator of z then lies strictly above d. So d may be such a
// door only when some sector of its subtree has an exit to a sector that is
// not its own ancestor and whose immediate dominator is shallower than d.
// `escape` holds, per sector, the least depth of such a dominator over its
// subtree.
void FindDoorsOfTwo(const ExitGraph& graph, const Dominators& dominators) {
    for (int s = 0; s <= kMaxSector; ++s) mayBeDoorOfTwo[s] = false;
    int count = dominators.reachableCount;
    treeDepth[dominators.start] = 0;
    for (int i = 1; i < count; ++i) {
        std::int16_t s = dominators.treeOrder[i];
        treeDepth[s] = static_cast<std::int16_t>(treeDepth[dominators.idom[s]] + 1);
    }
    for (int i = 0; i < count; ++i) {
        std::int16_t u = dominators.treeOrder[i];
        std::int16_t least = treeDepth[u];
        for (int e = graph.exitStart[u]; e < graph.exitStart[u + 1]; ++e) {
            std::int16_t z = graph.exitTo[e];
            if (z == u || z == dominators.start || InPocket(dominators, z, u)) continue;
            std::int16_t above = treeDepth[dominators.idom[z]];
            if (above < least) least = above;
        }
        escape[u] = least;
    }
    // Backwards through the preorder every subtree is complete before its
    // root is read.
    for (int i = count - 1; i >= 1; --i) {
        std::int16_t s = dominators.treeOrder[i];
        mayBeDoorOfTwo[s] = escape[s] < treeDepth[s];
        std::int16_t parent = dominators.idom[s];
        if (escape[s] < escape[parent]) escape[parent] = escape[s];
    }
}

// Fills `candidates`: each door's pocket of one door, then its pockets of two
// doors with a larger second door. When one door dominates the other, all
// the two shut the upper one shuts alone: no pocket. Otherwise, with the
// first door a taken away, the second door b dominates what the two shut
// together less a's own pocket (no longer reachable), and that holds all of
// b's own pocket, which a's does not touch.
int CollectCandidates(const ExitGraph& graph, const Dominators& dominators, int doors, int maxSize) {
    int count = 0;
    if (doors >= 2) FindDoorsOfTwo(graph, dominators);
    for (std::int16_t a = 1; a <= kMaxSector; ++a) {
        if (!dominators.reachable[a] || a == dominators.start) continue;
        if (dominators.pocketSize[a] >= 1 && dominators.pocketSize[a] <= maxSize) {
            candidates[count++] = PocketEntry {a, 0, dominators.pocketSize[a]};
        }
        if (doors < 2 || !mayBeDoorOfTwo[a]) continue;
        ComputeDominatorsWithout(graph, dominators.start, a, without);
        for (std::int16_t b = static_cast<std::int16_t>(a + 1); b <= kMaxSector; ++b) {
            if (!without.reachable[b] || b == dominators.start || !mayBeDoorOfTwo[b] || InPocket(dominators, b, a)) continue;
            int size = without.pocketSize[b] - dominators.pocketSize[b];
            if (size >= 1 && size <= maxSize) candidates[count++] = PocketEntry {a, b, static_cast<std::int16_t>(size)};
        }
    }
    return count;
}

// Candidates in the order of size, largest first (a counting sort).
void SortBySize(int count) {
    int largest = 0;
    for (int i = 0; i < count; ++i) largest = candidates[i].size > largest ? candidates[i].size : largest;
    for (int k = 0; k <= largest; ++k) sizeStart[k] = 0;
    for (int i = 0; i < count; ++i) ++sizeStart[largest - candidates[i].size + 1];
    for (int k = 1; k <= largest; ++k) sizeStart[k] += sizeStart[k - 1];
    for (int i = 0; i < count; ++i) bySize[sizeStart[largest - candidates[i].size]++] = i;
}

// Notes the doors and sectors of a listed pocket.
void NoteListed(const ExitGraph& graph, const Dominators& dominators, const PocketEntry& entry) {
    int size = PocketSectors(graph, dominators, entry.first, entry.second, held);
    for (int j = 0; j < size; ++j) {
        inListedSectors[held[j]] = true;
        MarkPair(held[j], entry.first);
        if (entry.second != 0) MarkPair(held[j], entry.second);
        for (int m = j + 1; m < size; ++m) MarkPair(held[j], held[m]);
    }
}

}  // namespace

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

// A candidate lies inside another only when the other is larger, and lies
// inside some candidate exactly when it lies inside a listed one. So, taken
// largest first, each candidate is checked against those listed so far.
// Whether it lies inside one depends on its doors alone:
//  - a pocket of one door d lies inside a pocket exactly when d is one of
//    its sectors (all that d shuts is then shut by that pocket's doors too);
//  - a pocket of two doors lies inside another pocket exactly when both of
//    its doors are doors or sectors of the other (what they shut together is
//    then shut by the other's doors, and none of it by one of them alone).
void ListPockets(const ExitGraph& graph, const Dominators& dominators, int doors, int maxSize, bool nested,
                 PocketList& list) {
    int count = CollectCandidates(graph, dominators, doors, maxSize);
    list.count = 0;
    if (nested) {
        for (int i = 0; i < count; ++i) list.pockets[list.count++] = candidates[i];
        return;
    }
    for (int s = 0; s <= kMaxSector; ++s) {
        inListedSectors[s] = false;
        for (auto& word : pairBits[s]) word = 0;
    }
    SortBySize(count);
    for (int k = 0; k < count; ++k) {
        int i = bySize[k];
        const PocketEntry& entry = candidates[i];
        listed[i] = entry.second == 0 ? !inListedSectors[entry.first] : !PairMarked(entry.first, entry.second);
        if (listed[i]) NoteListed(graph, dominators, entry);
    }
    for (int i = 0; i < count; ++i) {
        if (listed[i]) list.pockets[list.count++] = candidates[i];
    }
}

}  // namespace graph
