// The near command: the nearest sectors of a kind, each with its course.
#include "common/console_out.h"
#include "common/message.h"
#include "common/run_error.h"
#include "graph/nearby.h"
#include "map_app/command_work.h"
#include "map_app/commands.h"
#include "map_app/output.h"

namespace map_app {

int RunNear(const common::Program& program, const Request& request, const LoadedMap& map, CommandWork& work) {
    const std::int16_t from = request.sectors[0];
    graph::BuildCourseTree(map.graph, from, request.avoided, work.tree);
    graph::FindNear(map.universe.sectors, map.graph, work.tree, request.kind, request.portClass, request.count, work.search,
                    work.near);
    if (work.near.count == 0) {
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
        return kStatusNoAnswer;
    }
    for (int i = 0; i < work.near.count; ++i) {
        std::int16_t s = work.near.sectors[i];
        graph::CourseInTree(work.tree, s, work.course);
        common::WriteNumber(program, s);
        common::WriteText(program, " (");
        WriteCount(program, work.course.jumps, " jump", " jumps");
        if (request.kind == graph::NearKind::kPorts) {
            common::WriteText(program, ", port class ");
            common::WriteNumber(program, map.universe.sectors[s].portClass);
        }
        common::WriteText(program, "): ");
        WriteCourseSectors(program, work.course, 0);
        WriteLineFeed(program);
    }
    common::FlushOutput(program);
    return kStatusAnswered;
}

}  // namespace map_app
