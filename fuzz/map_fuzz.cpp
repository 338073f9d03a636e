// Fuzz target: the bytes are a whole map file, read by the load stage from
// memory, then measured and printed by the trail statistics.
#include <cstring>

#include "analysis/trails.h"
#include "fuzz/fuzz_run.h"
#include "platform/console.h"
#include "universe/data_file.h"
#include "universe/text_input.h"

namespace {

universe::Universe theUniverse;
analysis::TrailStats theStats;
universe::TextSource mapSource;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::jmp_buf stop;
    platform::BeginFuzzInput(stop, nullptr, 0);
    if (setjmp(stop) == 0) {
        std::memset(&theUniverse, 0, sizeof theUniverse);
        universe::ResetUniverse(theUniverse);
        universe::OpenMemorySource(mapSource, data, size, "fuzz.dat");
        universe::ReadDataSource(mapSource, theUniverse);
        fuzz::RequireUniverseInRange(theUniverse, true);
        analysis::ComputeTrailStats(theUniverse, theStats);
        fuzz::RequireStatsConsistent(theUniverse, theStats);
        analysis::PrintTrailStats(theStats);
        analysis::ListLongestTrails(theUniverse, theStats);
    }
    // A stop may leave the map half read; whatever was stored must still fit.
    fuzz::RequireUniverseInRange(theUniverse, false);
    platform::EndFuzzInput();
    return 0;
}
