// The commands of zenthoria-map: the pockets of a map, the shortest course
// between two of its sectors and the check of the map file. Each runs on the
// loaded map, writes its result on standard output with LF line ends and
// returns the exit status.
#pragma once

#include <cstdint>

#include "common/program.h"
#include "graph/graph.h"
#include "universe/findings.h"
#include "universe/map_lines.h"
#include "universe/text_input.h"
#include "universe/universe.h"

namespace map_app {

constexpr int kStatusFound = 0;      // a pocket listed, a course found
constexpr int kStatusNone = 1;       // no pocket listed, no course
constexpr int kDefaultMaxSize = 100;
constexpr int kMaxSectorOperands = 2;   // course FROM TO

// The sectors the command line names, operands and option values alike, each
// once, in the order first named. Every sector the command line reads goes in
// through NoteNamedSector (command_line.cpp's ParseSector does it for each
// operand and option value, a value that lists several sectors included), and
// after the load the dispatcher calls WarnOffMapSectors, so that every
// command warns about a named sector that is not on the map without a word of
// its own.
struct NamedSectors {
    int          count;
    std::int16_t sectors[universe::kMaxSector];
    bool         named[universe::kMaxSector + 1];
};

// Adds `s` (1 to 1000) unless it is named already.
void NoteNamedSector(NamedSectors& named, std::int16_t s);

// What the command line asked for. Fields a command does not take keep their
// defaults.
struct Request {
    const char*  mapName;
    std::int16_t from;           // --from; 0 when not given
    int          maxSize;        // --max-size, at least 1
    bool         nested;         // --nested
    bool         dot;            // --dot
    std::int16_t sectors[kMaxSectorOperands];   // the sector operands after the map, 1 to 1000
    NamedSectors named;          // every sector named, operands and option values
};

// The map as every command reads it: the tables the reader filled, the line
// each record came from, what a load under LoadReport::kFindings found, and
// the exits as a graph.
struct LoadedMap {
    universe::Universe     universe;
    universe::MapLines     lines;
    universe::LoadFindings findings;
    graph::ExitGraph       graph;
};

// The map name that stands for standard input.
constexpr const char* kStandardInputName = "-";
bool IsStandardInputName(const char* name);

// Loads the map named `name` (standard input for "-") as `program` loads maps
// (warnings on standard error, or findings into map.findings; a stop on a map
// that cannot be read) into `map`.
void LoadMap(const common::Program& program, const char* name, LoadedMap& map);
// The same from a source already opened.
void ReadMap(universe::TextSource& source, LoadedMap& map);

// True when the map has a sector `s`: one with an exit, or one an exit leads
// to.
bool OnMap(const LoadedMap& map, std::int16_t s);

// After the load, for every command: "sector S is not on this map" on
// standard error for each named sector not on the map, in the order named;
// then, when `startAtDock` (the command starts from the start and no --from
// was given), the same for the dock when it names a sector not on the map.
void WarnOffMapSectors(const common::Program& program, const Request& request, bool startAtDock, const LoadedMap& map);

// One line per listed pocket with the lines about its ways in, ways out and
// unexplored sectors, then the count; or the Graphviz picture under --dot.
// Returns kStatusFound when a pocket is listed, else kStatusNone.
int RunPockets(const common::Program& program, const Request& request, const LoadedMap& map);

// "20 > 21 > 22  (2 jumps)"; when there is no course, the explanation on
// standard error alone. Returns kStatusFound or kStatusNone.
int RunCourse(const common::Program& program, const Request& request, const LoadedMap& map);

// The findings of a map loaded under LoadReport::kFindings, one a line in file
// order, then their count (map_app/check.cpp). Returns kStatusFound (0) when
// there is none, else kStatusNone (1).
int RunCheck(const common::Program& program, const Request& request, const LoadedMap& map);

}  // namespace map_app
