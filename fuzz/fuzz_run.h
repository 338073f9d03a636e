// Shared by the fuzz entry points: one input is one run of a program stage, and
// a run-time error stop ends that input, not the fuzzer.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "analysis/trails.h"
#include "common/program.h"
#include "tests/programs.h"
#include "universe/universe.h"

namespace fuzz {

// The checks below are the fuzzer's own, not the program's: they are left out
// of the coverage the fuzzer steers by, which would otherwise trace each of
// their comparisons over the whole table on every input.
#if defined(__clang__)
#define ZENTHORIA_NOT_STEERED __attribute__((no_sanitize("coverage")))
#else
#define ZENTHORIA_NOT_STEERED
#endif

// Any broken promise of the program ends the fuzzer with a crash report.
inline void Require(bool holds) {
    if (!holds) std::abort();
}

// Every stored value lies in the range of its field. Slots start zeroed and
// only ever receive valid values; after a complete load every counted slot is
// filled (a stop may leave counted slots unfilled).
ZENTHORIA_NOT_STEERED inline void RequireUniverseInRange(const universe::Universe& u, bool loadComplete) {
    Require(u.dockSector >= 0 && u.dockSector <= universe::kMaxSector);
    Require(u.notes.count <= universe::kMaxNotes);
    for (int i = 1; i <= universe::kMaxNotes; ++i) {
        const universe::Note& note = u.notes.items[i];
        Require(note.sector == 0 || universe::IsValidSector(note.sector));
        Require(note.text.length <= universe::kNoteTextLength);
    }
    Require(u.ports.count >= 0 && u.ports.count <= universe::kMaxPorts);
    for (int i = 0; i < universe::kPortSlots; ++i) {
        bool filled = universe::IsValidSector(u.ports.items[i].sector);
        Require(filled || u.ports.items[i].sector == 0);
        if (i == 0 || i > universe::kMaxPorts) Require(!filled);
        if (loadComplete && i >= 1 && i <= u.ports.count) Require(filled);
    }
    for (int s = 1; s <= universe::kMaxSector; ++s) {
        const universe::Sector& sector = u.sectors[s];
        Require(sector.exitCount <= universe::kMaxExits);
        Require(sector.portClass >= universe::kNoPort && sector.portClass <= universe::kMaxPortClass);
        for (std::int16_t exit : sector.exits) Require(exit == 0 || universe::IsValidSector(exit));
    }
}

// The statistics agree with the table: every dead end is counted once, at a
// length the walk can reach.
ZENTHORIA_NOT_STEERED inline void RequireStatsConsistent(const universe::Universe& u, const analysis::TrailStats& stats) {
    int deadEnds = 0;
    for (int s = 1; s <= universe::kMaxSector; ++s) deadEnds += analysis::IsDeadEnd(u.sectors[s]) ? 1 : 0;
    int counted = stats.trailCounts[0];
    Require(counted == 0);
    int longest = 0;
    for (int i = 1; i <= analysis::kMaxTrail; ++i) {
        counted += stats.trailCounts[i];
        if (stats.trailCounts[i] > 0) longest = i;
    }
    Require(counted == deadEnds);
    Require(longest == stats.longestTrail);
}

}  // namespace fuzz
