// The command line of zenthoria-map: GNU-style options (before or after the
// operands, "--" ends them), the command table and the one usage function.
#pragma once

namespace map_app {

// Sets the program's identity, reads the command line, runs the command it
// names and returns its exit status. A usage error ends the program with
// status 2 after one explanation line and a pointer to --help on standard
// error; --help and --version write to standard output and end it with 0.
int RunMapProgram(int argc, char** argv);

}  // namespace map_app
