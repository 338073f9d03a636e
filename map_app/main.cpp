// zenthoria-map: the pockets of a Zenthoria map behind their doors, and the
// shortest course between two sectors.
#include "common/program.h"
#include "map_app/command_line.h"

int main(int argc, char** argv) {
    // A Unix tool: trouble ends it with status 2 after one explanation line,
    // and its load tells nothing on standard output, only warnings. A
    // sector's last line alone gives its record, for every command.
    const common::Program program {"zenthoria-map", common::StopStyle::kUnixStatus, common::LoadReport::kWarnings,
                                   common::SectorRecords::kLastLineAlone};
    return map_app::RunMapProgram(program, argc, argv);
}
