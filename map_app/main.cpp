// zenthoria-map: the pockets of a Zenthoria map behind their doors, and the
// shortest course between two sectors.
#include "map_app/command_line.h"

int main(int argc, char** argv) { return map_app::RunMapProgram(argc, argv); }
