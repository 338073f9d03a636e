// zenthoria-map: the pockets of a Zenthoria map behind their doors, and the
// shortest course between two sectors.
#include "common/program.h"
#include "map_app/command_line.h"

int main(int argc, char** argv) {
    // A Unix tool: trouble ends it with status 2 after one explanation line,
    // and its load tells nothing on standard output, only warnings.
    const common::Program program {"zenthoria-map", common::StopStyle::kUnixStatus, common::LoadReport::kWarnings};
    return map_app::RunMapProgram(program, argc, argv);
}
