// The commands of zenthoria-map: the pockets of a map, the shortest course
// between two of its sectors, the nearest sectors of a kind, the sectors
// around one, the map at a glance, and the check of the map file. Each runs on
// the loaded map, writes its result on standard output with LF line ends and
// returns the exit status.
#pragma once

#include <cstdint>
#include <iterator>

#include "common/program.h"
#include "graph/graph.h"
#include "graph/nearby.h"
#include "universe/findings.h"
#include "universe/map_lines.h"
#include "universe/text_input.h"
#include "universe/universe.h"

namespace map_app {

constexpr int kStatusFound = 0;      // a pocket listed, a course found, a sector near
constexpr int kStatusNone = 1;       // no pocket listed, no course, no sector near
// The pockets `pockets` lists by default, and those `around` and `summary`
// count: of 1 to 100 sectors.
constexpr int kDefaultMaxSize = 100;
constexpr int kDefaultDoors = 1;
constexpr int kMaxDoors = 2;         // --doors 1 or 2
constexpr int kMaxSectorOperands = 2;   // course FROM TO
constexpr int kDefaultCount = 5;        // near: the sectors listed
constexpr int kDefaultDepth = 2;        // around: the jumps
constexpr int kMaxCount = universe::kMaxSector;   // the most --count and --depth may be
constexpr int kMaxVias = universe::kMaxSector;    // the most --via sectors of one course

// The sectors the command line names, operands and option values alike, each
// once, in the order first named. Every sector the command line reads goes in
// through NoteNamedSector (command_line.cpp's ParseSector does it for each
// operand and option value, a value that lists several sectors included), and
// after the load the dispatcher calls WarnOffMapSectors, so that every
// command warns about a named sector that is not on the map without a word of
// its own.
struct NamedSectors {
    int          count;
    bool         named[universe::kMaxSector + 1];
    std::int16_t sectors[universe::kMaxSector];
};

// Adds `s` (1 to 1000) unless it is named already.
void NoteNamedSector(NamedSectors& named, std::int16_t s);

// What the command line asked for. Fields a command does not take keep their
// defaults (ClearRequest). Every sector it names is in `from`, `sectors`,
// `avoid` or `via`. What ClearRequest writes comes first, the lists after,
// so that a command line without them touches the least memory.
struct Request {
    const char*     mapName;
    std::int16_t    from;           // --from; 0 when not given
    int             maxSize;        // --max-size, at least 1
    int             doors;          // --doors, 1 or 2
    bool            nested;         // --nested
    bool            dot;            // --dot
    std::int16_t    sectors[kMaxSectorOperands];   // the sector operands after the map, 1 to 1000
    graph::NearKind kind;           // near's KIND
    int             count;          // --count, 1 to kMaxCount
    int             portClass;      // --class, 0 to 8; universe::kNoPort when not given
    int             depth;          // --depth, 1 to kMaxCount
    int             avoidCount;     // --avoid: each sector named once, in the order first named
    int             viaCount;       // --via, in the order given
    NamedSectors    named;          // every sector named, operands and option values
    std::int16_t    avoid[universe::kMaxSector];
    std::int16_t    via[kMaxVias];
};

// Every field its default: no map, no sector, nothing to avoid.
void ClearRequest(Request& request);

// The sectors the request avoids, as a set.
void GatherAvoided(const Request& request, graph::SectorSet& avoided);

// The kinds of `near`: the word that names each on the command line, in the
// order of graph::NearKind, and the noun of its explanation when none is near.
struct NearKindName {
    const char*     word;
    graph::NearKind kind;
    const char*     noun;
};

inline constexpr NearKindName kNearKinds[] = {
    {"unexplored", graph::NearKind::kUnexplored, "unexplored sector"},
    {"dead-ends", graph::NearKind::kDeadEnds, "dead end"},
    {"ports", graph::NearKind::kPorts, "port"},
    {"traps", graph::NearKind::kTraps, "trap"},
};

constexpr bool NearKindsInOrder() {
    for (int i = 0; i < static_cast<int>(std::size(kNearKinds)); ++i) {
        if (static_cast<int>(kNearKinds[i].kind) != i) return false;
    }
    return true;
}
static_assert(NearKindsInOrder(), "each kind's row is at its place in graph::NearKind");

// The map as every command reads it: the tables the reader filled, the line
// each record came from, the exits as a graph, and what a load under
// LoadReport::kFindings found (untouched under the other reports).
struct LoadedMap {
    universe::Universe     universe;
    universe::MapLines     lines;
    graph::ExitGraph       graph;
    universe::LoadFindings findings;
};

// The map name that stands for standard input.
constexpr const char* kStandardInputName = "-";
bool IsStandardInputName(const char* name);

// Loads the map named `name` (standard input for "-") as `program` loads maps
// (warnings on standard error, or findings into map.findings under
// LoadReport::kFindings; a stop on a map that cannot be read) into `map`.
void LoadMap(const common::Program& program, const char* name, LoadedMap& map);
// The same from a source already opened.
void ReadMap(universe::TextSource& source, LoadedMap& map);

// After the load, for every command: "sector S is not on this map" on
// standard error for each named sector not on the map, in the order named;
// then, when `startAtDock` (the command starts from the start and no --from
// was given), the same for the dock when it names a sector not on the map.
void WarnOffMapSectors(const common::Program& program, const Request& request, bool startAtDock, const LoadedMap& map);

// One line per listed pocket, of one door or (under --doors 2) two, with the
// lines about its ways in, ways out and unexplored sectors, then the count;
// or the Graphviz picture under --dot.
// Returns kStatusFound when a pocket is listed, else kStatusNone.
int RunPockets(const common::Program& program, const Request& request, const LoadedMap& map);

// "20 > 21 > 22  (2 jumps)", from sectors[0] by each via sector to
// sectors[1], never entering an avoided sector; when a leg has no course, the
// explanation on standard error alone. Returns kStatusFound or kStatusNone.
int RunCourse(const common::Program& program, const Request& request, const LoadedMap& map);

// The findings of a map loaded under LoadReport::kFindings, one a line in file
// order, then their count (map_app/check.cpp). Returns kStatusFound (0) when
// there is none, else kStatusNone (1).
int RunCheck(const common::Program& program, const Request& request, const LoadedMap& map);
// "57 (5 jumps): 1 > 2 > 4 > 6 > 8 > 57" for each of the nearest sectors of
// the request's kind from sectors[0]; when there is none, the explanation on
// standard error alone. Returns kStatusFound or kStatusNone.
int RunNear(const common::Program& program, const Request& request, const LoadedMap& map);

// A line per sector within the depth of sectors[0] with what marks it, then
// the count; or the Graphviz picture under --dot. Returns kStatusFound.
int RunAround(const common::Program& program, const Request& request, const LoadedMap& map);

// The map at a glance, in eight lines. Returns kStatusFound.
int RunSummary(const common::Program& program, const Request& request, const LoadedMap& map);

// One self-contained HTML page of the map (map_app/atlas.cpp): the summary,
// the pockets, the map around a sector and courses, drawn by the page's own
// script from the map's data written inside it. Returns kStatusFound.
int RunAtlas(const common::Program& program, const Request& request, const LoadedMap& map);

}  // namespace map_app
