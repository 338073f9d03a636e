// Which pockets are listed: of one door, and of two.
#include "graph/graph.h"

#include <cstdint>

namespace graph {

namespace {

using universe::kMaxSector;

// The pockets of two doors: which doors may have such a pocket, and what
// FindDoorsOfTwo keeps. Per branch edge (a branch c of a dominator y, the
// subtree of a child c of y, with an exit to another child z of y): c, z,
// and the lowest common dominator of the sectors of c with an exit to z. Per
// sector: its depth in the tree, whether its dominator has an exit to it,
// the branch edge being gathered for it, and the branches with an edge into
// it and the sectors its own edges enter.
DoorsOfTwo doorsOfTwo;
std::int16_t treeDepth[kMaxSector + 1];
std::int16_t onPath[kMaxSector];                  // the dominators of the sector visited, by depth
bool exitFromDominator[kMaxSector + 1];           // the immediate dominator of s has an exit to s
int gathering[kMaxSector + 1];                    // the branch edge into s being gathered; -1 for none
std::int16_t edgeBranch[kMaxEdges];
std::int16_t edgeTo[kMaxEdges];
std::int16_t edgeLowest[kMaxEdges];
std::int16_t inStart[kMaxSector + 2];
std::int16_t inBranch[kMaxEdges];
std::int16_t outStart[kMaxSector + 2];
std::int16_t outTo[kMaxEdges];
int pathEnds[kMaxSector + 1];                     // +1 below each path, -1 above it

// A spanning tree of each dominator's branches, grown breadth first from the
// dominator over branch edges: per branch its parent in it (0 below the
// dominator itself), the branch at the top of its path, and its run
// [walkFirst, walkEnd) in a preorder of the tree.
std::int16_t walkQueue[kMaxSector];
std::int16_t queuedParent[kMaxSector];            // the parent of each branch in the order it was reached
std::int16_t spanParent[kMaxSector + 1];
std::int16_t spanTop[kMaxSector + 1];
std::int16_t spanChildStart[kMaxSector + 2];
std::int16_t spanChild[kMaxSector];
std::int16_t walkFirst[kMaxSector + 1];
std::int16_t walkEnd[kMaxSector + 1];
std::int16_t walkNext[kMaxSector + 1];
// The branches a search may not pass: those with blocked[s] == blockMark.
int blocked[kMaxSector + 1];
int blockMark;

// The exit graph drawn together and the sizes of its trees, and what
// DrawTogether keeps: whether each subtree holds a marked sector, the node
// each reachable sector is drawn into, and the exits between nodes, gathered
// by the node they leave, then by the one they enter.
ExitGraph drawnGraph;
SectorWeights drawnWeights;
ShutSizes shutWithout;
bool holdsMarked[kMaxSector + 1];
std::int16_t marked[kMaxSector];                  // the marked sectors, ascending
std::int16_t nodeOf[kMaxSector + 1];
std::int16_t lastFromNode[kMaxSector + 1];
std::int16_t pairFrom[kMaxEdges];
std::int16_t pairTo[kMaxEdges];
std::int16_t byFrom[kMaxEdges];
std::int16_t fillAt[kMaxSector + 1];

// Every candidate in the order of the list, the candidates by size, largest
// first, and which are listed.
PocketEntry candidates[kMaxPocketEntries];
int bySize[kMaxPocketEntries];
int sizeStart[kMaxSector + 2];
bool listed[kMaxPocketEntries];

// Sectors of listed pockets, and pairs of sectors that both lie in a listed
// pocket, as door or sector: bit y % 64 of pairBits[x][y / 64], read only
// where rowInUse[x], each row cleared when first marked in a listing.
constexpr int kPairWords = (kMaxSector + 1 + 63) / 64;
bool inListedSectors[kMaxSector + 1];
bool rowInUse[kMaxSector + 1];
std::uint64_t pairBits[kMaxSector + 1][kPairWords];
std::int16_t held[kMaxSector];   // the sectors of a pocket being listed

void MarkInRow(std::int16_t x, std::int16_t y) {
    if (!rowInUse[x]) {
        for (auto& word : pairBits[x]) word = 0;
        rowInUse[x] = true;
    }
    pairBits[x][y / 64] |= std::uint64_t {1} << (y % 64);
}

void MarkPair(std::int16_t x, std::int16_t y) {
    MarkInRow(x, y);
    MarkInRow(y, x);
}

bool PairMarked(std::int16_t x, std::int16_t y) { return rowInUse[x] && (pairBits[x][y / 64] >> (y % 64) & 1u) != 0; }

// The rule of ListDoors. A door a whose pocket holds d dominates d's
// immediate dominator i (or is i), so the pocket of i holds d and is no
// larger than a's. Thus d lies in a door's pocket of at most maxSize sectors
// exactly when i is such a door (the start never is; nor is 0, the start's
// immediate dominator), and then in a listed one: the outermost door above d
// is listed.
inline bool IsListedDoor(const Dominators& dominators, std::int16_t s, int maxSize, bool nested) {
    return IsDoor(dominators, s, maxSize) && (nested || !IsDoor(dominators, dominators.idom[s], maxSize));
}

// True when `d` is `x` or dominates it.
inline bool AtOrAbove(const Dominators& dominators, std::int16_t d, std::int16_t x) {
    int place = dominators.preorder[x];
    return place >= dominators.preorder[d] && place < PocketEnd(dominators, d);
}

// The lowest common dominator of `lower` and of the sector visited, both
// below onPath[top]: the deepest sector of the visited one's dominators
// that is `lower` or dominates it, found by halving the depths.
std::int16_t LowestCommon(const Dominators& dominators, std::int16_t lower, int top, int bottom) {
    while (top < bottom) {
        int middle = (top + bottom + 1) / 2;
        if (AtOrAbove(dominators, onPath[middle], lower)) {
            top = middle;
        } else {
            bottom = middle - 1;
        }
    }
    return onPath[top];
}

// Counts `count` values per sector, given in `key`, into the runs `start`:
// start[s] is where the run of s begins, start[kMaxSector + 1] the total.
// `next` is set to the starts, the next free place of each run as it is
// filled.
void StartRuns(const std::int16_t* key, int count, std::int16_t (&start)[kMaxSector + 2],
               std::int16_t (&next)[kMaxSector + 1]) {
    for (auto& run : start) run = 0;
    for (int k = 0; k < count; ++k) ++start[key[k] + 1];
    for (int s = 1; s <= kMaxSector + 1; ++s) start[s] = static_cast<std::int16_t>(start[s] + start[s - 1]);
    for (int s = 0; s <= kMaxSector; ++s) next[s] = start[s];
}

// Reads the exits in the tree's preorder, so that the sectors of one branch
// with an exit to z come one after another, after z's dominator itself:
// each run is one branch edge, its lowest common dominator narrowed as the
// run goes on. Returns how many branch edges there are.
int GatherBranchEdges(const ExitGraph& graph, const Dominators& dominators) {
    for (int s = 0; s <= kMaxSector; ++s) {
        exitFromDominator[s] = false;
        gathering[s] = -1;
    }
    int edges = 0;
    int count = dominators.reachableCount;
    for (int i = 0; i < count; ++i) {
        std::int16_t u = dominators.treeOrder[i];
        int depth = i == 0 ? 0 : treeDepth[dominators.idom[u]] + 1;
        treeDepth[u] = static_cast<std::int16_t>(depth);
        onPath[depth] = u;
        for (int e = graph.exitStart[u]; e < graph.exitStart[u + 1]; ++e) {
            std::int16_t z = graph.exitTo[e];
            if (!dominators.reachable[z] || z == dominators.start || AtOrAbove(dominators, z, u)) continue;
            std::int16_t y = dominators.idom[z];
            if (y == u) {
                exitFromDominator[z] = true;
                continue;
            }
            int top = treeDepth[y] + 1;
            std::int16_t branch = onPath[top];
            int k = gathering[z];
            if (k >= 0 && edgeBranch[k] == branch) {
                int bottom = treeDepth[edgeLowest[k]] < depth ? treeDepth[edgeLowest[k]] : depth;
                edgeLowest[k] = LowestCommon(dominators, edgeLowest[k], top, bottom);
                continue;
            }
            gathering[z] = edges;
            edgeBranch[edges] = branch;
            edgeTo[edges] = z;
            edgeLowest[edges] = u;
            ++edges;
        }
    }
    return edges;
}

// Grows the spanning trees of the branches and numbers them in preorder.
// Every child of a dominator y is reached: a chain from the start to it
// passes y and then only subtrees of children of y, each entered at its top.
void SpanBranches(int edges) {
    StartRuns(edgeBranch, edges, outStart, walkNext);
    for (int k = 0; k < edges; ++k) outTo[walkNext[edgeBranch[k]]++] = edgeTo[k];
    int queued = 0;
    for (std::int16_t s = 1; s <= kMaxSector; ++s) {
        spanParent[s] = -1;
        if (exitFromDominator[s]) {
            spanParent[s] = 0;
            spanTop[s] = s;
            walkQueue[queued++] = s;
        }
    }
    for (int next = 0; next < queued; ++next) {
        std::int16_t c = walkQueue[next];
        for (int k = outStart[c]; k < outStart[c + 1]; ++k) {
            std::int16_t z = outTo[k];
            if (spanParent[z] >= 0) continue;
            spanParent[z] = c;
            spanTop[z] = spanTop[c];
            walkQueue[queued++] = z;
        }
    }
    // Children by parent, then a preorder walk from each top.
    for (int i = 0; i < queued; ++i) queuedParent[i] = spanParent[walkQueue[i]];
    StartRuns(queuedParent, queued, spanChildStart, walkNext);
    for (int i = 0; i < queued; ++i) spanChild[walkNext[queuedParent[i]]++] = walkQueue[i];
    std::int16_t place = 0;
    for (int t = spanChildStart[0]; t < spanChildStart[1]; ++t) {
        std::int16_t top = spanChild[t];
        int depth = 0;
        walkQueue[depth++] = top;
        walkFirst[top] = place++;
        walkNext[top] = spanChildStart[top];
        while (depth > 0) {
            std::int16_t c = walkQueue[depth - 1];
            if (walkNext[c] < spanChildStart[c + 1]) {
                std::int16_t child = spanChild[walkNext[c]++];
                walkFirst[child] = place++;
                walkNext[child] = spanChildStart[child];
                walkQueue[depth++] = child;
            } else {
                walkEnd[c] = place;
                --depth;
            }
        }
    }
}

// True when the spanning tree's path to `u` passes `c` (or is at c).
inline bool SpanPasses(std::int16_t c, std::int16_t u) {
    return walkFirst[c] <= walkFirst[u] && walkFirst[u] < walkEnd[c];
}

// True when a chain of branch edges leads from a child of z's dominator y
// that y has an exit to, to z, passing no branch marked in `blocked`: a
// search back from z.
bool ReachedPastBlocked(std::int16_t z) {
    int queued = 0;
    walkQueue[queued++] = z;
    for (int next = 0; next < queued; ++next) {
        std::int16_t x = walkQueue[next];
        for (int k = inStart[x]; k < inStart[x + 1]; ++k) {
            std::int16_t u = inBranch[k];
            if (blocked[u] == blockMark) continue;
            if (exitFromDominator[u]) return true;
            blocked[u] = blockMark;
            walkQueue[queued++] = u;
        }
    }
    return false;
}

// True when z, a child of y, is shown to stay reachable with the branch c
// and any one other sector taken away: two chains lead from y into z that
// share no sector but y and z, and pass neither c nor z on the way. First
// two entering branches are looked for whose paths in the spanning tree do
// that and part at y; else, for each entering branch u whose path does, a
// chain into z that passes none of its path, nor c.
bool StaysOpenWithout(std::int16_t c, std::int16_t z) {
    std::int16_t firstTop = 0;
    for (int k = inStart[z]; k < inStart[z + 1]; ++k) {
        std::int16_t u = inBranch[k];
        if (u == c || SpanPasses(c, u) || SpanPasses(z, u)) continue;
        if (firstTop == 0) {
            firstTop = spanTop[u];
        } else if (spanTop[u] != firstTop) {
            return true;
        }
    }
    for (int k = inStart[z]; k < inStart[z + 1]; ++k) {
        std::int16_t u = inBranch[k];
        if (u == c || SpanPasses(c, u) || SpanPasses(z, u)) continue;
        ++blockMark;
        blocked[c] = blockMark;
        blocked[z] = blockMark;
        for (std::int16_t x = u; x != 0; x = spanParent[x]) blocked[x] = blockMark;
        if (ReachedPastBlocked(z)) return true;
    }
    return false;
}

}  // namespace

// A door a of a pocket of two doors, with y their lowest common dominator
// and c the branch of y that holds a: the pocket holds a child z of y with
// an exit from below a, every other chain into z passes the other door, and
// a dominates every sector of c with an exit to z. So for each branch edge
// from c to z, unless y has an exit to z or z is shown to stay reachable
// without c and any one other sector, the tree path from c down to the
// lowest common dominator of c's sectors with an exit to z is marked: +1 at
// its lower end, -1 above c. Backwards through the preorder, a sector's sum
// over its subtree counts the paths it lies on.
void FindDoorsOfTwo(const ExitGraph& graph, const Dominators& dominators, DoorsOfTwo& doors) {
    blockMark = 0;
    for (int s = 0; s <= kMaxSector; ++s) {
        doors.may[s] = false;
        pathEnds[s] = 0;
        blocked[s] = 0;
    }
    int edges = GatherBranchEdges(graph, dominators);
    SpanBranches(edges);
    StartRuns(edgeTo, edges, inStart, walkNext);
    for (int k = 0; k < edges; ++k) inBranch[walkNext[edgeTo[k]]++] = edgeBranch[k];
    for (int k = 0; k < edges; ++k) {
        std::int16_t c = edgeBranch[k];
        std::int16_t z = edgeTo[k];
        if (exitFromDominator[z] || StaysOpenWithout(c, z)) continue;
        ++pathEnds[edgeLowest[k]];
        --pathEnds[dominators.idom[c]];
    }
    for (int i = dominators.reachableCount - 1; i >= 1; --i) {
        std::int16_t s = dominators.treeOrder[i];
        doors.may[s] = pathEnds[s] > 0;
        pathEnds[dominators.idom[s]] += pathEnds[s];
    }
}

// The sectors of a drawn subtree are one run of the preorder, so the exits
// that leave its node come one after another and a repeated one is seen in
// one look. Each table is then filled as BuildExitGraph fills it: the entries
// from the exits in ascending order of the node they leave, the exits from
// the entries in ascending order of the node they enter.
void DrawTogether(const ExitGraph& graph, const Dominators& dominators, const DoorsOfTwo& doors, ExitGraph& drawn,
                  SectorWeights& weights) {
    for (int s = 0; s <= kMaxSector; ++s) {
        holdsMarked[s] = false;
        weights.weight[s] = 0;
        lastFromNode[s] = 0;
    }
    int count = dominators.reachableCount;
    if (count > 0) holdsMarked[dominators.start] = true;
    for (int i = count - 1; i >= 1; --i) {
        std::int16_t s = dominators.treeOrder[i];
        if (doors.may[s]) holdsMarked[s] = true;
        if (holdsMarked[s]) holdsMarked[dominators.idom[s]] = true;
    }
    for (int i = 0; i < count; ++i) {
        std::int16_t u = dominators.treeOrder[i];
        if (holdsMarked[u]) {
            nodeOf[u] = u;
            weights.weight[u] = 1;
        } else if (holdsMarked[dominators.idom[u]]) {
            nodeOf[u] = u;
            weights.weight[u] = static_cast<std::int16_t>(dominators.pocketSize[u] + 1);
        } else {
            nodeOf[u] = nodeOf[dominators.idom[u]];
        }
    }
    int pairs = 0;
    for (int i = 0; i < count; ++i) {
        std::int16_t u = dominators.treeOrder[i];
        std::int16_t from = nodeOf[u];
        for (int e = graph.exitStart[u]; e < graph.exitStart[u + 1]; ++e) {
            std::int16_t to = nodeOf[graph.exitTo[e]];
            if (to == from || lastFromNode[to] == from) continue;
            lastFromNode[to] = from;
            pairFrom[pairs] = from;
            pairTo[pairs] = to;
            ++pairs;
        }
    }
    StartRuns(pairFrom, pairs, drawn.exitStart, fillAt);
    for (int k = 0; k < pairs; ++k) byFrom[fillAt[pairFrom[k]]++] = static_cast<std::int16_t>(k);
    StartRuns(pairTo, pairs, drawn.entryStart, fillAt);
    for (int j = 0; j < pairs; ++j) {
        int k = byFrom[j];
        drawn.entryFrom[fillAt[pairTo[k]]++] = pairFrom[k];
    }
    for (int s = 0; s <= kMaxSector; ++s) fillAt[s] = drawn.exitStart[s];
    for (std::int16_t t = 1; t <= kMaxSector; ++t) {
        for (int e = drawn.entryStart[t]; e < drawn.entryStart[t + 1]; ++e) drawn.exitTo[fillAt[drawn.entryFrom[e]]++] = t;
    }
}

namespace {

// Fills `candidates`: each door's pocket of one door, then its pockets of two
// doors with a larger second door. When one door dominates the other, all
// the two shut the upper one shuts alone: no pocket. Otherwise, with the
// first door a taken away, the second door b dominates what the two shut
// together less a's own pocket (no longer reachable), and that holds all of
// b's own pocket, which a's does not touch. Only marked sectors can be
// either door, so the trees are those of the exit graph drawn together.
int CollectCandidates(const ExitGraph& graph, const Dominators& dominators, int maxSize) {
    int count = 0;
    FindDoorsOfTwo(graph, dominators, doorsOfTwo);
    DrawTogether(graph, dominators, doorsOfTwo, drawnGraph, drawnWeights);
    int markedCount = 0;
    for (std::int16_t s = 1; s <= kMaxSector; ++s) {
        if (doorsOfTwo.may[s]) marked[markedCount++] = s;
    }
    int nextMarked = 0;
    for (std::int16_t a = 1; a <= kMaxSector; ++a) {
        if (!dominators.reachable[a] || a == dominators.start) continue;
        if (dominators.pocketSize[a] >= 1 && dominators.pocketSize[a] <= maxSize) {
            candidates[count++] = PocketEntry {a, 0, dominators.pocketSize[a]};
        }
        if (!doorsOfTwo.may[a]) continue;
        ++nextMarked;   // past a
        ComputeShutWithout(drawnGraph, drawnWeights, dominators.start, a, shutWithout);
        for (int k = nextMarked; k < markedCount; ++k) {
            std::int16_t b = marked[k];
            if (!shutWithout.reachable[b] || AtOrAbove(dominators, b, a)) continue;
            int size = shutWithout.shut[b] - dominators.pocketSize[b];
            if (size >= 1 && size <= maxSize) candidates[count++] = PocketEntry {a, b, static_cast<std::int16_t>(size)};
        }
    }
    return count;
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

// A counting sort over the sizes present.
void OrderBySize(const PocketEntry* entries, int count, int* order) {
    int largest = 0;
    for (int i = 0; i < count; ++i) largest = entries[i].size > largest ? entries[i].size : largest;
    for (int k = 0; k <= largest; ++k) sizeStart[k] = 0;
    for (int i = 0; i < count; ++i) ++sizeStart[largest - entries[i].size + 1];
    for (int k = 1; k <= largest; ++k) sizeStart[k] += sizeStart[k - 1];
    for (int i = 0; i < count; ++i) order[sizeStart[largest - entries[i].size]++] = i;
}

void ListDoors(const Dominators& dominators, int maxSize, bool nested, DoorList& list) {
    list.count = 0;
    for (std::int16_t s = 1; s <= kMaxSector; ++s) {
        if (IsListedDoor(dominators, s, maxSize, nested)) list.doors[list.count++] = s;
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
    list.count = 0;
    // With one door the rule of ListDoors decides, from the tree alone.
    if (doors < 2) {
        for (std::int16_t s = 1; s <= kMaxSector; ++s) {
            if (IsListedDoor(dominators, s, maxSize, nested)) list.pockets[list.count++] = PocketEntry {s, 0, dominators.pocketSize[s]};
        }
        return;
    }
    int count = CollectCandidates(graph, dominators, maxSize);
    if (nested) {
        for (int i = 0; i < count; ++i) list.pockets[list.count++] = candidates[i];
        return;
    }
    for (int s = 0; s <= kMaxSector; ++s) {
        inListedSectors[s] = false;
        rowInUse[s] = false;
    }
    OrderBySize(candidates, count, bySize);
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
