// zenthoria-farthest MAPFILE: prints "FROM TO JUMPS" for the two sectors of
// the map farthest apart along exits, for timing the course command on its
// longest run.
#include <cstdio>

#include "bench/farthest.h"
#include "common/run_error.h"
#include "universe/data_file.h"

namespace {
universe::Universe theUniverse;
graph::ExitGraph theGraph;
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zenthoria-farthest MAPFILE\n", stderr);
        return 2;
    }
    common::SetProgramIdentity("zenthoria-farthest", common::StopStyle::kUnixStatus);
    universe::ResetUniverse(theUniverse);
    universe::LoadDataFile(argv[1], theUniverse, universe::NameOrigin::kCommandLine, universe::LoadAccount::kWarnings);
    graph::BuildExitGraph(theUniverse.sectors, theGraph);
    bench::FarthestPair pair = bench::FindFarthestPair(theGraph);
    std::printf("%d %d %d\n", pair.from, pair.to, pair.jumps);
    return 0;
}
