// The Graphviz picture of the listed pockets: one cluster per pocket, nested
// as the pockets are, the doors apart from their pockets, the ways in and out
// in colours of their own, and a legend.
#include "graph/graph.h"

#include "common/console_out.h"
#include "graph/dot_style.h"

namespace graph {

namespace {

using universe::kMaxSector;

// Each mark is written once here or in dot_style.h and used for the sectors
// and in the legend.
constexpr const char* kUnreachableStyle = "color=\"#b03a2e\", fontcolor=\"#b03a2e\"";
constexpr const char* kOutsideStyle = "color=\"#2e6db0\", fontcolor=\"#2e6db0\"";
constexpr const char* kWayInColour = "color=\"#b03a2e\"";
constexpr const char* kWayOutColour = "color=\"#2e6db0\"";

// What an exit is in the picture.
enum ExitKind : std::uint8_t { kNotDrawn, kInside, kWayIn, kWayOut };

// In a nested picture one exit can be of two kinds: inside an outer pocket
// and a way out of an inner one (a way in comes from an unreachable sector,
// so it is never inside). The rule: a way in or out is drawn over an inside
// exit, and any kind over none, whichever pocket marks it first.
int Precedence(ExitKind kind) {
    switch (kind) {
        case kNotDrawn: return 0;
        case kInside: return 1;
        case kWayIn:
        case kWayOut: return 2;
    }
    return 0;
}

ExitKind exitKind[kMaxEdges];
std::int16_t exitSource[kMaxEdges];
bool listed[kMaxSector + 1];
bool drawn[kMaxSector + 1];
std::int16_t owner[kMaxSector + 1];          // the innermost listed pocket holding the sector; 0 for none
std::int16_t depthOf[kMaxSector + 1];        // the depth of each listed door's pocket
std::int16_t memberStart[kMaxSector + 2];    // the sectors of each owner, ascending, in members
std::int16_t members[kMaxSector + 1];
std::int16_t memberFill[kMaxSector + 1];
Pocket pocket;

// The clusters still to open or close, the next on top.
struct ClusterStep {
    std::int16_t door;
    std::int16_t level;   // nesting depth, 1 for an outermost cluster
    bool         close;
};
ClusterStep clusterStack[2 * kMaxSector];

void Mark(const ExitGraph& graph, std::int16_t from, std::int16_t to, ExitKind kind) {
    for (int e = graph.exitStart[from]; e < graph.exitStart[from + 1]; ++e) {
        if (graph.exitTo[e] == to && Precedence(kind) > Precedence(exitKind[e])) exitKind[e] = kind;
    }
}

void WriteIndent(const common::Program& program, int level) {
    for (int i = 0; i < level; ++i) common::WriteText(program, "  ");
}

// `  41 [style];` on its own line; no attribute list when `style` is empty.
void WriteNode(const common::Program& program, int level, std::int16_t sector, const char* style) {
    WriteIndent(program, level);
    common::WriteNumber(program, sector);
    if (style[0] != '\0') {
        common::WriteText(program, " [");
        common::WriteText(program, style);
        common::WriteText(program, "]");
    }
    common::WriteText(program, ";\n");
}

void WriteClusterOpening(const common::Program& program, const Dominators& dominators, std::int16_t door, int level) {
    WriteIndent(program, level);
    common::WriteText(program, "subgraph cluster_");
    common::WriteNumber(program, door);
    common::WriteText(program, " {\n");
    WriteIndent(program, level + 1);
    common::WriteText(program, "label=\"door ");
    common::WriteNumber(program, door);
    common::WriteText(program, ": ");
    common::WriteNumber(program, dominators.pocketSize[door]);
    common::WriteText(program, dominators.pocketSize[door] == 1 ? " sector, depth " : " sectors, depth ");
    common::WriteNumber(program, depthOf[door]);
    common::WriteText(program, "\";\n");
}

void WriteEdge(const common::Program& program, std::int16_t from, std::int16_t to, ExitKind kind, bool bothWays) {
    common::WriteText(program, "  ");
    common::WriteNumber(program, from);
    common::WriteText(program, " -> ");
    common::WriteNumber(program, to);
    const char* colour = kind == kWayIn ? kWayInColour : kind == kWayOut ? kWayOutColour : "";
    if (bothWays || colour[0] != '\0') {
        common::WriteText(program, " [");
        if (bothWays) common::WriteText(program, colour[0] != '\0' ? "dir=both, " : "dir=both");
        common::WriteText(program, colour);
        common::WriteText(program, "]");
    }
    common::WriteText(program, ";\n");
}

// Fills the tables above: which exits and sectors are drawn, and where each
// sector's node is declared.
void CollectPicture(const SectorTable& sectors, const ExitGraph& graph, const Dominators& dominators,
                    const DoorList& doors) {
    for (int s = 0; s <= kMaxSector; ++s) {
        listed[s] = false;
        drawn[s] = false;
        owner[s] = 0;
    }
    for (int e = 0; e < graph.exitStart[kMaxSector + 1]; ++e) exitKind[e] = kNotDrawn;
    for (int s = 1; s <= kMaxSector; ++s) {
        for (int e = graph.exitStart[s]; e < graph.exitStart[s + 1]; ++e) exitSource[e] = static_cast<std::int16_t>(s);
    }
    for (int i = 0; i < doors.count; ++i) listed[doors.doors[i]] = true;
    // In preorder a sector's dominator comes first.
    for (int i = 1; i < dominators.reachableCount; ++i) {
        std::int16_t s = dominators.treeOrder[i];
        std::int16_t parent = dominators.idom[s];
        owner[s] = listed[parent] ? parent : owner[parent];
    }

    for (int i = 0; i < doors.count; ++i) {
        std::int16_t door = doors.doors[i];
        DescribePocket(sectors, graph, dominators, door, pocket);
        depthOf[door] = pocket.depth;
        drawn[door] = true;
        for (int e = graph.exitStart[door]; e < graph.exitStart[door + 1]; ++e) {
            if (InPocket(dominators, door, graph.exitTo[e])) Mark(graph, door, graph.exitTo[e], kInside);
        }
        for (int k = 0; k < pocket.size; ++k) {
            std::int16_t x = pocket.sectors[k];
            drawn[x] = true;
            for (int e = graph.exitStart[x]; e < graph.exitStart[x + 1]; ++e) {
                std::int16_t to = graph.exitTo[e];
                if (to == door || InPocket(dominators, door, to)) Mark(graph, x, to, kInside);
            }
        }
        for (int k = 0; k < pocket.wayInCount; ++k) {
            drawn[pocket.waysIn[k].from] = true;
            Mark(graph, pocket.waysIn[k].from, pocket.waysIn[k].to, kWayIn);
        }
        for (int k = 0; k < pocket.wayOutCount; ++k) {
            drawn[pocket.waysOut[k].to] = true;
            Mark(graph, pocket.waysOut[k].from, pocket.waysOut[k].to, kWayOut);
        }
    }

    // The sectors of each owner, ascending (a counting sort by owner).
    for (auto& count : memberFill) count = 0;
    for (int s = 1; s <= kMaxSector; ++s) {
        if (drawn[s]) ++memberFill[owner[s]];
    }
    std::int16_t total = 0;
    for (int o = 0; o <= kMaxSector; ++o) {
        memberStart[o] = total;
        total = static_cast<std::int16_t>(total + memberFill[o]);
        memberFill[o] = memberStart[o];
    }
    memberStart[kMaxSector + 1] = total;
    for (int s = 1; s <= kMaxSector; ++s) {
        if (drawn[s]) members[memberFill[owner[s]]++] = static_cast<std::int16_t>(s);
    }
}

void WriteLegend(const common::Program& program) {
    common::WriteText(program, "  subgraph cluster_legend {\n");
    common::WriteText(program, "    label=\"legend\";\n");
    common::WriteText(program, "    legend_door [label=\"door\", ");
    common::WriteText(program, kDoorStyle);
    common::WriteText(program, "];\n");
    common::WriteText(program, "    legend_sector [label=\"sector\"];\n");
    common::WriteText(program, "    legend_unexplored [label=\"no exits\\nrecorded\", ");
    common::WriteText(program, kUnexploredStyle);
    common::WriteText(program, "];\n");
    common::WriteText(program, "    legend_unreachable [label=\"unreachable\", ");
    common::WriteText(program, kUnreachableStyle);
    common::WriteText(program, "];\n");
    common::WriteText(program, "    legend_outside [label=\"outside\", ");
    common::WriteText(program, kOutsideStyle);
    common::WriteText(program, "];\n");
    common::WriteText(program, "  }\n");
}

void WriteLegendEdges(const common::Program& program) {
    common::WriteText(program, "  legend_door -> legend_sector [dir=both, label=\"exits both ways\"];\n");
    common::WriteText(program, "  legend_sector -> legend_unexplored [label=\"one-way exit\"];\n");
    common::WriteText(program, "  legend_unreachable -> legend_sector [label=\"way in\", ");
    common::WriteText(program, kWayInColour);
    common::WriteText(program, "];\n");
    common::WriteText(program, "  legend_sector -> legend_outside [label=\"way out past the door\", ");
    common::WriteText(program, kWayOutColour);
    common::WriteText(program, "];\n");
}

}  // namespace

void WritePocketsDot(const common::Program& program, const SectorTable& sectors, const ExitGraph& graph, const Dominators& dominators,
                     const DoorList& doors) {
    CollectPicture(sectors, graph, dominators, doors);

    common::WriteText(program, "digraph pockets {\n");
    common::WriteText(program, "  node [shape=circle, fontsize=10];\n");
    common::WriteText(program, "  edge [arrowsize=0.7, fontsize=10];\n");

    // Outside every cluster: the outermost doors and the sectors that ways in
    // come from and ways out lead to.
    for (int i = memberStart[0]; i < memberStart[1]; ++i) {
        std::int16_t s = members[i];
        WriteNode(program, 1, s, listed[s] ? kDoorStyle : dominators.reachable[s] ? kOutsideStyle : kUnreachableStyle);
    }

    // The clusters, each with its own sectors, then the doors of the pockets
    // inside it and their clusters.
    int depth = 0;
    for (int i = memberStart[1] - 1; i >= memberStart[0]; --i) {
        if (listed[members[i]]) clusterStack[depth++] = ClusterStep {members[i], 1, false};
    }
    while (depth > 0) {
        ClusterStep step = clusterStack[--depth];
        if (step.close) {
            WriteIndent(program, step.level);
            common::WriteText(program, "}\n");
            continue;
        }
        WriteClusterOpening(program, dominators, step.door, step.level);
        clusterStack[depth++] = ClusterStep {step.door, step.level, true};
        std::int16_t inner = static_cast<std::int16_t>(step.level + 1);
        for (int i = memberStart[step.door]; i < memberStart[step.door + 1]; ++i) {
            std::int16_t s = members[i];
            WriteNode(program, inner, s, listed[s] ? kDoorStyle : sectors[s].exitCount == 0 ? kUnexploredStyle : "");
        }
        for (int i = memberStart[step.door + 1] - 1; i >= memberStart[step.door]; --i) {
            if (listed[members[i]]) clusterStack[depth++] = ClusterStep {members[i], inner, false};
        }
    }
    WriteLegend(program);

    // Edges, ascending by sector and exit; a pair of exits both ways is one
    // edge drawn from the smaller sector. The two are always of one kind: only
    // the door and unreachable sectors lead into a pocket, so a way in or out
    // has no exit back, and the reverse of an inside exit is inside too.
    for (int e = 0; e < graph.exitStart[kMaxSector + 1]; ++e) {
        if (exitKind[e] == kNotDrawn) continue;
        std::int16_t from = exitSource[e];
        std::int16_t to = graph.exitTo[e];
        bool bothWays = false;
        if (from != to) {
            for (int r = graph.exitStart[to]; r < graph.exitStart[to + 1]; ++r) {
                if (graph.exitTo[r] == from && exitKind[r] != kNotDrawn) bothWays = true;
            }
        }
        if (bothWays && from > to) continue;
        WriteEdge(program, from, to, exitKind[e], bothWays);
    }
    WriteLegendEdges(program);
    common::WriteText(program, "}\n");
}

}  // namespace graph
