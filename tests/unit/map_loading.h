// Generated maps in the unit tests: the shapes tried, each with its name, and
// a map's text loaded into a table from memory.
#pragma once

#include <cstdint>
#include <string>

#include "common/program.h"
#include "mapgen/map_shapes.h"
#include "universe/data_file.h"
#include "universe/text_input.h"

namespace maptest {

struct ShapeCase {
    const char* name;
    mapgen::Shape shape;
};

inline const ShapeCase kShapes[] = {{"maximal", mapgen::Shape::kMaximal},
                                    {"corridors", mapgen::Shape::kCorridors},
                                    {"worst", mapgen::Shape::kWorst},
                                    {"deep", mapgen::Shape::kDeep}};

// The lines of a load whose caller does not look at them.
inline universe::MapLines scratchLines;

// Reads `text`, named "generated", into `into`, emptied first, and `lines`,
// through `source`, as `program` reads a map.
inline void LoadMapText(const common::Program& program, const std::string& text, universe::TextSource& source,
                        universe::Universe& into, universe::MapLines& lines = scratchLines) {
    into = universe::Universe {};
    universe::ResetUniverse(into);
    universe::OpenMemorySource(program, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                               "generated", source);
    universe::ReadDataSource(source, into, lines);
}

// The random numbers of the tests' random maps: the same for the same seed.
struct Rng {
    std::uint64_t state;
    std::uint64_t Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 33;
    }
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }
};

}  // namespace maptest
