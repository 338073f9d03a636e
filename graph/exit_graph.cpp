// The exits of the sector table as a graph, and the start of a walk over it.
#include "graph/graph.h"

namespace graph {

namespace {

using universe::kMaxSector;

// The distinct valid exits of each sector in slot order, and the next free
// place of each sector's run while a table is filled. lastFrom[t] is the last
// sector found with an exit to t, so a repeated exit is seen in one look.
std::int16_t slotExits[kMaxSector + 1][universe::kMaxExits];
std::uint8_t slotExitCount[kMaxSector + 1];
std::int16_t fillPlace[kMaxSector + 2];
std::int16_t lastFrom[kMaxSector + 1];

// Turns the run lengths counted in fillPlace into run starts: start[s] and
// fillPlace[s] both become the sum of the lengths before s, and
// start[kMaxSector + 1] the sum of them all.
void PlaceRuns(std::int16_t (&start)[kMaxSector + 2]) {
    std::int16_t total = 0;
    start[0] = 0;
    for (int s = 1; s <= kMaxSector; ++s) {
        std::int16_t length = fillPlace[s];
        start[s] = total;
        fillPlace[s] = total;
        total = static_cast<std::int16_t>(total + length);
    }
    start[kMaxSector + 1] = total;
}

}  // namespace

// Two counting sorts and no comparison sort: the entries are filled from the
// sectors in ascending order, so each sector's entries come out ascending,
// and the exits are then filled from the entries in ascending order of the
// sector entered, so each sector's exits come out ascending too.
void BuildExitGraph(const SectorTable& sectors, ExitGraph& graph) {
    for (auto& count : fillPlace) count = 0;
    for (auto& from : lastFrom) from = 0;
    for (int s = 1; s <= kMaxSector; ++s) {
        const universe::Sector& sector = sectors[s];
        int slots = sector.exitCount <= universe::kMaxExits ? sector.exitCount : universe::kMaxExits;
        std::uint8_t count = 0;
        for (int j = 0; j < slots; ++j) {
            std::int16_t to = sector.exits[j];
            if (!universe::IsValidSector(to) || lastFrom[to] == s) continue;
            lastFrom[to] = static_cast<std::int16_t>(s);
            slotExits[s][count++] = to;
            ++fillPlace[to];
        }
        slotExitCount[s] = count;
    }
    PlaceRuns(graph.entryStart);
    for (int s = 1; s <= kMaxSector; ++s) {
        for (int k = 0; k < slotExitCount[s]; ++k) graph.entryFrom[fillPlace[slotExits[s][k]]++] = static_cast<std::int16_t>(s);
    }

    for (int s = 1; s <= kMaxSector; ++s) fillPlace[s] = slotExitCount[s];
    PlaceRuns(graph.exitStart);
    for (int t = 1; t <= kMaxSector; ++t) {
        for (int e = graph.entryStart[t]; e < graph.entryStart[t + 1]; ++e) graph.exitTo[fillPlace[graph.entryFrom[e]]++] = static_cast<std::int16_t>(t);
    }
}

std::int16_t ChooseStart(std::int16_t dockSector, std::int16_t from) {
    if (universe::IsValidSector(from)) return from;
    if (universe::IsValidSector(dockSector)) return dockSector;
    return 1;
}

}  // namespace graph
