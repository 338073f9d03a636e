// Dead ends and their trails: the corridor walk, the trail-length table and the
// list of dead ends with the longest trail.
//
// A dead end is a sector with exactly one exit, a corridor sector one with
// exactly two. From a dead end the walk follows its first exit, and at each
// corridor sector takes the first exit unless that leads straight back, then
// the second. It ends at the first sector that is not a corridor sector, at an
// exit slot holding no valid sector number, or just before it would stand again
// on a corridor sector having come the same way (from the sector in its slot 1
// or not) — so a walk round a one-way ring ends, holding each step once.
#pragma once

#include <cstdint>

#include "common/program.h"
#include "universe/sector_walk.h"
#include "universe/universe.h"

namespace analysis {

// The longest trail the walk can take: the dead end and every corridor sector
// stood on once from each kind of exit.
constexpr int kMaxTrail = 2 * universe::kMaxSector + 1;
// The trail lengths the table always shows, 1 to 8; a longer trail widens it.
constexpr int kTableTrails = 8;

struct TrailStats {
    std::int16_t longestTrail;                   // 0 when there is no dead end
    std::int16_t trailCounts[kMaxTrail + 1];     // counter i: dead ends of trail length i, 1 to kMaxTrail
};

// The corridor sectors a walk has stood on: slot 2 s + k is marked when the
// walk has stood on corridor sector s having come from the sector in its
// slot 1 (k = 1) or not (k = 0).
using CorridorMarks = universe::VisitMarks<2 * (universe::kMaxSector + 1)>;

// One walk along a trail, shared by the measuring and the printing of trails.
// A walk that begins on a set of marks forgets the visits of the last walk on
// them.
struct TrailWalk {
    CorridorMarks* visits;     // the marks the walk was begun on
    std::int16_t  previous;    // the sector the walk came from
    std::int16_t  current;     // the sector the walk has reached
    std::int16_t  length;      // steps taken so far
};

// Starts the walk of dead end `s` (1 to 1000) on `visits`: it stands on `s`,
// length 1, and has reached the sector in its first exit slot.
void BeginWalk(const universe::Universe& universe, std::int16_t s, CorridorMarks& visits, TrailWalk& walk);

// Steps onto `walk.current` when it is a corridor sector of the trail: marks
// it as visited by this walk from this side and returns true; returns false,
// marking nothing, when the walk ends there. Never indexes the table outside
// 1 to 1000.
bool StepOntoCorridor(const universe::Universe& universe, TrailWalk& walk);

// Moves from the corridor sector `walk.current` to the exit the walk takes.
void TakeStep(const universe::Universe& universe, TrailWalk& walk);

// The trail length of dead end `s`, walked on the measure's own marks.
std::int16_t TrailLength(const universe::Universe& universe, std::int16_t s);

inline bool IsDeadEnd(const universe::Sector& sector) { return sector.exitCount == 1; }

void ComputeTrailStats(const universe::Universe& universe, TrailStats& stats);

// "length of trail to dead end sectors:", then one entry per length from 1 to
// the larger of 8 and the longest trail, then an empty line.
void PrintTrailStats(const common::Program& program, const TrailStats& stats);

// "Sectors with maximum trails:", then every dead end whose trail is longest,
// each in five columns, then an empty line.
void ListLongestTrails(const common::Program& program, const universe::Universe& universe, const TrailStats& stats);

}  // namespace analysis
