// Which sectors a pocket holds, and one pocket in full, of one door or two:
// its sectors, its depth, its ways in from unreachable sectors, its ways out
// past the doors and its unexplored sectors.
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

// Breadth-first searches from the doors. A sector's distance counts when it
// is marked in `seen`.
universe::SectorQueue queue;
std::int16_t distance[kMaxSector + 1];
universe::SectorMarks seen;

// What the start still reaches once two doors are taken away (the doors
// marked too), and the sectors of the pocket being described.
universe::SectorMarks open;
universe::SectorMarks member;

// The unreachable sectors with an exit into the pocket.
std::int16_t entrySources[kMaxSector];

// True when `d` may be a door: a reachable sector other than the start.
bool MayBeDoor(const Dominators& dominators, std::int16_t d) {
    return universe::IsValidSector(d) && dominators.reachable[d] && d != dominators.start;
}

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

// Marks in `open` what the start reaches without passing `a` or `b`, and the
// two doors.
void MarkOpen(const ExitGraph& graph, std::int16_t start, std::int16_t a, std::int16_t b) {
    universe::BeginVisits(open);
    universe::ClearQueue(queue);
    universe::MarkVisited(open, a);
    universe::MarkVisited(open, b);
    universe::MarkVisited(open, start);
    universe::Enqueue(queue, start);
    while (!universe::QueueEmpty(queue)) {
        std::int16_t s = universe::Dequeue(queue);
        for (int e = graph.exitStart[s]; e < graph.exitStart[s + 1]; ++e) {
            std::int16_t to = graph.exitTo[e];
            if (universe::Visited(open, to)) continue;
            universe::MarkVisited(open, to);
            universe::Enqueue(queue, to);
        }
    }
}

// True for the sectors that two doors shut together, C({a, b}), once
// MarkOpen has run for them.
inline bool Shut(const Dominators& dominators, std::int16_t x) {
    return dominators.reachable[x] && !universe::Visited(open, x);
}

// The most jumps from the nearer of the doors `a` and `b` to a sector of
// their pocket (marked in `member`), along chains among the sectors the two
// shut together; MarkOpen has run for them. A chain from a door may pass
// through that door's own pocket, which is shut too.
std::int16_t TwoDoorDepth(const ExitGraph& graph, const Dominators& dominators, std::int16_t a, std::int16_t b) {
    universe::BeginVisits(seen);
    universe::ClearQueue(queue);
    std::int16_t deepest = 0;
    for (std::int16_t door : {a, b}) {
        universe::MarkVisited(seen, door);
        distance[door] = 0;
        universe::Enqueue(queue, door);
    }
    while (!universe::QueueEmpty(queue)) {
        std::int16_t s = universe::Dequeue(queue);
        if (universe::Visited(member, s) && distance[s] > deepest) deepest = distance[s];
        for (int e = graph.exitStart[s]; e < graph.exitStart[s + 1]; ++e) {
            std::int16_t to = graph.exitTo[e];
            if (universe::Visited(seen, to) || !Shut(dominators, to)) continue;
            universe::MarkVisited(seen, to);
            distance[to] = static_cast<std::int16_t>(distance[s] + 1);
            universe::Enqueue(queue, to);
        }
    }
    return deepest;
}

// The ways in, ways out and unexplored sectors of the pocket whose sectors
// are in pocket.sectors and marked in `member`.
void DescribeEdges(const SectorTable& sectors, const ExitGraph& graph, const Dominators& dominators, Pocket& pocket) {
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
            if (universe::Visited(member, graph.exitTo[e])) pocket.waysIn[pocket.wayInCount++] = ExitPair {from, graph.exitTo[e]};
        }
    }
    for (int i = 0; i < pocket.size; ++i) {
        std::int16_t x = pocket.sectors[i];
        for (int e = graph.exitStart[x]; e < graph.exitStart[x + 1]; ++e) {
            std::int16_t to = graph.exitTo[e];
            if (to != pocket.door && to != pocket.secondDoor && !universe::Visited(member, to)) {
                pocket.waysOut[pocket.wayOutCount++] = ExitPair {x, to};
            }
        }
        if (sectors[x].exitCount == 0) pocket.unexplored[pocket.unexploredCount++] = x;
    }
}

}  // namespace

bool InPocket(const Dominators& dominators, std::int16_t door, std::int16_t x) {
    if (!universe::IsValidSector(door) || !universe::IsValidSector(x)) return false;
    if (!dominators.reachable[door] || !dominators.reachable[x] || x == door) return false;
    int place = dominators.preorder[x];
    return place >= PocketFirst(dominators, door) && place < PocketEnd(dominators, door);
}

int PocketSectors(const ExitGraph& graph, const Dominators& dominators, std::int16_t first, std::int16_t second,
                  std::int16_t (&out)[universe::kMaxSector]) {
    if (!MayBeDoor(dominators, first)) return 0;
    if (second == 0) {
        int size = dominators.pocketSize[first];
        const std::int16_t* run = dominators.treeOrder + PocketFirst(dominators, first);
        std::copy(run, run + size, out);
        std::sort(out, out + size);
        return size;
    }
    if (!MayBeDoor(dominators, second) || second == first) return 0;
    // Shut by the two, and by neither alone.
    MarkOpen(graph, dominators.start, first, second);
    int firstRun = PocketFirst(dominators, first);
    int firstEnd = PocketEnd(dominators, first);
    int secondRun = PocketFirst(dominators, second);
    int secondEnd = PocketEnd(dominators, second);
    int size = 0;
    for (std::int16_t x = 1; x <= kMaxSector; ++x) {
        if (Shut(dominators, x) && !Holds(dominators, firstRun, firstEnd, x) && !Holds(dominators, secondRun, secondEnd, x)) {
            out[size++] = x;
        }
    }
    return size;
}

void DescribePocket(const SectorTable& sectors, const ExitGraph& graph, const Dominators& dominators,
                    std::int16_t door, Pocket& pocket) {
    DescribeListedPocket(sectors, graph, dominators, door, 0, pocket);
}

// Only the doors, the sectors that one door shuts alone and unreachable
// sectors have exits into a pocket: a chain from the start through any other
// sector would pass the doors by. So the ways in are all the exits into it
// from unreachable sectors.
void DescribeListedPocket(const SectorTable& sectors, const ExitGraph& graph, const Dominators& dominators,
                          std::int16_t first, std::int16_t second, Pocket& pocket) {
    pocket.door = first;
    pocket.secondDoor = second;
    pocket.depth = 0;
    pocket.wayInCount = 0;
    pocket.wayOutCount = 0;
    pocket.unexploredCount = 0;
    pocket.size = static_cast<std::int16_t>(PocketSectors(graph, dominators, first, second, pocket.sectors));
    if (pocket.size == 0) return;
    universe::BeginVisits(member);
    for (int i = 0; i < pocket.size; ++i) universe::MarkVisited(member, pocket.sectors[i]);
    // For two doors PocketSectors has just marked what they leave open.
    pocket.depth = second == 0 ? PocketDepth(graph, dominators, first) : TwoDoorDepth(graph, dominators, first, second);
    DescribeEdges(sectors, graph, dominators, pocket);
}

}  // namespace graph
