// The pockets and course commands, and what every command shares: the
// request's defaults, the map's loading, the warning about the sectors named
// that are not on it, and the sectors to avoid.
#include "map_app/commands.h"

#include <cstring>

#include "common/console_out.h"
#include "common/message.h"
#include "common/run_error.h"
#include "graph/graph.h"
#include "graph/routes.h"
#include "map_app/output.h"
#include "picture/picture.h"
#include "universe/data_file.h"
#include "universe/universe.h"

namespace map_app {

namespace {

graph::Dominators theDominators;
graph::PocketList theList;
graph::Pocket thePocket;
picture::PocketsPicture thePicture;
graph::Course theCourse;
graph::SectorSet theAvoided;

LineBuffer theLine;

// "7 -> 21, 9 -> 22" and the line end, after the heading the line begins with.
void WritePairs(const common::Program& program, const graph::ExitPair* pairs, int count) {
    LineBuffer& line = theLine;
    for (int i = 0; i < count; ++i) {
        if (i > 0) AddText(program, line, ", ");
        AddNumber(program, line, pairs[i].from);
        AddText(program, line, " -> ");
        AddNumber(program, line, pairs[i].to);
    }
    EndLine(program, line);
}

void WritePocket(const common::Program& program, const graph::Pocket& pocket) {
    bool two = pocket.secondDoor != 0;
    LineBuffer& line = theLine;
    AddText(program, line, two ? "doors " : "door ");
    AddNumber(program, line, pocket.door);
    if (two) {
        AddText(program, line, " ");
        AddNumber(program, line, pocket.secondDoor);
    }
    AddText(program, line, ": ");
    AddNumber(program, line, pocket.size);
    AddText(program, line, pocket.size == 1 ? " sector" : " sectors");
    AddText(program, line, ", depth ");
    AddNumber(program, line, pocket.depth);
    AddText(program, line, ":");
    for (int i = 0; i < pocket.size; ++i) {
        AddText(program, line, " ");
        AddNumber(program, line, pocket.sectors[i]);
    }
    EndLine(program, line);
    // The headings are written where they are string literals, whose
    // lengths are known where they are compiled.
    if (pocket.wayInCount > 0) {
        AddText(program, line, "  way in from an unreachable sector: ");
        WritePairs(program, pocket.waysIn, pocket.wayInCount);
    }
    if (pocket.wayOutCount > 0) {
        AddText(program, line, two ? "  way out past the doors: " : "  way out past the door: ");
        WritePairs(program, pocket.waysOut, pocket.wayOutCount);
    }
    if (pocket.unexploredCount > 0) {
        AddText(program, line, "  no exits recorded:");
        for (int i = 0; i < pocket.unexploredCount; ++i) {
            AddText(program, line, " ");
            AddNumber(program, line, pocket.unexplored[i]);
        }
        EndLine(program, line);
    }
}

// The ends of leg `leg` of the request's course: FROM, each via sector in
// turn, TO.
void LegEnds(const Request& request, int leg, std::int16_t& from, std::int16_t& to) {
    from = leg == 0 ? request.sectors[0] : request.via[leg - 1];
    to = leg == request.viaCount ? request.sectors[1] : request.via[leg];
}

}  // namespace

bool IsStandardInputName(const char* name) { return std::strcmp(name, kStandardInputName) == 0; }
void ClearRequest(Request& request) {
    request.mapName = nullptr;
    request.from = 0;
    request.maxSize = kDefaultMaxSize;
    request.doors = kDefaultDoors;
    request.nested = false;
    request.dot = false;
    for (auto& sector : request.sectors) sector = 0;
    request.kind = graph::NearKind::kUnexplored;
    request.count = kDefaultCount;
    request.portClass = universe::kNoPort;
    request.depth = kDefaultDepth;
    request.avoidCount = 0;
    request.viaCount = 0;
    request.named.count = 0;
    for (bool& named : request.named.named) named = false;
}

void GatherAvoided(const Request& request, graph::SectorSet& avoided) {
    graph::ClearSectorSet(avoided);
    for (int i = 0; i < request.avoidCount; ++i) avoided.holds[request.avoid[i]] = true;
}

void LoadMap(const common::Program& program, const char* name, LoadedMap& map) {
    universe::ResetUniverse(map.universe);
    map.lines.findings = program.loadReport == common::LoadReport::kFindings ? &map.findings : nullptr;
    universe::LoadDataFile(program, name,
                           IsStandardInputName(name) ? universe::NameOrigin::kStandardInput
                                                     : universe::NameOrigin::kCommandLine,
                           map.universe, map.lines);
    graph::BuildExitGraph(map.universe.sectors, map.graph);
}

void ReadMap(universe::TextSource& source, LoadedMap& map) {
    universe::ResetUniverse(map.universe);
    map.lines.findings = &map.findings;
    universe::ReadDataSource(source, map.universe, map.lines);
    graph::BuildExitGraph(map.universe.sectors, map.graph);
}

void NoteNamedSector(NamedSectors& named, std::int16_t s) {
    if (!universe::IsValidSector(s) || named.named[s]) return;
    named.named[s] = true;
    named.sectors[named.count++] = s;
}

void WarnOffMapSectors(const common::Program& program, const Request& request, bool startAtDock, const LoadedMap& map) {
    static common::Message warning;
    for (int i = 0; i < request.named.count; ++i) {
        const std::int16_t s = request.named.sectors[i];
        if (graph::IsOnMap(map.graph, s)) continue;
        common::ClearMessage(warning);
        common::AppendText(warning, "sector ");
        common::AppendNumber(warning, s);
        common::AppendText(warning, " is not on this map");
        common::Explain(program, warning);
    }
    const std::int16_t dock = map.universe.dockSector;
    if (startAtDock && universe::IsValidSector(dock) && !graph::IsOnMap(map.graph, dock)) {
        common::ClearMessage(warning);
        common::AppendText(warning, "sector ");
        common::AppendNumber(warning, dock);
        common::AppendText(warning, " is not on this map (it is the dock, the start)");
        common::Explain(program, warning);
    }
}

int RunPockets(const common::Program& program, const Request& request, const LoadedMap& map) {
    std::int16_t start = graph::ChooseStart(map.universe.dockSector, request.from);
    graph::ComputeDominators(map.graph, start, theDominators);
    graph::ListPockets(map.graph, theDominators, request.doors, request.maxSize, request.nested, theList);
    if (request.dot) {
        picture::WritePocketsDot(program, request.mapName, map.universe.sectors, map.graph, theDominators, theList,
                                 thePicture);
    } else {
        for (int i = 0; i < theList.count; ++i) {
            const graph::PocketEntry& entry = theList.pockets[i];
            graph::DescribeListedPocket(map.universe.sectors, map.graph, theDominators, entry.first, entry.second, thePocket);
            WritePocket(program, thePocket);
        }
        WriteCount(program, theList.count, " pocket", " pockets");
        common::WriteText(program, " from sector ");
        common::WriteNumber(program, start);
        common::WriteText(program, ", ");
        WriteCount(program, theDominators.reachableCount, " sector", " sectors");
        common::WriteText(program, " reachable");
        WriteLineFeed(program);
    }
    common::FlushOutput(program);
    return theList.count > 0 ? kStatusFound : kStatusNone;
}

int RunCourse(const common::Program& program, const Request& request, const LoadedMap& map) {
    GatherAvoided(request, theAvoided);
    // Every leg is found before the first is written, so that a leg without
    // a course leaves standard output empty.
    long long jumps = 0;
    for (int leg = 0; leg <= request.viaCount; ++leg) {
        std::int16_t from = 0;
        std::int16_t to = 0;
        LegEnds(request, leg, from, to);
        if (!graph::FindCourseAvoiding(map.graph, from, to, theAvoided, theCourse)) {
            static common::Message explanation;
            common::ClearMessage(explanation);
            common::AppendText(explanation, "no course from ");
            common::AppendNumber(explanation, from);
            common::AppendText(explanation, " to ");
            common::AppendNumber(explanation, to);
            common::AppendText(explanation, " on this map");
            if (request.avoidCount > 0) common::AppendText(explanation, " that avoids the given sectors");
            if (request.viaCount > 0) {
                common::AppendText(explanation, " (leg ");
                common::AppendNumber(explanation, leg + 1);
                common::AppendText(explanation, " of ");
                common::AppendNumber(explanation, request.viaCount + 1);
                common::AppendText(explanation, ")");
            }
            common::Explain(program, explanation);
            return kStatusNone;
        }
        jumps += theCourse.jumps;
    }
    // Legs join at their common sector. With one leg its course is still
    // at hand.
    for (int leg = 0; leg <= request.viaCount; ++leg) {
        std::int16_t from = 0;
        std::int16_t to = 0;
        LegEnds(request, leg, from, to);
        if (request.viaCount > 0) graph::FindCourseAvoiding(map.graph, from, to, theAvoided, theCourse);
        WriteCourseSectors(program, theCourse, leg == 0 ? 0 : 1);
    }
    common::WriteText(program, "  (");
    WriteCount(program, jumps, " jump", " jumps");
    common::WriteText(program, ")");
    WriteLineFeed(program);
    common::FlushOutput(program);
    return kStatusFound;
}

}  // namespace map_app
