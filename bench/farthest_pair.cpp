// zenthoria-farthest MAPFILE: prints "FROM TO JUMPS" for the two sectors of
// the map farthest apart along exits (the longest of all shortest courses;
// the smallest such pair), for timing the course command on its longest run.
#include <cstdio>

#include "common/run_error.h"
#include "graph/graph.h"
#include "universe/data_file.h"

namespace {
universe::Universe theUniverse;
graph::ExitGraph theGraph;
int jumps[universe::kMaxSector + 1];
int queue[universe::kMaxSector];
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zenthoria-farthest MAPFILE\n", stderr);
        return 2;
    }
    common::SetProgramIdentity("zenthoria-farthest", common::StopStyle::kUnixStatus);
    universe::ResetUniverse(theUniverse);
    universe::LoadDataFile(argv[1], theUniverse, universe::NameOrigin::kCommandLine, universe::LoadAccount::kWarnings);
    graph::BuildExitGraph(theUniverse, theGraph);
    int bestFrom = 1, bestTo = 1, bestJumps = 0;
    for (int from = 1; from <= universe::kMaxSector; ++from) {
        for (int& j : jumps) j = -1;
        int count = 0;
        queue[count++] = from;
        jumps[from] = 0;
        for (int head = 0; head < count; ++head) {
            int s = queue[head];
            for (int e = theGraph.exitStart[s]; e < theGraph.exitStart[s + 1]; ++e) {
                int t = theGraph.exitTo[e];
                if (jumps[t] >= 0) continue;
                jumps[t] = jumps[s] + 1;
                queue[count++] = t;
            }
        }
        for (int to = 1; to <= universe::kMaxSector; ++to) {
            if (jumps[to] > bestJumps) {
                bestJumps = jumps[to];
                bestFrom = from;
                bestTo = to;
            }
        }
    }
    std::printf("%d %d %d\n", bestFrom, bestTo, bestJumps);
    return 0;
}
