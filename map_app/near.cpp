// The near command: the nearest sectors of a kind, each with its course.
#include "common/console_out.h"
#include "common/message.h"
#include "common/run_error.h"
#include "graph/nearby.h"
#include "map_app/commands.h"
#include "map_app/output.h"

namespace map_app {

namespace {

graph::SectorSet theAvoided;
graph::CourseTree theTree;
graph::NearSectors theNear;
graph::SearchWork theSearchWork;
graph::Course theCourse;

}  // namespace

int RunNear(const common::Program& program, const Request& request, const LoadedMap& map) {
    const std::int16_t from = request.sectors[0];
    GatherAvoided(request, theAvoided);
    graph::BuildCourseTree(map.graph, from, theAvoided, theTree);
    graph::FindNear(map.universe.sectors, map.graph, theTree, request.kind, request.portClass, request.count,
                    theSearchWork, theNear);
    if (theNear.count == 0) {
        static common::Message explanation;
        common::ClearMessage(explanation);
        common::AppendText(explanation, "no ");
        common::AppendText(explanation, kNearKinds[static_cast<int>(request.kind)].noun);
        if (request.kind == graph::NearKind::kPorts && request.portClass != universe::kNoPort) {
            common::AppendText(explanation, " of class ");
            common::AppendNumber(explanation, request.portClass);
        }
        common::AppendText(explanation, " within reach of ");
        common::AppendNumber(explanation, from);
        common::Explain(program, explanation);
        return kStatusNone;
    }
    for (int i = 0; i < theNear.count; ++i) {
        std::int16_t s = theNear.sectors[i];
        graph::CourseInTree(theTree, s, theCourse);
        common::WriteNumber(program, s);
        common::WriteText(program, " (");
        WriteCount(program, theCourse.jumps, " jump", " jumps");
        if (request.kind == graph::NearKind::kPorts) {
            common::WriteText(program, ", port class ");
            common::WriteNumber(program, map.universe.sectors[s].portClass);
        }
        common::WriteText(program, "): ");
        WriteCourseSectors(program, theCourse, 0);
        WriteLineFeed(program);
    }
    common::FlushOutput(program);
    return kStatusFound;
}

}  // namespace map_app
