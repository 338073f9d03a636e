// The shortest course between two sectors, the smallest sector by sector among
// equally short ones.
#include "graph/graph.h"

#include "universe/sector_walk.h"

namespace graph {

namespace {

using universe::kMaxSector;

universe::SectorQueue queue;
std::int16_t jumpsToGoal[kMaxSector + 1];   // -1 where no chain of exits leads to the goal

}  // namespace

bool FindCourse(const ExitGraph& graph, std::int16_t from, std::int16_t to, Course& course) {
    course.jumps = 0;
    if (!universe::IsValidSector(from) || !universe::IsValidSector(to)) return false;

    // Breadth-first backwards from the goal along entries, until `from` is met.
    for (auto& jumps : jumpsToGoal) jumps = -1;
    universe::ClearQueue(queue);
    jumpsToGoal[to] = 0;
    universe::Enqueue(queue, to);
    while (!universe::QueueEmpty(queue) && jumpsToGoal[from] < 0) {
        std::int16_t s = universe::Dequeue(queue);
        for (int e = graph.entryStart[s]; e < graph.entryStart[s + 1]; ++e) {
            std::int16_t previous = graph.entryFrom[e];
            if (jumpsToGoal[previous] >= 0) continue;
            jumpsToGoal[previous] = static_cast<std::int16_t>(jumpsToGoal[s] + 1);
            universe::Enqueue(queue, previous);
        }
    }
    if (jumpsToGoal[from] < 0) return false;

    // Forwards: at each sector the smallest exit one jump nearer the goal.
    // Exits are ascending, so that is the first such exit.
    course.jumps = jumpsToGoal[from];
    course.sectors[0] = from;
    std::int16_t s = from;
    for (int i = 1; i <= course.jumps; ++i) {
        int e = graph.exitStart[s];
        while (jumpsToGoal[graph.exitTo[e]] != jumpsToGoal[s] - 1) ++e;
        s = graph.exitTo[e];
        course.sectors[i] = s;
    }
    return true;
}

}  // namespace graph
