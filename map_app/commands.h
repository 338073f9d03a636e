// The two commands of zenthoria-map: the pockets of a map and the shortest
// course between two of its sectors. Each loads the map (warnings on standard
// error, a stop on a map that cannot be read), writes its result on standard
// output with LF line ends and returns the exit status.
#pragma once

#include <cstdint>

#include "common/program.h"

namespace map_app {

constexpr int kStatusFound = 0;      // a pocket listed, a course found
constexpr int kStatusNone = 1;       // no pocket listed, no course
constexpr int kDefaultMaxSize = 100;
constexpr int kDefaultDoors = 1;
constexpr int kMaxDoors = 2;         // --doors 1 or 2
constexpr int kMaxSectorOperands = 2;   // course FROM TO

// What the command line asked for. Fields a command does not take keep their
// defaults.
struct Request {
    const char*  mapName;
    std::int16_t from;           // --from; 0 when not given
    int          maxSize;        // --max-size, at least 1
    int          doors;          // --doors, 1 or 2
    bool         nested;         // --nested
    bool         dot;            // --dot
    std::int16_t sectors[kMaxSectorOperands];   // the sector operands after the map, 1 to 1000
};

// One line per listed pocket, of one door or (under --doors 2) two, with the
// lines about its ways in, ways out and unexplored sectors, then the count;
// or the Graphviz picture under --dot.
// Returns kStatusFound when a pocket is listed, else kStatusNone.
int RunPockets(const common::Program& program, const Request& request);

// "20 > 21 > 22  (2 jumps)"; when there is no course, the explanation on
// standard error alone. Returns kStatusFound or kStatusNone.
int RunCourse(const common::Program& program, const Request& request);

}  // namespace map_app
