// Fuzz target: the bytes are a whole map file, loaded as zenthoria-map loads
// a map; a map that loads is taken apart by every command of zenthoria-map,
// whose results must agree with the map: every listed pocket is described in
// full and agrees with the dominator tree, and every course joins its ends.
#include <cstring>
#include <initializer_list>

#include "fuzz/fuzz_run.h"
#include "graph/graph.h"
#include "map_app/commands.h"
#include "platform/console.h"
#include "universe/text_input.h"

namespace {

map_app::LoadedMap theMap;
universe::TextSource mapSource;
graph::Dominators theDominators;
graph::DoorList theDoors;
graph::Pocket thePocket;
graph::Course theCourse;
map_app::Request theRequest;

// The pockets from the dock (or sector 1), checked against the tree.
void CheckPockets(const map_app::LoadedMap& map) {
    const std::int16_t start = graph::ChooseStart(map.universe.dockSector, 0);
    graph::ComputeDominators(map.graph, start, theDominators);
    for (bool nested : {false, true}) {
        graph::ListDoors(theDominators, map_app::kDefaultMaxSize, nested, theDoors);
        for (int i = 0; i < theDoors.count; ++i) {
            const std::int16_t door = theDoors.doors[i];
            graph::DescribePocket(map.universe.sectors, map.graph, theDominators, door, thePocket);
            fuzz::Require(thePocket.size >= 1 && thePocket.size == theDominators.pocketSize[door]);
            for (int k = 0; k < thePocket.size; ++k) fuzz::Require(graph::InPocket(theDominators, door, thePocket.sectors[k]));
        }
    }
    const std::int16_t goals[] = {1, 2, 500, universe::kMaxSector, map.universe.dockSector};
    for (std::int16_t goal : goals) {
        if (!graph::FindCourse(map.graph, start, goal, theCourse)) continue;
        fuzz::Require(theCourse.sectors[0] == start && theCourse.sectors[theCourse.jumps] == goal);
        fuzz::Require(theDominators.reachable[goal]);
    }
}

// Every command as the command line would run it, on requests that reach
// each of its forms.
void RunCommands(const map_app::LoadedMap& map) {
    map_app::Request& request = theRequest;
    map_app::ClearRequest(request);
    request.mapName = "fuzz.dat";
    for (bool nested : {false, true}) {
        for (bool dot : {false, true}) {
            request.nested = nested;
            request.dot = dot;
            map_app::RunPockets(fuzz::kMap, request, map);
        }
    }
    map_app::ClearRequest(request);
    request.mapName = "fuzz.dat";
    request.sectors[0] = 1;
    request.sectors[1] = 2;
    map_app::RunCourse(fuzz::kMap, request, map);
    request.sectors[0] = map.universe.dockSector > 0 ? map.universe.dockSector : 1;
    request.sectors[1] = universe::kMaxSector;
    map_app::RunCourse(fuzz::kMap, request, map);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::jmp_buf stop;
    volatile bool loaded = false;
    platform::BeginFuzzInput(stop, nullptr, 0);
    if (setjmp(stop) == 0) {
        universe::OpenMemorySource(fuzz::kMap, data, size, "fuzz.dat", mapSource);
        map_app::ReadMap(mapSource, theMap);
        loaded = true;
    }
    platform::EndFuzzInput();
    if (!loaded) return 0;
    platform::BeginFuzzInput(stop, nullptr, 0);
    if (setjmp(stop) == 0) {
        CheckPockets(theMap);
        RunCommands(theMap);
    }
    platform::EndFuzzInput();
    return 0;
}
