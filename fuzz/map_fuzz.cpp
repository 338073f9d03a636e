// Fuzz target: the bytes are a whole map file, read by the load stage from
// memory, then measured and printed by the trail statistics and taken apart
// by the map graph.
#include <cstring>

#include "analysis/trails.h"
#include "fuzz/fuzz_run.h"
#include "graph/graph.h"
#include "platform/console.h"
#include "universe/data_file.h"
#include "universe/text_input.h"

namespace {

universe::Universe theUniverse;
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
    graph::BuildExitGraph(u, theGraph);
    std::int16_t start = graph::ChooseStart(u, 0);
    graph::ComputeDominators(theGraph, start, theDominators);
    for (int nested = 0; nested <= 1; ++nested) {
        graph::ListDoors(theDominators, 100, nested == 1, theDoors);
        for (int i = 0; i < theDoors.count; ++i) {
            std::int16_t door = theDoors.doors[i];
            graph::DescribePocket(u, theGraph, theDominators, door, thePocket);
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
    graph::WritePocketsDot(u, theGraph, theDominators, theDoors);
}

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
        RunGraph(theUniverse);
    }
    // A stop may leave the map half read; whatever was stored must still fit.
    fuzz::RequireUniverseInRange(theUniverse, false);
    platform::EndFuzzInput();
    return 0;
}
