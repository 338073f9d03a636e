// The corridor walk and the trail statistics.
#include "analysis/trails.h"

#include "common/console_out.h"
#include "universe/sector_walk.h"

namespace analysis {

namespace {

using universe::kMaxSector;

}  // namespace

void BeginWalk(const universe::Universe& universe, std::int16_t s, CorridorMarks& visits, TrailWalk& walk) {
    walk.visits = &visits;
    walk.previous = s;
    walk.current = universe.sectors[s].exits[0];
    walk.length = 1;
    universe::BeginVisits(visits);
}

bool StepOntoCorridor(const universe::Universe& universe, TrailWalk& walk) {
    if (!universe::IsValidSector(walk.current)) return false;
    const universe::Sector& sector = universe.sectors[walk.current];
    if (sector.exitCount != 2) return false;
    int slot = 2 * walk.current + (sector.exits[0] == walk.previous ? 1 : 0);
    if (universe::Visited(*walk.visits, slot)) return false;
    universe::MarkVisited(*walk.visits, slot);
    return true;
}

void TakeStep(const universe::Universe& universe, TrailWalk& walk) {
    const universe::Sector& sector = universe.sectors[walk.current];
    std::int16_t next = sector.exits[0];
    if (next == walk.previous) next = sector.exits[1];
    walk.previous = walk.current;
    walk.current = next;
    ++walk.length;
}

std::int16_t TrailLength(const universe::Universe& universe, std::int16_t s) {
    static CorridorMarks visits;
    TrailWalk walk;
    BeginWalk(universe, s, visits, walk);
    while (StepOntoCorridor(universe, walk)) TakeStep(universe, walk);
    return walk.length;
}

void ComputeTrailStats(const universe::Universe& universe, TrailStats& stats) {
    // Counters already zero (the table starts out so, in static storage) are
    // left unwritten: the pages of the long tail are then never touched.
    for (auto& count : stats.trailCounts) {
        if (count != 0) count = 0;
    }
    stats.longestTrail = 0;
    for (std::int16_t s = 1; s <= kMaxSector; ++s) {
        if (!IsDeadEnd(universe.sectors[s])) continue;
        std::int16_t length = TrailLength(universe, s);
        if (length > stats.longestTrail) stats.longestTrail = length;
        ++stats.trailCounts[length];
    }
}

void PrintTrailStats(const common::Program& program, const TrailStats& stats) {
    common::WriteLine(program, "length of trail to dead end sectors:");
    int shown = stats.longestTrail > kTableTrails ? stats.longestTrail : kTableTrails;
    for (int i = 1; i <= shown; ++i) {
        common::WriteNumberRight(program, i, 2);
        common::WriteText(program, ": ");
        common::WriteNumberRight(program, stats.trailCounts[i], 3);
        common::WriteText(program, ".  ");
    }
    common::WriteLineEnd(program);
    common::WriteLineEnd(program);
}

void ListLongestTrails(const common::Program& program, const universe::Universe& universe, const TrailStats& stats) {
    common::WriteLine(program, "Sectors with maximum trails:");
    if (stats.longestTrail > 0) {
        for (std::int16_t s = 1; s <= kMaxSector; ++s) {
            if (IsDeadEnd(universe.sectors[s]) && TrailLength(universe, s) == stats.longestTrail) {
                common::WriteNumberRight(program, s, 5);
            }
        }
    }
    common::WriteLineEnd(program);
    common::WriteLineEnd(program);
}

}  // namespace analysis
