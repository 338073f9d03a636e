// The exits of the sector table as a graph, and the start of a walk over it.
#include "graph/graph.h"

namespace graph {

namespace {

using universe::kMaxSector;

// Entries counted per sector while the entry table is filled; static, so the
// 2 KB table is not on the stack.
std::int16_t entryFill[kMaxSector + 2];

}  // namespace

void BuildExitGraph(const universe::Universe& universe, ExitGraph& graph) {
    // Exits: the valid slots of each sector, ascending, each sector once.
    std::int16_t edges = 0;
    graph.exitStart[0] = 0;
    for (int s = 1; s <= kMaxSector; ++s) {
        graph.exitStart[s] = edges;
        const universe::Sector& sector = universe.sectors[s];
        int slots = sector.exitCount <= universe::kMaxExits ? sector.exitCount : universe::kMaxExits;
        for (int j = 0; j < slots; ++j) {
            std::int16_t to = sector.exits[j];
            if (!universe::IsValidSector(to)) continue;
            // Insert in order among this sector's exits so far (at most six).
            int at = edges;
            while (at > graph.exitStart[s] && graph.exitTo[at - 1] > to) --at;
            if (at > graph.exitStart[s] && graph.exitTo[at - 1] == to) continue;
            for (int k = edges; k > at; --k) graph.exitTo[k] = graph.exitTo[k - 1];
            graph.exitTo[at] = to;
            ++edges;
        }
    }
    graph.exitStart[kMaxSector + 1] = edges;

    // Entries: counted, then filled from the exits in ascending order of their
    // sector, so each sector's entries come out ascending.
    for (auto& count : entryFill) count = 0;
    for (int e = 0; e < edges; ++e) ++entryFill[graph.exitTo[e]];
    std::int16_t total = 0;
    graph.entryStart[0] = 0;
    for (int t = 1; t <= kMaxSector; ++t) {
        graph.entryStart[t] = total;
        total = static_cast<std::int16_t>(total + entryFill[t]);
        entryFill[t] = graph.entryStart[t];
    }
    graph.entryStart[kMaxSector + 1] = total;
    for (int s = 1; s <= kMaxSector; ++s) {
        for (int e = graph.exitStart[s]; e < graph.exitStart[s + 1]; ++e) {
            graph.entryFrom[entryFill[graph.exitTo[e]]++] = static_cast<std::int16_t>(s);
        }
    }
}

std::int16_t ChooseStart(const universe::Universe& universe, std::int16_t from) {
    if (universe::IsValidSector(from)) return from;
    if (universe::IsValidSector(universe.dockSector)) return universe.dockSector;
    return 1;
}

}  // namespace graph
