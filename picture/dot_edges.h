// The edges and lists of sectors the Graphviz pictures share, each written
// once: an edge between two sectors, which exit of a pair both ways writes
// it, the joining of attributes, and a list of sectors inside a label.
#pragma once

#include <cstdint>

#include "common/program.h"

namespace picture {

// Writes `attribute`, with ", " before it unless it is the first of its list.
void WriteAttribute(const common::Program& program, const char* attribute, bool& first);

// An exit between two sectors of a picture, or a pair of exits both ways
// drawn as one edge with two heads. `placesRows` is false for an edge that
// dot should not rank its ends by; an edge that `climbs` leads to a row above
// its start and is written from `to` down to `from`, its head at `to`, so
// that it places the rows as they are.
struct ExitEdge {
    std::int16_t from;
    std::int16_t to;
    bool         bothWays;
    bool         placesRows;
    bool         climbs;
};

// `  2 -> 5;`, or with `[dir=both, constraint=false]` as the edge is;
// `  5 -> 2 [dir=back];` for 2 -> 5 that climbs.
void WriteExitEdge(const common::Program& program, const ExitEdge& edge);

// A pair of exits both ways is one edge, written from one of them: the one
// that places the rows when only one does, else the one from the smaller
// sector. True when the exit `from` -> `to` is that one.
inline bool WritesThePair(std::int16_t from, std::int16_t to, bool placesRows, bool backPlacesRows) {
    return placesRows != backPlacesRows ? placesRows : from < to;
}

// The `count` sectors of `names` inside a label string, after `lead`: so many
// to a line, "1 (start)" for the start, and past the first `most` of them
// " +3 more".
constexpr int kNamesPerLine = 3;
void WriteNameLines(const common::Program& program, const char* lead, const std::int16_t* names, int count, int most,
                    std::int16_t start);

}  // namespace picture
