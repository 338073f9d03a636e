// Fuzz target: the bytes are a whole map file, loaded as zenthoria-map loads
// a map; a map that loads is taken apart by every command of zenthoria-map,
// whose results must agree with the map: every listed pocket is described in
// full and agrees with the dominator tree, every course joins its ends, and
// the check's load stores what the other load stores and keeps its findings in
// file order.
#include <cstring>
#include <initializer_list>

#include "fuzz/fuzz_run.h"
#include "graph/graph.h"
#include "map_app/commands.h"
#include "platform/console.h"
#include "universe/findings.h"
#include "universe/map_check.h"
#include "universe/text_input.h"

namespace {

map_app::LoadedMap theMap;
map_app::LoadedMap checkedMap;
universe::RecordFindings theRecordFindings;
universe::TextSource mapSource;
graph::Dominators theDominators;
graph::DoorList theDoors;
graph::Pocket thePocket;
graph::Course theCourse;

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
    map_app::Request request {"fuzz.dat", 0, map_app::kDefaultMaxSize, false, false, {0, 0}, {}};
    for (bool nested : {false, true}) {
        for (bool dot : {false, true}) {
            request.nested = nested;
            request.dot = dot;
            map_app::RunPockets(fuzz::kMap, request, map);
        }
    }
    request = map_app::Request {"fuzz.dat", 0, map_app::kDefaultMaxSize, false, false, {1, 2}, {}};
    map_app::RunCourse(fuzz::kMap, request, map);
    request.sectors[0] = map.universe.dockSector > 0 ? map.universe.dockSector : 1;
    request.sectors[1] = universe::kMaxSector;
    map_app::RunCourse(fuzz::kMap, request, map);
}

// Findings in file order, each on a line of the file. Where the data ends
// early, the lines read after it (notes, the marker) stand on one line.
void RequireInFileOrder(const universe::Finding* items, int count) {
    for (int i = 0; i < count; ++i) {
        fuzz::Require(items[i].line >= 1);
        if (i > 0) fuzz::Require(!universe::ComesBefore(items[i], items[i - 1]));
    }
}

// The check: its load stores what the warnings' load stored, and its findings
// come in file order; then the command as the command line runs it.
void RunCheck(const map_app::LoadedMap& map, const std::uint8_t* data, std::size_t size) {
    std::memset(&checkedMap.universe, 0, sizeof checkedMap.universe);
    universe::OpenMemorySource(fuzz::kMapCheck, data, size, "fuzz.dat", mapSource);
    map_app::ReadMap(mapSource, checkedMap);
    fuzz::Require(std::memcmp(&checkedMap.universe, &map.universe, sizeof map.universe) == 0);
    const universe::LoadFindings& load = checkedMap.findings;
    fuzz::Require(load.count <= universe::kMaxLoadFindings && load.total >= load.count);
    RequireInFileOrder(load.items, load.count);
    universe::CheckMapRecords(checkedMap.universe, checkedMap.lines, theRecordFindings);
    RequireInFileOrder(theRecordFindings.items, theRecordFindings.count);
    const map_app::Request request {"fuzz.dat", 0, map_app::kDefaultMaxSize, false, false, {0, 0}, {}};
    map_app::RunCheck(fuzz::kMap, request, checkedMap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::jmp_buf stop;
    volatile bool loaded = false;
    platform::BeginFuzzInput(stop, nullptr, 0);
    if (setjmp(stop) == 0) {
        // Exit slots beyond a sector's count keep what an earlier input left;
        // zeroed, both loads of this input start alike.
        std::memset(&theMap.universe, 0, sizeof theMap.universe);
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
        RunCheck(theMap, data, size);
    }
    platform::EndFuzzInput();
    return 0;
}
