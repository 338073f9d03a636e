// The scratch tables of diff (map_app/diff.cpp): the two maps and what it
// gathers from each.
#pragma once

#include <cstdint>

#include "graph/graph.h"
#include "map_app/commands.h"
#include "map_app/output.h"
#include "universe/universe.h"

namespace map_app {

// A map's port entries by sector: the last its list gives; 0 when none.
struct PortsBySector {
    std::int16_t entry[universe::kMaxSector + 1];   // the slot of the port list
};

// The pockets behind one door that `pockets` lists by default, by door: their
// sizes, 0 for none; and the reach from the start.
struct PocketSizes {
    std::int16_t start;
    std::int16_t reach;
    std::int16_t size[universe::kMaxSector + 1];
};
// One map of the two, and what diff gathers from it.
struct DiffSide {
    LoadedMap       map;
    PortsBySector   ports;
    PocketSizes     pockets;
};

// The two maps; the pockets are listed in the commands' own tables.
struct DiffWork {
    LineBuffer        line;
    DiffSide          old;
    DiffSide          now;
};

}  // namespace map_app
