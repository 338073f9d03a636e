// The parts of DOT text the Graphviz pictures share, each written once: the
// title and the defaults of a picture, the box of its legend, the joining of
// attributes, an edge between two sectors and which exit of a pair both ways
// writes it, and a list of sectors inside a label.
#pragma once

#include <cstdint>

#include "common/program.h"

namespace picture {

// `digraph pockets {` and the start of the title, `  label="MAP: `, the map
// name as DOT text; the picture writes the rest of its title, then
// EndTitle closes it and puts it on top.
void BeginTitle(const common::Program& program, const char* graphName, const char* mapName);
void EndTitle(const common::Program& program);

// The look of every node and edge: `nodeShape` for the nodes, and the sizes
// of text and arrows.
void WriteDefaults(const common::Program& program, const char* nodeShape);

// The box of the legend, around what is written between the two.
void BeginLegend(const common::Program& program);
void EndLegend(const common::Program& program);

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
