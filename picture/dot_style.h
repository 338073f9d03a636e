// What the Graphviz pictures share, each written once: the marks of a door, a
// dead end, a sector with no exits recorded and the dock, the line of a
// sector's port, an edge between two sectors and which exit of a pair both
// ways writes it, a list of sectors in a label, and text inside a DOT string.
#pragma once

#include <cstdint>

#include "common/program.h"
#include "universe/universe.h"

namespace picture {

constexpr const char* kDoorStyle = "shape=doubleoctagon, style=filled, fillcolor=\"#f3d98b\"";
constexpr const char* kUnexploredStyle = "style=dashed";
constexpr const char* kDeadEndStyle = "shape=box";
constexpr const char* kDockStyle = "penwidth=2.5";

// `text` inside a DOT string: a quote and a backslash escaped, and each byte
// a terminal does not show written as \xNN, so that a title stays one line
// of plain text whatever the name it holds.
void WriteDotText(const common::Program& program, const char* text);

// `    name [label="label", style];`, a node of a legend: `label` as DOT text
// already (\n and \l line ends), `style` the mark it shows.
void WriteLegendNode(const common::Program& program, const char* name, const char* label, const char* style);

// "\nport 3" inside a node's label string, for a sector with a port; nothing
// for one without.
void WritePortLine(const common::Program& program, const universe::Sector& sector);

// Writes `attribute`, with ", " before it unless it is the first of its list.
void WriteAttribute(const common::Program& program, const char* attribute, bool& first);

// An exit between two sectors of a picture, or a pair of exits both ways
// drawn as one edge with two heads. `placesRows` is false for an edge that
// dot should not rank its ends by.
struct ExitEdge {
    std::int16_t from;
    std::int16_t to;
    bool         bothWays;
    bool         placesRows;
};

// `  2 -> 5;`, or with `[dir=both, constraint=false]` as the edge is.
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
