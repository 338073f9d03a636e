// The parts of DOT text the Graphviz pictures share.
#include "picture/dot_parts.h"

#include "common/console_out.h"
#include "picture/dot_style.h"

namespace picture {

void BeginTitle(const common::Program& program, const char* graphName, const char* mapName) {
    common::WriteText(program, "digraph ");
    common::WriteText(program, graphName);
    common::WriteText(program, " {\n");
    common::WriteText(program, "  label=\"");
    WriteDotText(program, mapName);
    common::WriteText(program, ": ");
}

void EndTitle(const common::Program& program) { common::WriteText(program, "\";\n  labelloc=t;\n"); }

void WriteDefaults(const common::Program& program, const char* nodeShape) {
    common::WriteText(program, "  node [shape=");
    common::WriteText(program, nodeShape);
    common::WriteText(program, ", fontsize=10];\n");
    common::WriteText(program, "  edge [arrowsize=0.7, fontsize=10];\n");
}

void BeginLegend(const common::Program& program) {
    common::WriteText(program, "  subgraph cluster_legend {\n");
    common::WriteText(program, "    label=\"legend\";\n");
}

void EndLegend(const common::Program& program) { common::WriteText(program, "  }\n"); }

void WriteAttribute(const common::Program& program, const char* attribute, bool& first) {
    if (!first) common::WriteText(program, ", ");
    common::WriteText(program, attribute);
    first = false;
}

void WriteExitEdge(const common::Program& program, const ExitEdge& edge) {
    common::WriteText(program, "  ");
    common::WriteNumber(program, edge.climbs ? edge.to : edge.from);
    common::WriteText(program, " -> ");
    common::WriteNumber(program, edge.climbs ? edge.from : edge.to);
    if (edge.bothWays || !edge.placesRows || edge.climbs) {
        bool first = true;
        common::WriteText(program, " [");
        if (edge.bothWays) WriteAttribute(program, "dir=both", first);
        if (edge.climbs && !edge.bothWays) WriteAttribute(program, "dir=back", first);
        if (!edge.placesRows) WriteAttribute(program, "constraint=false", first);
        common::WriteText(program, "]");
    }
    common::WriteText(program, ";\n");
}

void WriteNameLines(const common::Program& program, const char* lead, const std::int16_t* names, int count, int most,
                    std::int16_t start) {
    common::WriteText(program, lead);
    for (int i = 0; i < count && i < most; ++i) {
        if (i > 0) common::WriteText(program, i % kNamesPerLine == 0 ? ",\\n" : ", ");
        common::WriteNumber(program, names[i]);
        if (names[i] == start) common::WriteText(program, " (start)");
    }
    if (count > most) {
        common::WriteText(program, " +");
        common::WriteNumber(program, count - most);
        common::WriteText(program, " more");
    }
}

}  // namespace picture
