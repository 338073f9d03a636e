// The marks the Graphviz pictures share, each written once: a door, and a
// sector with no exits recorded.
#pragma once

namespace graph {

constexpr const char* kDoorStyle = "shape=doubleoctagon, style=filled, fillcolor=\"#f3d98b\"";
constexpr const char* kUnexploredStyle = "style=dashed";

}  // namespace graph
