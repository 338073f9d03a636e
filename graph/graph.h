// The sector table as a graph of exits: what is reachable from a start, the
// dominator tree over it, the pockets behind one door and behind two, and
// shortest courses. Reads only the sector table; every table is fixed-size
// and filled through a caller's reference. How pockets are drawn lives in
// picture/, which uses this folder.
#pragma once

#include <cstdint>

#include "universe/universe.h"

namespace graph {

constexpr int kMaxEdges = universe::kMaxSector * universe::kMaxExits;

// The sector table, which is all of the map the graph work reads.
using SectorTable = universe::Sector[universe::kMaxSector + 1];

// The exits of every sector. An exit of s is an exit slot 1 to exitCount of s
// holding a sector number from 1 to 1000; a sector listed twice among the
// exits of s is one exit. The exits of s are exitTo[exitStart[s]] up to, not
// including, exitTo[exitStart[s + 1]], ascending; the entries of s (the
// sectors with an exit to s) likewise in entryFrom, ascending.
struct ExitGraph {
    std::int16_t exitStart[universe::kMaxSector + 2];
    std::int16_t exitTo[kMaxEdges];
    std::int16_t entryStart[universe::kMaxSector + 2];
    std::int16_t entryFrom[kMaxEdges];
};

// Fills `graph` from the sector table. Slots holding no sector number are
// skipped; never indexes the table outside 1 to 1000.
void BuildExitGraph(const SectorTable& sectors, ExitGraph& graph);

// The start of both commands: `from` when it is a sector number (1 to 1000),
// else the dock when the map names one, else sector 1.
std::int16_t ChooseStart(std::int16_t dockSector, std::int16_t from);

// The dominator tree over the sectors reachable from `start`. A sector d
// dominates x when every chain of exits from the start to x passes through d.
struct Dominators {
    std::int16_t start;
    std::int16_t reachableCount;                         // the start included
    bool         reachable[universe::kMaxSector + 1];
    std::int16_t idom[universe::kMaxSector + 1];         // immediate dominator; 0 for the start and unreachable sectors
    std::int16_t pocketSize[universe::kMaxSector + 1];   // sectors that s dominates, s not counted; 0 for unreachable ones
    std::int16_t preorder[universe::kMaxSector + 1];     // place of s in treeOrder; -1 for unreachable sectors
    std::int16_t treeOrder[universe::kMaxSector];        // reachable sectors in a preorder of the dominator tree
};

// The sectors of the pocket of a reachable `door`, in tree order: treeOrder
// from PocketFirst(door) up to, not including, PocketEnd(door). The pocket of
// a door is one unbroken run of the tree's preorder.
inline int PocketFirst(const Dominators& dominators, std::int16_t door) { return dominators.preorder[door] + 1; }
inline int PocketEnd(const Dominators& dominators, std::int16_t door) {
    return dominators.preorder[door] + 1 + dominators.pocketSize[door];
}

// Fills `dominators` for the sectors reachable from `start` (nothing is
// reachable when `start` is not a sector number), in near-linear time
// whatever the depth of the tree.
void ComputeDominators(const ExitGraph& graph, std::int16_t start, Dominators& dominators);

// The same with the sector `removed` taken away: no chain passes it, and it
// is not reachable (0 takes nothing away).
void ComputeDominatorsWithout(const ExitGraph& graph, std::int16_t start, std::int16_t removed, Dominators& dominators);

// A weight for each sector; the sizes of ComputeShutWithout add them up.
struct SectorWeights {
    std::int16_t weight[universe::kMaxSector + 1];
};

// The tree of ComputeDominatorsWithout told by its sizes alone: the reachable
// sectors, and for each the sum of the weights of the sectors it dominates,
// its own not counted (0 for unreachable sectors). With every weight 1 that
// is the tree's pocketSize.
struct ShutSizes {
    bool         reachable[universe::kMaxSector + 1];
    std::int16_t shut[universe::kMaxSector + 1];
};

// Fills `sizes` as ComputeDominatorsWithout would fill the tree, leaving out
// the preorder; the weights add up to at most 1000.
void ComputeShutWithout(const ExitGraph& graph, const SectorWeights& weights, std::int16_t start, std::int16_t removed,
                        ShutSizes& sizes);

// True when `door` dominates `x` (x != door).
bool InPocket(const Dominators& dominators, std::int16_t door, std::int16_t x);

// True when `s` is the door of a pocket of 1 to `maxSize` sectors: reachable,
// not the start, and dominating 1 to maxSize sectors.
inline bool IsDoor(const Dominators& dominators, std::int16_t s, int maxSize) {
    return dominators.reachable[s] && s != dominators.start && dominators.pocketSize[s] >= 1 &&
           dominators.pocketSize[s] <= maxSize;
}

// The doors of the pockets to list, ascending: every reachable d other than
// the start with 1 <= pocketSize[d] <= maxSize; unless `nested`, only those
// that lie in no other listed pocket.
struct DoorList {
    std::int16_t count;
    std::int16_t doors[universe::kMaxSector];
};

// Fills `list`; empty when no pocket has 1 to maxSize sectors.
void ListDoors(const Dominators& dominators, int maxSize, bool nested, DoorList& list);

// The pockets behind two doors. Let C(X) be the reachable sectors, other than
// those of X, that the start no longer reaches once the sectors of X are
// taken away; the pocket of one door d is C({d}). For two reachable doors
// a < b, neither the start, the pocket of a and b is C({a, b}) less C({a})
// and less C({b}): what the two shut together and neither alone.
//
// Which sectors may be a door of a pocket of two doors. The pocket of a and b
// is made of whole subtrees of the dominator tree, hanging from children of
// the lowest common dominator y of the two (neither dominates the other).
// It holds a child z of y with an exit from below a, in the branch of y that
// holds a (the subtree of a child c of y): y has no exit to z, a dominates
// every sector of c with an exit to z, and once c is taken away every chain
// from y into z passes b's branch, so z has no two chains in from y that
// share nothing but y and z and pass no sector of c. So a is marked when for
// some such z and c it lies on the tree path from c down to the lowest
// common dominator of c's sectors with an exit to z, unless two such chains
// are found. Every door of a pocket of two doors is marked; a marked sector
// need not be one.
struct DoorsOfTwo {
    bool may[universe::kMaxSector + 1];
};

void FindDoorsOfTwo(const ExitGraph& graph, const Dominators& dominators, DoorsOfTwo& doors);

// The exit graph drawn together for the trees of two doors: every subtree of
// the dominator tree that holds no sector marked in `doors` (nor the start)
// becomes its top sector, weighted by the sectors it holds, and every other
// reachable sector stays, weighted 1; sectors inside a drawn subtree have no
// exits and weigh 0. A subtree is entered only through its top, so with any
// marked sector taken away ComputeShutWithout over `drawn` gives every other
// marked sector the size that ComputeDominatorsWithout over `graph` gives it.
void DrawTogether(const ExitGraph& graph, const Dominators& dominators, const DoorsOfTwo& doors, ExitGraph& drawn,
                  SectorWeights& weights);

// A pocket of the list: its doors and its size (sectors, the doors not
// counted).
struct PocketEntry {
    std::int16_t first;    // the door, or the smaller of two
    std::int16_t second;   // the larger of two doors; 0 for a pocket of one door
    std::int16_t size;
};

// Every pocket of one door, and of two, that can be listed at once.
constexpr int kMaxPocketEntries = universe::kMaxSector + universe::kMaxSector * (universe::kMaxSector - 1) / 2;

// The pockets to list, in order of the first door, then the second, a pocket
// of one door before those of two with the same first door.
struct PocketList {
    int         count;
    PocketEntry pockets[kMaxPocketEntries];
};

// The places of the `count` pockets of `entries` (1 to 1000 sectors each),
// largest first, ties in the order of `entries`, into `order`.
void OrderBySize(const PocketEntry* entries, int count, int* order);

// Fills `list` with the pockets of at most `doors` doors (1 or 2). The
// candidates are the pockets of 1 to maxSize sectors; unless `nested`, a
// candidate lies inside another, and is left out, when all of its sectors
// are the other's sectors and each of its doors is one of the other's doors
// or sectors. With one door this is the list of ListDoors.
void ListPockets(const ExitGraph& graph, const Dominators& dominators, int doors, int maxSize, bool nested,
                 PocketList& list);

// An exit from one sector to another.
struct ExitPair {
    std::int16_t from;
    std::int16_t to;
};

// One pocket in full. Sectors ascending; pairs ascending by `from`, then `to`.
// The counts come first and the long tables of pairs last, so that a small
// pocket touches little memory.
struct Pocket {
    std::int16_t door;
    std::int16_t secondDoor;                             // 0 for a pocket of one door
    std::int16_t size;                                   // sectors, the doors not counted
    std::int16_t depth;                                  // most jumps from the nearer door to a sector of the pocket
    std::int16_t wayInCount;                             // exits into the pocket from unreachable sectors
    std::int16_t wayOutCount;                            // exits from the pocket to outside sectors other than the doors
    std::int16_t unexploredCount;                        // sectors of the pocket whose exitCount is 0
    std::int16_t sectors[universe::kMaxSector];
    std::int16_t unexplored[universe::kMaxSector];
    ExitPair     waysIn[kMaxEdges];
    ExitPair     waysOut[kMaxEdges];
};

// Fills `pocket` for `door`; the depth is taken along shortest chains from
// the door, which never leave the pocket. A door that is not reachable, or
// is the start, gets an empty pocket (every count 0).
void DescribePocket(const SectorTable& sectors, const ExitGraph& graph, const Dominators& dominators,
                    std::int16_t door, Pocket& pocket);

// Fills `pocket` for the pocket of the doors `first` and `second`: when
// `second` is 0, that of DescribePocket. The depth of two doors is taken
// along chains from the nearer door among the sectors the two shut together,
// C({first, second}), which may pass through a pocket of one of the doors on
// the way.
void DescribeListedPocket(const SectorTable& sectors, const ExitGraph& graph, const Dominators& dominators,
                          std::int16_t first, std::int16_t second, Pocket& pocket);

// The sectors of the pocket of `first` and `second` (second 0: of `first`
// alone), ascending, into `out`; returns how many.
int PocketSectors(const ExitGraph& graph, const Dominators& dominators, std::int16_t first, std::int16_t second,
                  std::int16_t (&out)[universe::kMaxSector]);

// The shortest course from `from` to `to` along exits; among equally short
// ones, the smallest compared sector by sector from the start. Returns false
// when there is none.
struct Course {
    std::int16_t jumps;                                  // sectors - 1
    std::int16_t sectors[universe::kMaxSector];          // from, ..., to
};

bool FindCourse(const ExitGraph& graph, std::int16_t from, std::int16_t to, Course& course);

}  // namespace graph
