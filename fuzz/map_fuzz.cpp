// Fuzz target: the bytes are a whole map file, read by the load stage from
// memory under each program's settings, number by number and with the quick
// number lines; under each, both readings must store the same universe and the
// same lines of its records, and both programs must stop at the same place. A
// map that loads is then measured and printed by the trail statistics.
#include <cstring>

#include "analysis/trails.h"
#include "fuzz/fuzz_run.h"
#include "platform/console.h"
#include "universe/data_file.h"
#include "universe/text_input.h"

namespace {

universe::Universe theUniverse;
universe::Universe referenceUniverse;
universe::MapLines theLines;
universe::MapLines referenceLines;
analysis::TrailStats theStats;
universe::TextSource mapSource;

// Loads the bytes into `into`; true when the load ran to its end, false when
// it stopped (a run-time error or a foreign first line).
bool Load(const std::uint8_t* data, std::size_t size, const common::Program& program, bool numberByNumber,
          universe::Universe& into, universe::MapLines& lines) {
    std::jmp_buf stop;
    volatile bool completed = false;
    platform::BeginFuzzInput(stop, nullptr, 0);
    if (setjmp(stop) == 0) {
        std::memset(&into, 0, sizeof into);
        std::memset(&lines, 0, sizeof lines);
        universe::ResetUniverse(into);
        universe::OpenMemorySource(program, data, size, "fuzz.dat", mapSource);
        mapSource.numberByNumber = numberByNumber;
        universe::ReadDataSource(mapSource, into, lines);
        completed = true;
    }
    platform::EndFuzzInput();
    return completed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Under each program's record, the reference reading, number by number,
    // then the quick reading. The companion's record also changes what a cut
    // or bad sector line stores; a stop is the same under both.
    bool completed[2] = {false, false};
    const common::Program* const settings[] = {&programs::kMap, &programs::kTrails};
    for (int p = 0; p < 2; ++p) {
        completed[p] = Load(data, size, *settings[p], true, referenceUniverse, referenceLines);
        // A stop may leave the map half read; whatever was stored must still fit.
        fuzz::RequireUniverseInRange(referenceUniverse, completed[p]);
        fuzz::Require(Load(data, size, *settings[p], false, theUniverse, theLines) == completed[p]);
        fuzz::Require(std::memcmp(&theUniverse, &referenceUniverse, sizeof theUniverse) == 0);
        fuzz::Require(std::memcmp(&theLines, &referenceLines, sizeof theLines) == 0);
    }
    fuzz::Require(completed[0] == completed[1]);
    const bool referenceCompleted = completed[1];
    if (!referenceCompleted) return 0;
    std::jmp_buf stop;
    platform::BeginFuzzInput(stop, nullptr, 0);
    if (setjmp(stop) == 0) {
        analysis::ComputeTrailStats(theUniverse, theStats);
        fuzz::RequireStatsConsistent(theUniverse, theStats);
        analysis::PrintTrailStats(programs::kTrails, theStats);
        analysis::ListLongestTrails(programs::kTrails, theUniverse, theStats);
    }
    platform::EndFuzzInput();
    return 0;
}
