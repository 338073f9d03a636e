// Fuzz target: the bytes are a whole map file, read by the load stage from
// memory twice, number by number and with the quick number lines, which must
// store the same universe and stop at the same place; then measured and
// printed by the trail statistics.
#include <cstring>

#include "analysis/trails.h"
#include "fuzz/fuzz_run.h"
#include "platform/console.h"
#include "universe/data_file.h"
#include "universe/text_input.h"

namespace {

universe::Universe theUniverse;
universe::Universe referenceUniverse;
analysis::TrailStats theStats;
universe::TextSource mapSource;

// Loads the bytes into `into`; true when the load ran to its end, false when
// it stopped (a run-time error or a foreign first line).
bool Load(const std::uint8_t* data, std::size_t size, bool numberByNumber, universe::Universe& into) {
    std::jmp_buf stop;
    volatile bool completed = false;
    platform::BeginFuzzInput(stop, nullptr, 0);
    if (setjmp(stop) == 0) {
        std::memset(&into, 0, sizeof into);
        universe::ResetUniverse(into);
        universe::OpenMemorySource(mapSource, data, size, "fuzz.dat");
        mapSource.numberByNumber = numberByNumber;
        universe::ReadDataSource(mapSource, into);
        completed = true;
    }
    platform::EndFuzzInput();
    return completed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bool referenceCompleted = Load(data, size, true, referenceUniverse);
    bool completed = Load(data, size, false, theUniverse);
    fuzz::Require(completed == referenceCompleted);
    fuzz::Require(std::memcmp(&theUniverse, &referenceUniverse, sizeof theUniverse) == 0);
    // A stop may leave the map half read; whatever was stored must still fit.
    fuzz::RequireUniverseInRange(theUniverse, completed);
    if (!completed) return 0;
    std::jmp_buf stop;
    platform::BeginFuzzInput(stop, nullptr, 0);
    if (setjmp(stop) == 0) {
        analysis::ComputeTrailStats(theUniverse, theStats);
        fuzz::RequireStatsConsistent(theUniverse, theStats);
        analysis::PrintTrailStats(theStats);
        analysis::ListLongestTrails(theUniverse, theStats);
    }
    platform::EndFuzzInput();
    return 0;
}
