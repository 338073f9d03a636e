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
#include "mapgen/map_shapes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

void Usage() {
    std::fputs("usage: zenthoria-mapgen maximal|corridors|worst|deep SEED\n", stderr);
}

// A seed is one or more decimal digits whose value fits in 64 bits: a sign, a
// blank, anything after the digits or a larger value is refused, not wrapped
// onto another seed.
bool SeedFromText(const char* text, std::uint64_t& seed) {
    if (*text == '\0') return false;
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (const char* at = text; *at != '\0'; ++at) {
        if (*at < '0' || *at > '9') return false;
        auto digit = static_cast<std::uint64_t>(*at - '0');
        if (value > (kLargest - digit) / 10) return false;
        value = value * 10 + digit;
    }
    seed = value;
    return true;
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
    std::uint64_t seed = 0;
    if (!SeedFromText(argv[2], seed)) {
        Usage();
        return 2;
    }
    std::string text = mapgen::MapText(mapgen::Generate(shape, seed));
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
