// The command line of zenthoria-map: GNU-style options (before or after the
// operands, "--" ends them), the command table and the one usage function.
#pragma once

#include "common/program.h"

namespace map_app {

// Reads the command line, runs the command it names as `program` and returns
// its exit status. A usage error ends the program with
// status 2 after one explanation line and a pointer to --help on standard
// error; --help and --version write to standard output and end it with 0.
int RunMapProgram(const common::Program& program, int argc, char** argv);

}  // namespace map_app
