// The pockets and course commands.
#include "map_app/commands.h"

#include "common/console_out.h"
#include "common/message.h"
#include "common/run_error.h"
#include "graph/graph.h"
#include "universe/data_file.h"
#include "universe/universe.h"

namespace map_app {

namespace {

universe::Universe theUniverse;
graph::ExitGraph theGraph;
graph::Dominators theDominators;
graph::DoorList theDoors;
graph::PocketList theList;
graph::Pocket thePocket;
graph::Course theCourse;

void LoadMap(const common::Program& program, const char* name) {
    universe::ResetUniverse(theUniverse);
    universe::LoadDataFile(program, name, universe::NameOrigin::kCommandLine, theUniverse);
    graph::BuildExitGraph(theUniverse.sectors, theGraph);
}

void WriteLineFeed(const common::Program& program) { common::WriteChars(program, "\n", 1); }

// "1 sector", "4 sectors".
void WriteCount(const common::Program& program, long long count, const char* singular, const char* plural) {
    common::WriteNumber(program, count);
    common::WriteText(program, count == 1 ? singular : plural);
}

// "  <heading>: 7 -> 21, 9 -> 22", written only when there are pairs.
void WritePairs(const common::Program& program, const char* heading, const graph::ExitPair* pairs, int count) {
    if (count == 0) return;
    common::WriteText(program, "  ");
    common::WriteText(program, heading);
    common::WriteText(program, ": ");
    for (int i = 0; i < count; ++i) {
        if (i > 0) common::WriteText(program, ", ");
        common::WriteNumber(program, pairs[i].from);
        common::WriteText(program, " -> ");
        common::WriteNumber(program, pairs[i].to);
    }
    WriteLineFeed(program);
}

void WritePocket(const common::Program& program, const graph::Pocket& pocket) {
    bool two = pocket.secondDoor != 0;
    common::WriteText(program, two ? "doors " : "door ");
    common::WriteNumber(program, pocket.door);
    if (two) {
        common::WriteText(program, " ");
        common::WriteNumber(program, pocket.secondDoor);
    }
    common::WriteText(program, ": ");
    WriteCount(program, pocket.size, " sector", " sectors");
    common::WriteText(program, ", depth ");
    common::WriteNumber(program, pocket.depth);
    common::WriteText(program, ":");
    for (int i = 0; i < pocket.size; ++i) {
        common::WriteText(program, " ");
        common::WriteNumber(program, pocket.sectors[i]);
    }
    WriteLineFeed(program);
    WritePairs(program, "way in from an unreachable sector", pocket.waysIn, pocket.wayInCount);
    WritePairs(program, two ? "way out past the doors" : "way out past the door", pocket.waysOut, pocket.wayOutCount);
    if (pocket.unexploredCount > 0) {
        common::WriteText(program, "  no exits recorded:");
        for (int i = 0; i < pocket.unexploredCount; ++i) {
            common::WriteText(program, " ");
            common::WriteNumber(program, pocket.unexplored[i]);
        }
        WriteLineFeed(program);
    }
}

}  // namespace

int RunPockets(const common::Program& program, const Request& request) {
    LoadMap(program, request.mapName);
    std::int16_t start = graph::ChooseStart(theUniverse.dockSector, request.from);
    graph::ComputeDominators(theGraph, start, theDominators);
    int listed = 0;
    if (request.dot) {
        graph::ListDoors(theDominators, request.maxSize, request.nested, theDoors);
        graph::WritePocketsDot(program, theUniverse.sectors, theGraph, theDominators, theDoors);
        listed = theDoors.count;
    } else {
        graph::ListPockets(theGraph, theDominators, request.doors, request.maxSize, request.nested, theList);
        for (int i = 0; i < theList.count; ++i) {
            const graph::PocketEntry& entry = theList.pockets[i];
            graph::DescribeListedPocket(theUniverse.sectors, theGraph, theDominators, entry.first, entry.second, thePocket);
            WritePocket(program, thePocket);
        }
        listed = theList.count;
        WriteCount(program, theList.count, " pocket", " pockets");
        common::WriteText(program, " from sector ");
        common::WriteNumber(program, start);
        common::WriteText(program, ", ");
        WriteCount(program, theDominators.reachableCount, " sector", " sectors");
        common::WriteText(program, " reachable");
        WriteLineFeed(program);
    }
    common::FlushOutput(program);
    return listed > 0 ? kStatusFound : kStatusNone;
}

int RunCourse(const common::Program& program, const Request& request) {
    LoadMap(program, request.mapName);
    if (!graph::FindCourse(theGraph, request.sectors[0], request.sectors[1], theCourse)) {
        common::Message explanation;
        common::ClearMessage(explanation);
        common::AppendText(explanation, "no course from ");
        common::AppendNumber(explanation, request.sectors[0]);
        common::AppendText(explanation, " to ");
        common::AppendNumber(explanation, request.sectors[1]);
        common::AppendText(explanation, " on this map");
        common::Explain(program, explanation);
        return kStatusNone;
    }
    for (int i = 0; i <= theCourse.jumps; ++i) {
        if (i > 0) common::WriteText(program, " > ");
        common::WriteNumber(program, theCourse.sectors[i]);
    }
    common::WriteText(program, "  (");
    WriteCount(program, theCourse.jumps, " jump", " jumps");
    common::WriteText(program, ")");
    WriteLineFeed(program);
    common::FlushOutput(program);
    return kStatusFound;
}

}  // namespace map_app
