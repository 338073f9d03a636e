// Fuzz target: the bytes are a whole map file, read by the load stage from
// memory twice, number by number and with the quick number lines, which must
// store the same universe and stop at the same place; then measured and
// printed by the trail statistics and taken apart by the map graph.
#include <cstring>

#include "analysis/trails.h"
#include "fuzz/fuzz_run.h"
#include "graph/graph.h"
#include "platform/console.h"
#include "universe/data_file.h"
#include "universe/text_input.h"

namespace {

universe::Universe theUniverse;
universe::Universe referenceUniverse;
analysis::TrailStats theStats;
universe::TextSource mapSource;
graph::ExitGraph theGraph;
graph::Dominators theDominators;
graph::DoorList theDoors;
graph::Pocket thePocket;
graph::Course theCourse;

// The map graph on the loaded table: every listed pocket is described in
// full and agrees with the tree, a few courses join their two ends, and the
// picture is written.
void RunGraph(const universe::Universe& u) {
    graph::BuildExitGraph(u.sectors, theGraph);
    std::int16_t start = graph::ChooseStart(u.dockSector, 0);
    graph::ComputeDominators(theGraph, start, theDominators);
    for (int nested = 0; nested <= 1; ++nested) {
        graph::ListDoors(theDominators, 100, nested == 1, theDoors);
        for (int i = 0; i < theDoors.count; ++i) {
            std::int16_t door = theDoors.doors[i];
            graph::DescribePocket(u.sectors, theGraph, theDominators, door, thePocket);
            fuzz::Require(thePocket.size >= 1 && thePocket.size == theDominators.pocketSize[door]);
            for (int k = 0; k < thePocket.size; ++k) fuzz::Require(graph::InPocket(theDominators, door, thePocket.sectors[k]));
        }
    }
    const std::int16_t kGoals[] = {1, 2, 500, universe::kMaxSector, u.dockSector};
    for (std::int16_t goal : kGoals) {
        if (!graph::FindCourse(theGraph, start, goal, theCourse)) continue;
        fuzz::Require(theCourse.sectors[0] == start && theCourse.sectors[theCourse.jumps] == goal);
        fuzz::Require(theDominators.reachable[goal]);
    }
    graph::WritePocketsDot(fuzz::kMap, u.sectors, theGraph, theDominators, theDoors);
}

// Loads the bytes into `into`; true when the load ran to its end, false when
// it stopped (a run-time error or a foreign first line).
bool Load(const std::uint8_t* data, std::size_t size, bool numberByNumber, universe::Universe& into) {
    std::jmp_buf stop;
    volatile bool completed = false;
    platform::BeginFuzzInput(stop, nullptr, 0);
    if (setjmp(stop) == 0) {
        std::memset(&into, 0, sizeof into);
        universe::ResetUniverse(into);
        universe::OpenMemorySource(fuzz::kTrails, data, size, "fuzz.dat", mapSource);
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
        analysis::PrintTrailStats(fuzz::kTrails, theStats);
        analysis::ListLongestTrails(fuzz::kTrails, theUniverse, theStats);
        RunGraph(theUniverse);
    }
    platform::EndFuzzInput();
    return 0;
}
