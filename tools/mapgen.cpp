// zenthoria-mapgen: writes a map file of a chosen shape to standard output,
// the same bytes for the same shape and seed.
//
//   zenthoria-mapgen maximal SEED     a full universe as players map it
//   zenthoria-mapgen corridors SEED   long trails, rings and one-way exits
//   zenthoria-mapgen worst SEED       the most expensive back-door answer
//   zenthoria-mapgen deep SEED        a dominator tree hundreds of sectors deep
//
// Every file is a valid map: CR LF line ends, the identifying line, the dock
// line, notes, ports and one line per sector, ending right after the line end
// of the last sector line.
#include "tools/map_shapes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Usage() {
    std::fputs("usage: zenthoria-mapgen maximal|corridors|worst|deep SEED\n", stderr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        Usage();
        return 2;
    }
    mapgen::Shape shape;
    if (!mapgen::ShapeFromName(argv[1], shape)) {
        Usage();
        return 2;
    }
    char* end = nullptr;
    unsigned long long seed = std::strtoull(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0') {
        Usage();
        return 2;
    }
    std::string text = mapgen::MapText(mapgen::Generate(shape, seed));
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
