// zenthoria-map: the pockets of a Zenthoria map behind their doors, and the
// shortest course between two sectors.
#include "common/program.h"
#include "map_app/command_line.h"
#include "platform/console.h"

int main(int argc, char** argv) {
    // A Unix tool: trouble ends it with status 2 after one explanation line,
    // and its load tells nothing on standard output, only warnings. File
    // names are shown as the locale shows them.
    const common::Program program {"zenthoria-map", common::StopStyle::kUnixStatus, common::LoadReport::kWarnings,
                                   platform::LocaleIsUtf8() ? common::NameCharset::kUtf8 : common::NameCharset::kBytes};
    return map_app::RunMapProgram(program, argc, argv);
}
