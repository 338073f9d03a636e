// The corridor walk, the trail statistics and the entry count on sector tables
// filled in memory.
#include "analysis/back_doors.h"
#include "analysis/entry_count.h"
#include "analysis/trails.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using universe::Universe;

struct SectorLine {
    std::int16_t sector;
    std::vector<std::int16_t> exits;   // 0 leaves the slot unfilled
};

Universe theUniverse;   // far too large for the stack

Universe& Build(std::initializer_list<SectorLine> lines) {
    theUniverse = Universe {};
    universe::ResetUniverse(theUniverse);
    for (const SectorLine& line : lines) {
        universe::Sector& sector = theUniverse.sectors[line.sector];
        sector.exitCount = static_cast<std::uint8_t>(line.exits.size());
        for (std::size_t j = 0; j < line.exits.size(); ++j) sector.exits[j] = line.exits[j];
    }
    return theUniverse;
}

// The sectors the shared walk stands on, dead end first.
std::vector<int> WalkOf(const Universe& u, std::int16_t s) {
    static analysis::CorridorMarks visits;
    analysis::TrailWalk walk;
    analysis::BeginWalk(u, s, visits, walk);
    std::vector<int> trail {s};
    while (analysis::StepOntoCorridor(u, walk)) {
        trail.push_back(walk.current);
        analysis::TakeStep(u, walk);
    }
    EXPECT_EQ(static_cast<std::size_t>(walk.length), trail.size());
    return trail;
}

struct WalkCase {
    const char* label;
    std::initializer_list<SectorLine> table;
    std::int16_t deadEnd;
    std::vector<int> trail;
};

TEST(TrailWalk, FollowsTheCorridorAndEndsWhereItShould) {
    const WalkCase cases[] = {
        {"the 1-2-3 table", {{1, {2, 3}}, {2, {1, 3}}, {3, {1}}}, 3, {3, 1, 2}},
        {"exit into a hub", {{1, {2}}, {2, {3, 4, 5}}}, 1, {1}},
        {"exit into a sector with no exits", {{1, {2}}}, 1, {1}},
        {"two dead ends that lead to each other", {{1, {2}}, {2, {1}}}, 1, {1}},
        {"a dead end whose only exit is itself", {{1, {1}}}, 1, {1}},
        {"corridor whose slot 1 is itself", {{1, {2}}, {2, {2, 3}}, {3, {4, 5, 6}}}, 1, {1, 2, 2}},
        {"the same exits swapped", {{1, {2}}, {2, {3, 2}}, {3, {4, 5, 6}}}, 1, {1, 2}},
        {"both exits back to where the walk came from", {{1, {2}}, {2, {1, 1}}}, 1, {1, 2}},
        {"a long corridor", {{1, {2}}, {2, {1, 3}}, {3, {2, 4}}, {4, {3, 5}}, {5, {9, 9, 9}}}, 1, {1, 2, 3, 4}},
        {"an unfilled exit slot ends the walk", {{1, {2}}, {2, {1, 0}}}, 1, {1, 2}},
        {"a dead end with an unfilled slot", {{1, {0}}}, 1, {1}},
        {"the smallest ring", {{1, {2}}, {2, {2, 2}}}, 1, {1, 2, 2}},
        {"a one-way ring of three", {{1, {2}}, {2, {3, 1}}, {3, {4, 1}}, {4, {2, 1}}}, 1, {1, 2, 3, 4}},
        {"a corridor that turns back into its own start", {{1, {2}}, {2, {1, 3}}, {3, {2, 4}}, {4, {3, 2}}},
         1, {1, 2, 3, 4, 2}},
    };
    for (const WalkCase& c : cases) {
        const Universe& u = Build(c.table);
        EXPECT_EQ(WalkOf(u, c.deadEnd), c.trail) << c.label;
        EXPECT_EQ(analysis::TrailLength(u, c.deadEnd), static_cast<std::int16_t>(c.trail.size())) << c.label;
    }
}

TEST(TrailWalk, EndsAfterOneRoundOfARingThroughEverySector) {
    // Sectors 2 to 1000 form a ring whose first exits all lead onward.
    Universe& u = Build({{1, {2}}});
    for (std::int16_t s = 2; s <= universe::kMaxSector; ++s) {
        universe::Sector& sector = u.sectors[s];
        sector.exitCount = 2;
        sector.exits[0] = s == universe::kMaxSector ? 2 : static_cast<std::int16_t>(s + 1);
        sector.exits[1] = s == 2 ? universe::kMaxSector : static_cast<std::int16_t>(s - 1);
    }
    EXPECT_EQ(analysis::TrailLength(u, 1), universe::kMaxSector);
}

// The walk marks its visits with a 16-bit generation that wraps after 65535
// walks; a mark left from 65536 walks earlier must not end a walk early, nor
// a stale one let a ring run on.
TEST(TrailWalk, GivesTheSameLengthsAcrossTheWrapOfItsVisitMarks) {
    const Universe& u = Build({{1, {2, 3}}, {2, {1, 3}}, {3, {1}},
                               {10, {11}}, {11, {12, 10}}, {12, {13, 10}}, {13, {11, 10}},
                               {20, {21}}, {21, {20, 22}}, {22, {21, 23}}, {23, {22, 24}}, {24, {9, 9, 9}}});
    const std::int16_t deadEnds[] = {3, 10, 20};
    const std::int16_t lengths[] = {3, 4, 4};
    for (int round = 0; round < 70000 / 3 + 2; ++round) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(analysis::TrailLength(u, deadEnds[k]), lengths[k]) << "round " << round << " dead end " << deadEnds[k];
        }
    }
}

// A walk 65535 walks after another has that walk's generation again; the wrap
// in between must have cleared the marks the first walk left, from either side
// of a corridor, or the second walk ends where the first had stood.
TEST(TrailWalk, AWalkOfTheSameGenerationAfterTheWrapIsNotEndedByOldMarks) {
    // Dead end 3 stands on 1 (from its second exit) and on 2 (from its first);
    // dead end 10's trail shares no sector with it.
    const Universe& u = Build({{1, {2, 3}}, {2, {1, 3}}, {3, {1}},
                               {10, {11}}, {11, {12, 10}}, {12, {11, 13}}, {13, {9, 9, 9}}});
    ASSERT_EQ(analysis::TrailLength(u, 3), 3);
    for (int walk = 1; walk < 65535; ++walk) ASSERT_EQ(analysis::TrailLength(u, 10), 3) << "walk " << walk;
    EXPECT_EQ(analysis::TrailLength(u, 3), 3);
}

TEST(TrailStats, CountsEveryDeadEndAndKeepsTheLongest) {
    analysis::TrailStats stats;
    const Universe& empty = Build({});
    analysis::ComputeTrailStats(empty, stats);
    EXPECT_EQ(stats.longestTrail, 0);
    for (int i = 1; i <= analysis::kMaxTrail; ++i) EXPECT_EQ(stats.trailCounts[i], 0) << i;

    const Universe& u = Build({{1, {2, 3}}, {2, {1, 3}}, {3, {1}}, {10, {11}}, {11, {10}}, {20, {21}}});
    analysis::ComputeTrailStats(u, stats);
    EXPECT_EQ(stats.longestTrail, 3);
    EXPECT_EQ(stats.trailCounts[1], 3);
    EXPECT_EQ(stats.trailCounts[2], 0);
    EXPECT_EQ(stats.trailCounts[3], 1);

    // Sector 30 leads down a corridor of eight sectors: a trail of 9.
    Universe& longer = Build({{30, {31}}});
    for (std::int16_t s = 31; s <= 38; ++s) {
        longer.sectors[s].exitCount = 2;
        longer.sectors[s].exits[0] = static_cast<std::int16_t>(s - 1);
        longer.sectors[s].exits[1] = static_cast<std::int16_t>(s + 1);
    }
    analysis::ComputeTrailStats(longer, stats);
    EXPECT_EQ(stats.longestTrail, 9);
    EXPECT_EQ(stats.trailCounts[9], 1);
}

TEST(CountEntries, CountsEveryExitIntoTheSector) {
    const Universe& u = Build({{1, {2, 3}}, {2, {1, 3}}, {3, {1}}, {4, {3, 3, 4}}, {5, {3}}});
    EXPECT_EQ(analysis::CountEntries(u, 3), 5);
    EXPECT_EQ(analysis::CountEntries(u, 1), 2);
    EXPECT_EQ(analysis::CountEntries(u, 4), 1);
    EXPECT_EQ(analysis::CountEntries(u, 6), 0);
    // Slots beyond the exit count are not exits.
    Universe& stale = Build({{1, {7, 7, 7}}});
    stale.sectors[1].exitCount = 1;
    EXPECT_EQ(analysis::CountEntries(stale, 7), 1);
}

}  // namespace
