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
graph::Pocket thePocket;
graph::Course theCourse;

void LoadMap(const char* name) {
    universe::ResetUniverse(theUniverse);
    universe::LoadDataFile(name, theUniverse, universe::NameOrigin::kCommandLine, universe::LoadAccount::kWarnings);
    graph::BuildExitGraph(theUniverse.sectors, theGraph);
}

void WriteLineFeed() { common::WriteChars("\n", 1); }

// "1 sector", "4 sectors".
void WriteCount(long long count, const char* singular, const char* plural) {
    common::WriteNumber(count);
    common::WriteText(count == 1 ? singular : plural);
}

// "  <heading>: 7 -> 21, 9 -> 22", written only when there are pairs.
void WritePairs(const char* heading, const graph::ExitPair* pairs, int count) {
    if (count == 0) return;
    common::WriteText("  ");
    common::WriteText(heading);
    common::WriteText(": ");
    for (int i = 0; i < count; ++i) {
        if (i > 0) common::WriteText(", ");
        common::WriteNumber(pairs[i].from);
        common::WriteText(" -> ");
        common::WriteNumber(pairs[i].to);
    }
    WriteLineFeed();
}

void WritePocket(const graph::Pocket& pocket) {
    common::WriteText("door ");
    common::WriteNumber(pocket.door);
    common::WriteText(": ");
    WriteCount(pocket.size, " sector", " sectors");
    common::WriteText(", depth ");
    common::WriteNumber(pocket.depth);
    common::WriteText(":");
    for (int i = 0; i < pocket.size; ++i) {
        common::WriteText(" ");
        common::WriteNumber(pocket.sectors[i]);
    }
    WriteLineFeed();
    WritePairs("way in from an unreachable sector", pocket.waysIn, pocket.wayInCount);
    WritePairs("way out past the door", pocket.waysOut, pocket.wayOutCount);
    if (pocket.unexploredCount > 0) {
        common::WriteText("  no exits recorded:");
        for (int i = 0; i < pocket.unexploredCount; ++i) {
            common::WriteText(" ");
            common::WriteNumber(pocket.unexplored[i]);
        }
        WriteLineFeed();
    }
}

}  // namespace

int RunPockets(const Request& request) {
    LoadMap(request.mapName);
    std::int16_t start = graph::ChooseStart(theUniverse.dockSector, request.from);
    graph::ComputeDominators(theGraph, start, theDominators);
    graph::ListDoors(theDominators, request.maxSize, request.nested, theDoors);
    if (request.dot) {
        graph::WritePocketsDot(theUniverse.sectors, theGraph, theDominators, theDoors);
    } else {
        for (int i = 0; i < theDoors.count; ++i) {
            graph::DescribePocket(theUniverse.sectors, theGraph, theDominators, theDoors.doors[i], thePocket);
            WritePocket(thePocket);
        }
        WriteCount(theDoors.count, " pocket", " pockets");
        common::WriteText(" from sector ");
        common::WriteNumber(start);
        common::WriteText(", ");
        WriteCount(theDominators.reachableCount, " sector", " sectors");
        common::WriteText(" reachable");
        WriteLineFeed();
    }
    common::FlushOutput();
    return theDoors.count > 0 ? kStatusFound : kStatusNone;
}

int RunCourse(const Request& request) {
    LoadMap(request.mapName);
    if (!graph::FindCourse(theGraph, request.sectors[0], request.sectors[1], theCourse)) {
        common::Message& explanation = common::NewExplanation();
        common::AppendText(explanation, "no course from ");
        common::AppendNumber(explanation, request.sectors[0]);
        common::AppendText(explanation, " to ");
        common::AppendNumber(explanation, request.sectors[1]);
        common::AppendText(explanation, " on this map");
        common::Explain(explanation);
        return kStatusNone;
    }
    for (int i = 0; i <= theCourse.jumps; ++i) {
        if (i > 0) common::WriteText(" > ");
        common::WriteNumber(theCourse.sectors[i]);
    }
    common::WriteText("  (");
    WriteCount(theCourse.jumps, " jump", " jumps");
    common::WriteText(")");
    WriteLineFeed();
    common::FlushOutput();
    return kStatusFound;
}

}  // namespace map_app
