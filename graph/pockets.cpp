// Which sectors a pocket holds, and one pocket in full: its sectors, its
// depth, its ways in from unreachable sectors, its ways out past the door and
// its unexplored sectors.
#include "graph/graph.h"

#include <algorithm>

#include "universe/sector_walk.h"

namespace graph {

namespace {

using universe::kMaxSector;

// True when the place of `x` in the tree's preorder lies in [first, end), the
// run of a pocket; an unreachable sector has no place (-1).
inline bool Holds(const Dominators& dominators, int first, int end, std::int16_t x) {
    int place = dominators.preorder[x];
    return place >= first && place < end;
}

// Breadth-first search from the door inside the pocket. A sector's distance
// counts when it is marked in the search.
universe::SectorQueue queue;
std::int16_t distance[kMaxSector + 1];
universe::SectorMarks seen;

// The unreachable sectors with an exit into the pocket.
std::int16_t entrySources[kMaxSector];

// The most jumps from the door to a sector of its pocket along shortest
// chains. Every sector of a shortest chain from the door to a sector of the
// pocket is itself in the pocket, so the search need not look past it.
std::int16_t PocketDepth(const ExitGraph& graph, const Dominators& dominators, std::int16_t door) {
    int first = PocketFirst(dominators, door);
    int end = PocketEnd(dominators, door);
    universe::BeginVisits(seen);
    universe::ClearQueue(queue);
    std::int16_t deepest = 0;
    universe::MarkVisited(seen, door);
    distance[door] = 0;
    universe::Enqueue(queue, door);
    while (!universe::QueueEmpty(queue)) {
        std::int16_t s = universe::Dequeue(queue);
        if (distance[s] > deepest) deepest = distance[s];
        for (int e = graph.exitStart[s]; e < graph.exitStart[s + 1]; ++e) {
            std::int16_t to = graph.exitTo[e];
            if (universe::Visited(seen, to) || !Holds(dominators, first, end, to)) continue;
            universe::MarkVisited(seen, to);
            distance[to] = static_cast<std::int16_t>(distance[s] + 1);
            universe::Enqueue(queue, to);
        }
    }
    return deepest;
}

}  // namespace

bool InPocket(const Dominators& dominators, std::int16_t door, std::int16_t x) {
    if (!universe::IsValidSector(door) || !universe::IsValidSector(x)) return false;
    if (!dominators.reachable[door] || !dominators.reachable[x] || x == door) return false;
    int place = dominators.preorder[x];
    return place >= PocketFirst(dominators, door) && place < PocketEnd(dominators, door);
}

void DescribePocket(const SectorTable& sectors, const ExitGraph& graph, const Dominators& dominators,
                    std::int16_t door, Pocket& pocket) {
    pocket.door = door;
    pocket.size = 0;
    pocket.depth = 0;
    pocket.wayInCount = 0;
    pocket.wayOutCount = 0;
    pocket.unexploredCount = 0;
    if (!universe::IsValidSector(door) || !dominators.reachable[door] || door == dominators.start) return;

    pocket.size = dominators.pocketSize[door];
    const std::int16_t* run = dominators.treeOrder + PocketFirst(dominators, door);
    std::copy(run, run + pocket.size, pocket.sectors);
    std::sort(pocket.sectors, pocket.sectors + pocket.size);
    pocket.depth = PocketDepth(graph, dominators, door);
    int first = PocketFirst(dominators, door);
    int end = PocketEnd(dominators, door);

    // Only the door and unreachable sectors have exits into a pocket: a chain
    // from the start through any other sector would pass the door by.
    universe::BeginVisits(seen);
    int sources = 0;
    for (int i = 0; i < pocket.size; ++i) {
        std::int16_t x = pocket.sectors[i];
        for (int e = graph.entryStart[x]; e < graph.entryStart[x + 1]; ++e) {
            std::int16_t from = graph.entryFrom[e];
            if (dominators.reachable[from] || universe::Visited(seen, from)) continue;
            universe::MarkVisited(seen, from);
            entrySources[sources++] = from;
        }
    }
    std::sort(entrySources, entrySources + sources);
    for (int i = 0; i < sources; ++i) {
        std::int16_t from = entrySources[i];
        for (int e = graph.exitStart[from]; e < graph.exitStart[from + 1]; ++e) {
            if (Holds(dominators, first, end, graph.exitTo[e])) pocket.waysIn[pocket.wayInCount++] = ExitPair {from, graph.exitTo[e]};
        }
    }

    for (int i = 0; i < pocket.size; ++i) {
        std::int16_t x = pocket.sectors[i];
        for (int e = graph.exitStart[x]; e < graph.exitStart[x + 1]; ++e) {
            std::int16_t to = graph.exitTo[e];
            if (to != door && !Holds(dominators, first, end, to)) pocket.waysOut[pocket.wayOutCount++] = ExitPair {x, to};
        }
        if (sectors[x].exitCount == 0) pocket.unexplored[pocket.unexploredCount++] = x;
    }
}

}  // namespace graph
