// What zenthoria-map says about its command line: the whole usage (--help),
// a command's own (COMMAND --help) and the version, each from the command
// table's rows.
#pragma once

#include "common/program.h"
#include "map_app/command_table.h"

namespace map_app {

// The usage of every command, the commands, the options and the exit status
// on standard output; ends the program with status 0.
[[noreturn]] void WriteHelp(const common::Program& program);

// The usage of `command`, what it does and the options it takes, on standard
// output; ends the program with status 0.
[[noreturn]] void WriteCommandHelp(const common::Program& program, const Command& command);

// "zenthoria-map VERSION" on standard output; ends the program with status 0.
[[noreturn]] void WriteVersion(const common::Program& program);

}  // namespace map_app
