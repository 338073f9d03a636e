// The sector table as a graph of exits: what is reachable from a start, the
// dominator tree over it, the pockets behind one door, shortest courses, and
// the Graphviz picture of pockets. Reads only the sector table; every table is
// fixed-size and filled through a caller's reference.
#pragma once

#include <cstdint>

#include "common/program.h"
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

// True when `door` dominates `x` (x != door).
bool InPocket(const Dominators& dominators, std::int16_t door, std::int16_t x);

// The doors of the pockets to list, ascending: every reachable d other than
// the start with 1 <= pocketSize[d] <= maxSize; unless `nested`, only those
// that lie in no other listed pocket.
struct DoorList {
    std::int16_t count;
    std::int16_t doors[universe::kMaxSector];
};

// Fills `list`; empty when no pocket has 1 to maxSize sectors.
void ListDoors(const Dominators& dominators, int maxSize, bool nested, DoorList& list);

// An exit from one sector to another.
struct ExitPair {
    std::int16_t from;
    std::int16_t to;
};

// One pocket in full. Sectors ascending; pairs ascending by `from`, then `to`.
struct Pocket {
    std::int16_t door;
    std::int16_t size;                                   // sectors, the door not counted
    std::int16_t depth;                                  // most jumps from the door to a sector of the pocket
    std::int16_t sectors[universe::kMaxSector];
    std::int16_t wayInCount;                             // exits into the pocket from unreachable sectors
    ExitPair     waysIn[kMaxEdges];
    std::int16_t wayOutCount;                            // exits from the pocket to outside sectors other than the door
    ExitPair     waysOut[kMaxEdges];
    std::int16_t unexploredCount;                        // sectors of the pocket whose exitCount is 0
    std::int16_t unexplored[universe::kMaxSector];
};

// Fills `pocket` for `door`; the depth is taken along shortest chains from
// the door, which never leave the pocket. A door that is not reachable, or is the start, gets an empty pocket (every
// count 0).
void DescribePocket(const SectorTable& sectors, const ExitGraph& graph, const Dominators& dominators,
                    std::int16_t door, Pocket& pocket);

// The shortest course from `from` to `to` along exits; among equally short
// ones, the smallest compared sector by sector from the start. Returns false
// when there is none.
struct Course {
    std::int16_t jumps;                                  // sectors - 1
    std::int16_t sectors[universe::kMaxSector];          // from, ..., to
};

bool FindCourse(const ExitGraph& graph, std::int16_t from, std::int16_t to, Course& course);

// Writes, through the console output with LF line ends, a Graphviz digraph of
// the pockets whose doors are listed: one cluster per pocket, nested as the
// pockets are, each door outside its own cluster, ways in and out in colours
// of their own, unexplored sectors dashed, and a legend. Each node is declared
// once, before the first edge; the order is fixed (sectors ascending).
void WritePocketsDot(const common::Program& program, const SectorTable& sectors, const ExitGraph& graph, const Dominators& dominators,
                     const DoorList& doors);

}  // namespace graph
