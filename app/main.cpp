// zenthoria-trails: finds the dead ends of a Zenthoria map and the back doors
// into their trails.
#include "app/program_run.h"

int main(int argc, char** argv) { return app::RunProgram(argc, argv); }
