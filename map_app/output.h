// What the commands' lines are made of: line ends, counted nouns, courses.
#pragma once

#include "common/program.h"
#include "graph/graph.h"

namespace map_app {

void WriteLineFeed(const common::Program& program);

// "1 sector", "4 sectors".
void WriteCount(const common::Program& program, long long count, const char* singular, const char* plural);

// The sectors of `course` from its `first` on, each after " > " but the very
// first of a line: "1 > 2 > 4".
void WriteCourseSectors(const common::Program& program, const graph::Course& course, int first);

}  // namespace map_app
