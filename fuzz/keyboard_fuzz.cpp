// Fuzz target: the bytes are what is typed at the back-door prompt, after a
// fixed map with corridors, back doors, one-way rings, a trail longer than 8
// and a bad exit has been loaded and its statistics printed.
#include <cstring>

#include "analysis/back_doors.h"
#include "analysis/trails.h"
#include "fuzz/fuzz_run.h"
#include "platform/console.h"
#include "universe/data_file.h"
#include "universe/text_input.h"

namespace {

const char kFixedMap[] =
    "::Zenthoria Data file::\r\n"
    "Dock sector: 3\r\n"
    "1\r\n"
    "    3 home\r\n"
    "1\r\n"
    " 5 100 -20 7\r\n"
    "Sector data starts here...\r\n"
    "1 2 2 3 -1 0\r\n"
    "2 2 1 3 4 0\r\n"
    "3 1 1 -1 0\r\n"
    "10 1 11 -1 0\r\n"
    "11 2 11 11 -1 0\r\n"
    "20 1 21 -1 0\r\n"
    "21 2 20 22 -1 0\r\n22 2 21 23 -1 0\r\n23 2 22 24 -1 0\r\n24 2 23 25 -1 0\r\n"
    "25 2 24 26 -1 0\r\n26 2 25 27 -1 0\r\n27 2 26 28 -1 0\r\n28 2 27 29 -1 0\r\n"
    "29 2 28 30 -1 0\r\n"
    "30 3 29 1 2 8 0\r\n"
    "40 1 41 -1 0\r\n"
    "41 2 42 40 -1 0\r\n42 2 43 41 -1 0\r\n43 2 41 42 -1 0\r\n"
    "50 1 0 -1 0\r\n"
    "60 1 61 -1 0\r\n61 1 60 -1 0\r\n";

universe::Universe theUniverse;
universe::MapLines theLines;
analysis::TrailStats theStats;
universe::TextSource mapSource;
universe::TextSource console;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::jmp_buf stop;
    platform::BeginFuzzInput(stop, data, size);
    if (setjmp(stop) == 0) {
        std::memset(&theUniverse, 0, sizeof theUniverse);
        universe::ResetUniverse(theUniverse);
        universe::OpenMemorySource(programs::kTrails, reinterpret_cast<const unsigned char*>(kFixedMap),
                                   sizeof kFixedMap - 1, "fixed.dat", mapSource);
        universe::ReadDataSource(mapSource, theUniverse, theLines);
        analysis::ComputeTrailStats(theUniverse, theStats);
        fuzz::Require(theStats.longestTrail == 10);
        analysis::PrintTrailStats(programs::kTrails, theStats);
        analysis::ListLongestTrails(programs::kTrails, theUniverse, theStats);
        universe::OpenConsoleSource(programs::kTrails, console);
        analysis::BackDoorQueryLoop(programs::kTrails, theUniverse, console);
    }
    platform::EndFuzzInput();
    return 0;
}
