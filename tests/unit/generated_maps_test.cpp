// Generated universes: every shape loads as a valid map and has the form it
// promises, the same seed gives the same bytes, and the entry count agrees
// with a plain count of the exits on them and on tables with stale slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "analysis/back_doors.h"
#include "analysis/entry_count.h"
#include "analysis/trails.h"
#include "mapgen/map_shapes.h"
#include "tests/unit/map_loading.h"
#include "tests/programs.h"
#include "universe/data_file.h"
#include "universe/text_input.h"

namespace {

using maptest::kShapes;
using maptest::ShapeCase;

// The tests below share these three objects, and each Load refills `loaded`, so a result read from
// it belongs to the latest map only.
universe::Universe loaded;
analysis::TrailStats stats;
universe::TextSource source;

// The exits into `t` counted one slot at a time.
void Load(const std::string& text) { maptest::LoadMapText(programs::kTrails, text, source, loaded); }

// Counts from 1 because entry 0 of the table is no sector. The maximal and worst shapes check
// their promised number of dead ends with this.
int DeadEnds(const universe::Universe& u) {
    int n = 0;
    for (int s = 1; s <= universe::kMaxSector; ++s) n += analysis::IsDeadEnd(u.sectors[s]) ? 1 : 0;
    return n;
}

TEST(GeneratedMaps, AreValidMapFilesThatLoadCompletely) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        mapgen::GenMap map = mapgen::Generate(c.shape, 7);
        std::string text = mapgen::MapText(map);
        // With position 0, rfind can match at the very start only, so this tests a prefix without
        // searching the rest of the text.
        ASSERT_EQ(text.rfind("::Zenthoria Data file::\r\n", 0), 0u);
        // Must stop the test here: on a shorter text, `size() - 2` below would wrap to a huge
        // position and substr would throw.
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        // The two checks together allow CR and LF only as a pair, in that order. The tests on `i`
        // come first so that neither neighbour is read outside the text.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
            }
            if (text[i] == '\r') {
                ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
            }
        }
        Load(text);
        // Comparing the counts alone would miss text left over after the last sector line; this
        // shows that the load consumed everything.
        EXPECT_TRUE(universe::AtEndOfData(source));
        EXPECT_EQ(loaded.notes.count, map.notes.size());
        EXPECT_EQ(loaded.ports.count, static_cast<std::int16_t>(map.ports.size()));
        EXPECT_EQ(loaded.dockSector, map.dockSector);
        for (const mapgen::GenSector& g : map.sectors) {
            const universe::Sector& s = loaded.sectors[g.number];
            // An ASSERT, since the loop below indexes the stored slots by the generator's exit
            // count and may only run when both counts agree.
            ASSERT_EQ(s.exitCount, g.exits.size()) << "sector " << g.number;
            for (std::size_t j = 0; j < g.exits.size(); ++j) EXPECT_EQ(s.exits[j], g.exits[j]) << "sector " << g.number;
            EXPECT_EQ(s.portClass, g.portClass);
            EXPECT_EQ(s.extraValue, g.extraValue);
        }
    }
}

TEST(GeneratedMaps, TheSameSeedGivesTheSameBytesAndAnotherSeedOthers) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        std::string first = mapgen::MapText(mapgen::Generate(c.shape, 11));
        EXPECT_EQ(first, mapgen::MapText(mapgen::Generate(c.shape, 11)));
        // Without this, a generator that ignored its seed would still pass the check above.
        EXPECT_NE(first, mapgen::MapText(mapgen::Generate(c.shape, 12)));
    }
}

TEST(GeneratedMaps, MaximalIsAFullUniverseWithTrailsOfEveryLengthUpToEight) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        mapgen::GenMap map = mapgen::Generate(mapgen::Shape::kMaximal, seed);
        EXPECT_EQ(map.sectors.size(), 1000u);
        EXPECT_EQ(map.notes.size(), 20u);
        EXPECT_EQ(map.ports.size(), 400u);
        Load(mapgen::MapText(map));
        analysis::ComputeTrailStats(loaded, stats);
        EXPECT_EQ(stats.longestTrail, analysis::kTableTrails);
        for (int length = 1; length <= analysis::kTableTrails; ++length) EXPECT_GT(stats.trailCounts[length], 0) << length;
        int deadEnds = DeadEnds(loaded);
        EXPECT_GE(deadEnds, 80);
        EXPECT_LE(deadEnds, 120);
        // Each exit is tested by itself, so a two-way pair adds two to `twoWay` and two to
        // `exits`.
        int twoWay = 0;
        int exits = 0;
        for (const mapgen::GenSector& g : map.sectors) {
            EXPECT_GE(g.exits.size(), 1u);
            EXPECT_LE(g.exits.size(), 6u);
            for (int to : g.exits) {
                ++exits;
                const universe::Sector& back = loaded.sectors[to];
                for (int j = 0; j < back.exitCount; ++j) {
                    if (back.exits[j] == g.number) {
                        ++twoWay;
                        // Stops at the first way back, so a destination that lists this sector
                        // twice still counts once and `twoWay` cannot exceed `exits`.
                        break;
                    }
                }
            }
        }
        // Whole-number form of "more than nine tenths": of 3000 exits, 2700 two-way ones give
        // 27000 > 27000 and fail, while 2701 pass.
        EXPECT_GT(twoWay * 10, exits * 9) << "mostly two-way exits";
    }
}

TEST(GeneratedMaps, CorridorsHoldLongTrailsAndRingsThatTheWalkLeaves) {
    Load(mapgen::MapText(mapgen::Generate(mapgen::Shape::kCorridors, 1)));
    analysis::ComputeTrailStats(loaded, stats);
    EXPECT_GT(stats.longestTrail, analysis::kTableTrails);
    int oneWay = 0;
    for (int s = 1; s <= universe::kMaxSector; ++s) {
        for (int j = 0; j < loaded.sectors[s].exitCount; ++j) {
            const universe::Sector& to = loaded.sectors[loaded.sectors[s].exits[j]];
            bool back = false;
            // `back` stays true once a slot matches, so each exit adds at most one to `oneWay`,
            // whatever the order of the destination's slots.
            for (int k = 0; k < to.exitCount; ++k) back = back || to.exits[k] == s;
            oneWay += back ? 0 : 1;
        }
    }
    EXPECT_GT(oneWay, 50);
}

TEST(GeneratedMaps, WorstSendsEveryDeadEndDownTheSameCorridorAndBack) {
    Load(mapgen::MapText(mapgen::Generate(mapgen::Shape::kWorst, 1)));
    analysis::ComputeTrailStats(loaded, stats);
    int deadEnds = DeadEnds(loaded);
    int corridorSectors = 0;
    for (int s = 1; s <= universe::kMaxSector; ++s) corridorSectors += loaded.sectors[s].exitCount == 2 ? 1 : 0;
    // Exactly one sector is left over beside the dead ends and the corridor. With 400 dead ends,
    // the fewest allowed below, the corridor has 599 sectors.
    EXPECT_EQ(deadEnds + corridorSectors + 1, universe::kMaxSector);
    EXPECT_EQ(stats.trailCounts[stats.longestTrail], deadEnds);
    // A trail passes the corridor sectors twice, in and back, with one more step: 599 of them give
    // 2 * 599 + 1 = 1199. The check before this one requires every dead end to have a trail of
    // that greatest length.
    EXPECT_EQ(stats.longestTrail, 2 * corridorSectors + 1);
    EXPECT_GE(deadEnds, 400);
}

// CountEntries, and both its lanes whatever it chooses here: the narrow ones
// always, the wide ones where the processor runs them.
struct CountCase {
    const char* name;
    std::int16_t (*count)(const universe::Universe&, std::int16_t);
    // When false, `count` must not be called; both tests skip such an entry before using the
    // pointer.
    bool runs;
};
const CountCase kCounts[] = {{"CountEntries", analysis::CountEntries, true},
                             {"CountEntriesNarrow", analysis::CountEntriesNarrow, true},
                             {"CountEntriesWide", analysis::CountEntriesWide, analysis::WideEntryCountRuns()}};

TEST(CountEntries, AgreesWithAPlainCountOnEveryGeneratedMapAndTarget) {
    for (const ShapeCase& c : kShapes) {
        Load(mapgen::MapText(mapgen::Generate(c.shape, 5)));
        for (const CountCase& f : kCounts) {
            if (!f.runs) continue;
            SCOPED_TRACE(std::string(c.name) + " " + f.name);
            // Goes one past the sector numbers at the top and includes 0 and -1, so all the counts
            // must also agree on targets that name no sector.
            for (int t = -1; t <= universe::kMaxSector + 1; ++t) {
                const auto target = static_cast<std::int16_t>(t);
                // Stops at the first difference, as one wrong lane could otherwise report a
                // failure for each of about a thousand targets.
                ASSERT_EQ(f.count(loaded, target), analysis::CountEntriesPlain(loaded, target)) << "t " << t;
            }
        }
    }
}

// Slots above the exit count, the port class and the extra value all hold the
// target; only slots 1 to exitCount may count, in the first and last records
// of the table as anywhere.
TEST(CountEntries, IgnoresEverythingButTheSlotsWithinTheExitCount) {
    // 0x0102 is 1 * 256 + 2 = 258, the number written into the slots and the extra value below.
    const std::int16_t t = 0x0102;   // also the bytes of a port class 2 and a padding 1
    for (int count = 0; count <= universe::kMaxExits; ++count) {
        SCOPED_TRACE(count);
        loaded = universe::Universe {};
        universe::ResetUniverse(loaded);
        for (int s = 1; s <= universe::kMaxSector; ++s) {
            universe::Sector& sector = loaded.sectors[s];
            for (std::int16_t& slot : sector.exits) slot = 258;
            sector.extraValue = 258;
            sector.portClass = 2;
            // Sectors 1 and 1000 are not multiples of 7, so they add two to the 1000 / 7 = 142
            // multiples: 144 sectors have exits, and the rest hold the target in slots that must
            // not count.
            sector.exitCount = static_cast<std::uint8_t>((s == 1 || s == universe::kMaxSector || s % 7 == 0) ? count : 0);
        }
        for (const CountCase& f : kCounts) {
            if (!f.runs) continue;
            EXPECT_EQ(f.count(loaded, t), analysis::CountEntriesPlain(loaded, t)) << f.name;
            // Worked out from the layout alone, so an error shared with the plain count shows too:
            // with 3 exits each, 3 * 144 = 432.
            EXPECT_EQ(f.count(loaded, t), count * (2 + universe::kMaxSector / 7)) << f.name;
        }
    }
}

}  // namespace
