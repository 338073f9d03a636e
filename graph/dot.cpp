// The Graphviz picture of the listed pockets, of one door or two. Each pocket
// is a box below its doors, labelled at its foot, so that the exits from the
// doors into it never cross the label; boxes nest as the pockets do. Only the
// exits inside a listed pocket are drawn, and the ways in and out are stubs on
// their sectors, so no exit runs between groups of boxes: each group is laid
// out alone and dot packs the groups in rows, in the order of the list.
#include "graph/graph.h"

#include <initializer_list>

#include "common/console_out.h"
#include "graph/dot_style.h"
#include "graph/nearby.h"
#include "universe/sector_walk.h"

namespace graph {

namespace {

using universe::kMaxSector;

// Each mark is written once here or in dot_style.h and used for the sectors
// and in the legend.
constexpr const char* kWayInStub = "shape=plaintext, fontcolor=\"#b03a2e\"";
constexpr const char* kWayInEdge = "dir=back, color=\"#b03a2e\"";
constexpr const char* kWayOutStub = "shape=plaintext, fontcolor=\"#2e6db0\"";
constexpr const char* kWayOutColour = "color=\"#2e6db0\"";
constexpr const char* kAlsoStyle = "shape=plaintext, fontcolor=\"#6b6b6b\"";

// A stub or a door names at most this many sectors, so many to a line, and
// counts the rest.
constexpr int kMostNamed = 6;
constexpr int kNamesPerLine = 3;

// What an exit is in the picture.
enum ExitKind : std::uint8_t { kNotDrawn, kInside, kWayIn, kWayOut };

// One exit can be of two kinds: inside one listed pocket and a way out of
// another (a way in comes from an unreachable sector, so it is never inside).
// The rule: a way in or out is drawn over an inside exit, and any kind over
// none, whichever pocket marks it first.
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
bool inside[kMaxEdges];         // between the doors and sectors of one listed pocket: drawn as an edge
bool hangs[kMaxEdges];          // an exit a box hangs from its doors by: drawn downward, it places the rows
std::int16_t exitSource[kMaxEdges];

// The boxes, one per pocket of the list, by its place in the list. A box is
// drawn inside another only when all of its sectors are the other's.
int boxParent[kMaxPocketEntries];      // the box it is drawn in; -1 for none
int boxLevel[kMaxPocketEntries];       // 0 for a box drawn in none
std::int16_t boxDepth[kMaxPocketEntries];   // the depth of its pocket
int bySize[kMaxPocketEntries];         // the boxes by size, largest first, ties in list order
int childStart[kMaxPocketEntries + 2]; // the boxes drawn in each box, in list order: slot box + 1, slot 0 for none
int children[kMaxPocketEntries];
int childPlace[kMaxPocketEntries];     // where each box stands in `children`

// The box each sector is drawn in (-1 for none), and the sectors of each box,
// ascending, by the same slots as the children.
int owner[kMaxSector + 1];
int memberStart[kMaxPocketEntries + 2];
std::int16_t members[kMaxSector];
bool isDoor[kMaxSector + 1];

// The size of the drawing of each box, in points, as dot is likely to draw
// it, to choose how many boxes a row holds: a row of sectors and the space
// below it, a sector beside another, a stub, a door, a character of a box's
// label and the label's height, the margin packing leaves around each
// drawing, and the legend.
constexpr int kRankHeight = 72;
constexpr int kSectorWidth = 64;
constexpr int kStubWidth = 96;
constexpr int kDoorWidth = 130;
constexpr int kLabelCharWidth = 7;
constexpr int kLabelHeight = 28;
constexpr int kPackMargin = 48;
constexpr int kLegendWidth = 330;
constexpr int kLegendHeight = 680;
constexpr int kMostColumns = 256;
int boxWidth[kMaxPocketEntries];
int boxHeight[kMaxPocketEntries];
int innerLevels[kMaxPocketEntries];    // how deep boxes nest in each
int rowWidth[kMaxSector + 2];          // of each row of the box being measured, by distance from its doors
std::int16_t distance[kMaxSector + 1];

Pocket pocket;
PocketWork pocketWork;
std::int16_t held[kMaxSector];
std::int16_t innerHeld[kMaxSector];
std::int16_t names[kMaxSector];
universe::SectorMarks member;    // the doors and sectors of one pocket
universe::SectorMarks inBox;     // the sectors of one pocket
universe::SectorMarks reached;
universe::SectorQueue queue;

int LevelOf(int box) { return box < 0 ? -1 : boxLevel[box]; }

// The innermost box that holds both boxes (-1 for none).
int CommonBox(int a, int b) {
    while (a != b) {
        if (LevelOf(a) >= LevelOf(b)) {
            a = boxParent[a];
        } else {
            b = boxParent[b];
        }
    }
    return a;
}

// True when `box` is `outer` (0 or more) or drawn inside it.
bool DrawnWithin(int box, int outer) {
    while (LevelOf(box) > LevelOf(outer)) box = boxParent[box];
    return box == outer;
}

int ExitIndex(const ExitGraph& graph, std::int16_t from, std::int16_t to) {
    for (int e = graph.exitStart[from]; e < graph.exitStart[from + 1]; ++e) {
        if (graph.exitTo[e] == to) return e;
    }
    return -1;
}

void Mark(int e, ExitKind kind) {
    if (Precedence(kind) > Precedence(exitKind[e])) exitKind[e] = kind;
}

// Shown on a stub, as an edge or both.
bool Shown(int e) { return inside[e] || exitKind[e] == kWayIn || exitKind[e] == kWayOut; }

// Places the boxes, largest first. A box goes inside the innermost box that
// holds every sector of its pocket drawn so far, and takes those of its
// sectors drawn in that box; a sector that lies in a box beside it, where two
// pockets overlap, stays there. A box is then drawn inside another only when
// the other's pocket holds all of its sectors, and a sector lies in a box
// drawn inside every box that holds it.
void NestBoxes(const ExitGraph& graph, const Dominators& dominators, const PocketList& list) {
    for (int& box : owner) box = -1;
    OrderBySize(list.pockets, list.count, bySize);
    for (int k = 0; k < list.count; ++k) {
        int i = bySize[k];
        int size = PocketSectors(graph, dominators, list.pockets[i].first, list.pockets[i].second, pocketWork, held);
        int parent = size > 0 ? owner[held[0]] : -1;
        for (int j = 1; j < size; ++j) parent = CommonBox(parent, owner[held[j]]);
        boxParent[i] = parent;
        boxLevel[i] = LevelOf(parent) + 1;
        for (int j = 0; j < size; ++j) {
            if (owner[held[j]] == parent) owner[held[j]] = i;
        }
    }
    // The boxes inside each box, and the sectors of each, by counting.
    for (int slot = 0; slot <= list.count + 1; ++slot) childStart[slot] = memberStart[slot] = 0;
    for (int i = 0; i < list.count; ++i) ++childStart[boxParent[i] + 2];
    for (int s = 1; s <= kMaxSector; ++s) {
        if (owner[s] >= 0) ++memberStart[owner[s] + 2];
    }
    for (int slot = 1; slot <= list.count + 1; ++slot) {
        childStart[slot] += childStart[slot - 1];
        memberStart[slot] += memberStart[slot - 1];
    }
    for (int i = 0; i < list.count; ++i) {
        childPlace[i] = childStart[boxParent[i] + 1]++;
        children[childPlace[i]] = i;
    }
    for (int s = 1; s <= kMaxSector; ++s) {
        if (owner[s] >= 0) members[memberStart[owner[s] + 1]++] = static_cast<std::int16_t>(s);
    }
    // Each fill moved its slot's start to the next slot's; move them back.
    for (int slot = list.count + 1; slot >= 1; --slot) {
        childStart[slot] = childStart[slot - 1];
        memberStart[slot] = memberStart[slot - 1];
    }
    childStart[0] = memberStart[0] = 0;
}

// Marks in `member` the doors and sectors of the pocket `first`, `second`
// whose sectors are in `held`, and its sectors in `inBox`.
void MarkPocket(std::int16_t first, std::int16_t second, int size) {
    universe::BeginVisits(member);
    universe::BeginVisits(inBox);
    for (int j = 0; j < size; ++j) {
        universe::MarkVisited(member, held[j]);
        universe::MarkVisited(inBox, held[j]);
    }
    universe::MarkVisited(member, first);
    if (second != 0) universe::MarkVisited(member, second);
}

void WriteIndent(const common::Program& program, int level) {
    for (int i = 0; i < level; ++i) common::WriteText(program, "  ");
}

// Appends ", " before every attribute but the first.
void WriteAttribute(const common::Program& program, const char* attribute, bool& first) {
    if (!first) common::WriteText(program, ", ");
    common::WriteText(program, attribute);
    first = false;
}

// "  2 -> 5 [style=invis];": an exit that is not drawn, to place a box below
// a door.
void WriteAnchor(const common::Program& program, std::int16_t door, std::int16_t s) {
    common::WriteText(program, "  ");
    common::WriteNumber(program, door);
    common::WriteText(program, " -> ");
    common::WriteNumber(program, s);
    common::WriteText(program, " [style=invis];\n");
}

// The exits a box hangs from its doors by: those of the shortest chains from
// its doors along exits into the pocket's sectors (marked by MarkPocket),
// found by a breadth-first search from the doors. A pocket of two doors may
// hold sectors entered only from the pocket of one of its doors alone, which
// its box does not hold; each such sector hangs from the first door, and a
// door that no sector hangs from hangs the first sector reached, by an edge
// not drawn, so that every door stands above its box. With `program` null
// only `hangs` and the distances from the doors of the sectors reached are
// filled; else the edges not drawn are written.
void HangBox(const common::Program* program, const ExitGraph& graph, std::int16_t first, std::int16_t second,
             int size) {
    universe::BeginVisits(reached);
    universe::ClearQueue(queue);
    const std::int16_t doors[2] = {first, second};
    int doorCount = second != 0 ? 2 : 1;
    bool hangsOne[2] = {false, false};
    std::int16_t firstReached = 0;
    for (int d = 0; d < doorCount; ++d) {
        universe::MarkVisited(reached, doors[d]);
        universe::Enqueue(queue, doors[d]);
        distance[doors[d]] = 0;
    }
    while (!universe::QueueEmpty(queue)) {
        std::int16_t s = universe::Dequeue(queue);
        for (int e = graph.exitStart[s]; e < graph.exitStart[s + 1]; ++e) {
            std::int16_t to = graph.exitTo[e];
            if (!universe::Visited(inBox, to)) continue;
            if (universe::Visited(reached, to)) {
                // Every exit of a shortest chain from the doors hangs.
                if (distance[to] != distance[s] + 1) continue;
                hangs[e] = true;
                for (int d = 0; d < doorCount; ++d) hangsOne[d] = hangsOne[d] || s == doors[d];
                continue;
            }
            universe::MarkVisited(reached, to);
            universe::Enqueue(queue, to);
            distance[to] = static_cast<std::int16_t>(distance[s] + 1);
            hangs[e] = true;
            if (firstReached == 0) firstReached = to;
            for (int d = 0; d < doorCount; ++d) hangsOne[d] = hangsOne[d] || s == doors[d];
        }
    }
    if (program == nullptr) return;
    if (firstReached == 0) firstReached = held[0];
    for (int d = 0; d < doorCount; ++d) {
        if (!hangsOne[d]) WriteAnchor(*program, doors[d], firstReached);
    }
    for (int j = 0; j < size; ++j) {
        if (!universe::Visited(reached, held[j])) WriteAnchor(*program, first, held[j]);
    }
}

// Fills the tables above: which exits are drawn, and how, and which stubs
// each sector has.
void MarkExits(const SectorTable& sectors, const ExitGraph& graph, const Dominators& dominators, const PocketList& list) {
    for (int e = 0; e < graph.exitStart[kMaxSector + 1]; ++e) {
        exitKind[e] = kNotDrawn;
        inside[e] = false;
        hangs[e] = false;
    }
    for (int s = 1; s <= kMaxSector; ++s) {
        isDoor[s] = false;
        for (int e = graph.exitStart[s]; e < graph.exitStart[s + 1]; ++e) exitSource[e] = static_cast<std::int16_t>(s);
    }
    for (int i = 0; i < list.count; ++i) {
        const PocketEntry& entry = list.pockets[i];
        DescribeListedPocket(sectors, graph, dominators, entry.first, entry.second, pocketWork, pocket);
        boxDepth[i] = pocket.depth;
        isDoor[entry.first] = true;
        if (entry.second != 0) isDoor[entry.second] = true;
        for (int j = 0; j < pocket.size; ++j) held[j] = pocket.sectors[j];
        MarkPocket(entry.first, entry.second, pocket.size);
        for (int j = 0; j < pocket.size; ++j) {
            std::int16_t x = pocket.sectors[j];
            for (int e = graph.exitStart[x]; e < graph.exitStart[x + 1]; ++e) {
                if (!universe::Visited(member, graph.exitTo[e])) continue;
                inside[e] = true;
                Mark(e, kInside);
            }
        }
        for (std::int16_t door : {entry.first, entry.second}) {
            if (door == 0) continue;
            for (int e = graph.exitStart[door]; e < graph.exitStart[door + 1]; ++e) {
                if (!universe::Visited(inBox, graph.exitTo[e])) continue;
                inside[e] = true;
                Mark(e, kInside);
            }
        }
        for (int k = 0; k < pocket.wayInCount; ++k) Mark(ExitIndex(graph, pocket.waysIn[k].from, pocket.waysIn[k].to), kWayIn);
        for (int k = 0; k < pocket.wayOutCount; ++k) {
            Mark(ExitIndex(graph, pocket.waysOut[k].from, pocket.waysOut[k].to), kWayOut);
        }
        HangBox(nullptr, graph, entry.first, entry.second, pocket.size);
    }
}

// "from 1 (start), 5, 9,\n12 +3 more" inside a label string: the first
// kMostNamed of `count` sectors in `names`, then how many more.
void WriteNames(const common::Program& program, const char* lead, int count, std::int16_t start) {
    common::WriteText(program, lead);
    for (int i = 0; i < count && i < kMostNamed; ++i) {
        if (i > 0) common::WriteText(program, i % kNamesPerLine == 0 ? ",\\n" : ", ");
        common::WriteNumber(program, names[i]);
        if (names[i] == start) common::WriteText(program, " (start)");
    }
    if (count > kMostNamed) {
        common::WriteText(program, " +");
        common::WriteNumber(program, count - kMostNamed);
        common::WriteText(program, " more");
    }
}

// Fills `names` with the entries of `s` whose exit the picture does not show;
// returns how many.
int EntriesNotShown(const ExitGraph& graph, std::int16_t s) {
    int count = 0;
    for (int k = graph.entryStart[s]; k < graph.entryStart[s + 1]; ++k) {
        std::int16_t from = graph.entryFrom[k];
        if (!Shown(ExitIndex(graph, from, s))) names[count++] = from;
    }
    return count;
}

// `  23 [label="23\nport 6", shape=box];`: the port on every sector, and on a
// door the sectors that lead into it that the picture does not show.
void WriteSector(const common::Program& program, const SectorTable& sectors, const ExitGraph& graph,
                 std::int16_t start, int level, std::int16_t s) {
    int entries = isDoor[s] ? EntriesNotShown(graph, s) : 0;
    WriteIndent(program, level);
    common::WriteNumber(program, s);
    bool first = true;
    const char* style = isDoor[s] ? kDoorStyle : IsDeadEnd(graph, s) ? kDeadEndStyle : "";
    bool unexplored = HasNoExitsRecorded(sectors[s]);
    if (HasPort(sectors[s]) || entries > 0 || style[0] != '\0' || unexplored) common::WriteText(program, " [");
    if (HasPort(sectors[s]) || entries > 0) {
        common::WriteText(program, "label=\"");
        common::WriteNumber(program, s);
        WritePortLine(program, sectors[s]);
        if (entries > 0) WriteNames(program, "\\nfrom ", entries, start);
        common::WriteText(program, "\"");
        first = false;
    }
    if (style[0] != '\0') WriteAttribute(program, style, first);
    if (unexplored) WriteAttribute(program, kUnexploredStyle, first);
    if (!first) common::WriteText(program, "]");
    common::WriteText(program, ";\n");
}

// `    to_14 [label="to 1 (start)", ...];`: the stub named `prefix` s, listing
// the `count` sectors in `names` after `lead`.
void WriteStubNode(const common::Program& program, int level, const char* prefix, std::int16_t s, const char* lead,
                   int count, std::int16_t start, const char* style) {
    WriteIndent(program, level);
    common::WriteText(program, prefix);
    common::WriteNumber(program, s);
    common::WriteText(program, " [label=\"");
    WriteNames(program, lead, count, start);
    common::WriteText(program, "\", ");
    common::WriteText(program, style);
    common::WriteText(program, "];\n");
}

// The stub `to_` s for the ways out of `s` not drawn as edges, and `from_` s
// for its ways in, when `program` is not null. Returns which stubs `s` has:
// bit 0 the ways out, bit 1 the ways in.
int WriteStubs(const common::Program* program, const ExitGraph& graph, std::int16_t start, int level, std::int16_t s) {
    int count = 0;
    for (int e = graph.exitStart[s]; e < graph.exitStart[s + 1]; ++e) {
        if (exitKind[e] == kWayOut && !inside[e]) names[count++] = graph.exitTo[e];
    }
    int stubs = count > 0 ? 1 : 0;
    if (count > 0 && program != nullptr) WriteStubNode(*program, level, "to_", s, "to ", count, start, kWayOutStub);
    count = 0;
    for (int k = graph.entryStart[s]; k < graph.entryStart[s + 1]; ++k) {
        std::int16_t from = graph.entryFrom[k];
        if (exitKind[ExitIndex(graph, from, s)] == kWayIn) names[count++] = from;
    }
    if (count > 0) stubs |= 2;
    if (count > 0 && program != nullptr) WriteStubNode(*program, level, "from_", s, "from ", count, start, kWayInStub);
    return stubs;
}

// Fills boxWidth and boxHeight, smallest box first, so that the boxes drawn
// in a box are measured before it. A box's rows are those below its doors;
// each row is as wide as its own sectors, their stubs in the row below, and
// the boxes drawn in it that reach into the row, side by side. A box is as
// wide as its widest row, its label and its doors, and as high as its rows,
// with a label for each box nested in it.
void MeasureBoxes(const ExitGraph& graph, const Dominators& dominators, const PocketList& list) {
    for (int i = 0; i < list.count; ++i) innerLevels[i] = 0;
    for (int k = list.count - 1; k >= 0; --k) {
        int i = bySize[k];
        const PocketEntry& entry = list.pockets[i];
        int size = PocketSectors(graph, dominators, entry.first, entry.second, pocketWork, held);
        MarkPocket(entry.first, entry.second, size);
        HangBox(nullptr, graph, entry.first, entry.second, size);
        for (int j = 0; j < size; ++j) {
            if (!universe::Visited(reached, held[j])) distance[held[j]] = 1;
        }
        for (int r = 0; r <= size + 1; ++r) rowWidth[r] = 0;
        int rows = 1;
        for (int j = 0; j < size; ++j) {
            std::int16_t x = held[j];
            int stubs = WriteStubs(nullptr, graph, 0, 0, x);
            int below = distance[x] + (stubs != 0 ? 1 : 0);
            rows = below > rows ? below : rows;
            if (owner[x] != i) continue;
            rowWidth[distance[x]] += kSectorWidth;
            rowWidth[distance[x] + 1] += ((stubs & 1) + (stubs >> 1)) * kStubWidth;
        }
        // The sectors of a box drawn in this one are among its sectors.
        for (int c = childStart[i + 1]; c < childStart[i + 2]; ++c) {
            const PocketEntry& inner = list.pockets[children[c]];
            int innerSize = PocketSectors(graph, dominators, inner.first, inner.second, pocketWork, innerHeld);
            int top = size + 1;
            int bottom = 0;
            for (int j = 0; j < innerSize; ++j) {
                int row = distance[innerHeld[j]];
                top = row < top ? row : top;
                bottom = row > bottom ? row : bottom;
            }
            for (int r = top; r <= bottom; ++r) rowWidth[r] += boxWidth[children[c]];
        }
        int widest = 0;
        for (int r = 0; r <= size + 1; ++r) widest = rowWidth[r] > widest ? rowWidth[r] : widest;
        int digits = 0;
        for (int n : {static_cast<int>(entry.first), static_cast<int>(entry.second), static_cast<int>(entry.size)}) {
            for (; n > 0; n /= 10) ++digits;
        }
        constexpr int kLabelWords = 24;   // "doors : sectors, depth " and the depth
        constexpr int kBoxPadding = 16;
        int width = widest + kBoxPadding;
        width = (kLabelWords + digits) * kLabelCharWidth > width ? (kLabelWords + digits) * kLabelCharWidth : width;
        int doorsWidth = (entry.second != 0 ? 2 : 1) * kDoorWidth;
        boxWidth[i] = doorsWidth > width ? doorsWidth : width;
        boxHeight[i] = (rows + 1) * kRankHeight + (innerLevels[i] + 1) * kLabelHeight;
        int parent = boxParent[i];
        if (parent >= 0 && innerLevels[i] + 1 > innerLevels[parent]) innerLevels[parent] = innerLevels[i] + 1;
    }
}

// The drawing of cell `k` of the packing: the outermost boxes in list order
// (the first children), then the legend.
int CellWidth(int k, int boxes) { return k < boxes ? boxWidth[children[k]] + kPackMargin : kLegendWidth + kPackMargin; }
int CellHeight(int k, int boxes) { return k < boxes ? boxHeight[children[k]] + kPackMargin : kLegendHeight + kPackMargin; }

// The number of drawings a row holds, so that the picture comes out about as
// wide as it is high: the packing dot does is simulated over the `boxes`
// outermost boxes and the legend, each column as wide as its widest drawing
// and each row as high as its highest.
int ChooseColumns(int boxes) {
    int cells = boxes + 1;
    int best = 1;
    long long bestRatio = -1;   // the larger side over the smaller, in thousandths
    for (int columns = 1; columns <= cells && columns <= kMostColumns; ++columns) {
        long long width = 0;
        for (int c = 0; c < columns; ++c) {
            int widest = 0;
            for (int k = c; k < cells; k += columns) widest = CellWidth(k, boxes) > widest ? CellWidth(k, boxes) : widest;
            width += widest;
        }
        long long height = 0;
        for (int r = 0; r < cells; r += columns) {
            int highest = 0;
            for (int k = r; k < cells && k < r + columns; ++k) {
                highest = CellHeight(k, boxes) > highest ? CellHeight(k, boxes) : highest;
            }
            height += highest;
        }
        long long ratio = width > height ? width * 1000 / height : height * 1000 / width;
        if (bestRatio < 0 || ratio < bestRatio) {
            bestRatio = ratio;
            best = columns;
        }
    }
    return best;
}

// Fills `names` with the sectors in `held`, `size` of them, that are drawn
// outside box `i`; returns how many.
int DrawnElsewhere(int i, int size) {
    int count = 0;
    for (int j = 0; j < size; ++j) {
        if (!DrawnWithin(owner[held[j]], i)) names[count++] = held[j];
    }
    return count;
}

// "8" or "2_5", the doors of the pocket of box `i`.
void WriteBoxName(const common::Program& program, const PocketEntry& entry) {
    common::WriteNumber(program, entry.first);
    if (entry.second != 0) {
        common::WriteText(program, "_");
        common::WriteNumber(program, entry.second);
    }
}

// Opens the box of pocket `i`: its label, as its line of the listing begins,
// at its foot; its own sectors, their stubs, and the sectors of its pocket
// drawn in other boxes.
void OpenBox(const common::Program& program, const SectorTable& sectors, const ExitGraph& graph,
             const Dominators& dominators, const PocketList& list, int i, int level) {
    const PocketEntry& entry = list.pockets[i];
    WriteIndent(program, level);
    common::WriteText(program, "subgraph cluster_");
    WriteBoxName(program, entry);
    common::WriteText(program, " {\n");
    WriteIndent(program, level + 1);
    common::WriteText(program, entry.second != 0 ? "label=\"doors " : "label=\"door ");
    common::WriteNumber(program, entry.first);
    if (entry.second != 0) {
        common::WriteText(program, " ");
        common::WriteNumber(program, entry.second);
    }
    common::WriteText(program, ": ");
    common::WriteNumber(program, entry.size);
    common::WriteText(program, entry.size == 1 ? " sector, depth " : " sectors, depth ");
    common::WriteNumber(program, boxDepth[i]);
    common::WriteText(program, "\";\n");
    WriteIndent(program, level + 1);
    common::WriteText(program, "labelloc=b;\n");
    for (int k = memberStart[i + 1]; k < memberStart[i + 2]; ++k) {
        WriteSector(program, sectors, graph, dominators.start, level + 1, members[k]);
    }
    for (int k = memberStart[i + 1]; k < memberStart[i + 2]; ++k) {
        WriteStubs(&program, graph, dominators.start, level + 1, members[k]);
    }
    int elsewhere = DrawnElsewhere(i, PocketSectors(graph, dominators, entry.first, entry.second, pocketWork, held));
    if (elsewhere > 0) {
        WriteIndent(program, level + 1);
        common::WriteText(program, "also_");
        WriteBoxName(program, entry);
        common::WriteText(program, " [label=\"also ");
        // Every sector of the pocket is named, in the box or here.
        for (int j = 0; j < elsewhere; ++j) {
            if (j > 0) common::WriteText(program, j % kNamesPerLine == 0 ? ",\\n" : ", ");
            common::WriteNumber(program, names[j]);
        }
        common::WriteText(program, "\", ");
        common::WriteText(program, kAlsoStyle);
        common::WriteText(program, "];\n");
    }
}

// The box after `box` in a preorder walk of `root` and the boxes inside it;
// -2 after the last. `closed` is the number of boxes the step leaves.
int NextBox(int box, int root, int& closed) {
    closed = 0;
    if (childStart[box + 1] < childStart[box + 2]) return children[childStart[box + 1]];
    for (;;) {
        ++closed;
        if (box == root) return -2;
        int place = childPlace[box] + 1;
        if (place < childStart[boxParent[box] + 2]) return children[place];
        box = boxParent[box];
    }
}

// The doors of `root` and of the boxes inside it that are drawn in no box,
// each once.
void WriteFreeDoors(const common::Program& program, const SectorTable& sectors, const ExitGraph& graph,
                    std::int16_t start, const PocketList& list, int root, bool (&declared)[kMaxSector + 1]) {
    int closed = 0;
    for (int box = root; box != -2; box = NextBox(box, root, closed)) {
        for (std::int16_t door : {list.pockets[box].first, list.pockets[box].second}) {
            if (door == 0 || owner[door] >= 0 || declared[door]) continue;
            declared[door] = true;
            WriteSector(program, sectors, graph, start, 1, door);
        }
    }
}

void WriteBoxes(const common::Program& program, const SectorTable& sectors, const ExitGraph& graph,
                const Dominators& dominators, const PocketList& list, int root) {
    int closed = 0;
    int box = root;
    while (box != -2) {
        int level = boxLevel[box] - boxLevel[root] + 1;
        OpenBox(program, sectors, graph, dominators, list, box, level);
        box = NextBox(box, root, closed);
        for (int k = 0; k < closed; ++k) {
            WriteIndent(program, level - k);
            common::WriteText(program, "}\n");
        }
    }
}

// Every exit inside a listed pocket, ascending by sector and exit, written
// from the sector it hangs from, so that the edges that place the rows point
// down; the others do not place them. A pair of exits both ways of one
// colour is one edge with two heads.
void WriteExits(const common::Program& program, const ExitGraph& graph) {
    for (int e = 0; e < graph.exitStart[kMaxSector + 1]; ++e) {
        if (!inside[e]) continue;
        std::int16_t from = exitSource[e];
        std::int16_t to = graph.exitTo[e];
        int back = from != to ? ExitIndex(graph, to, from) : -1;
        bool bothWays = back >= 0 && inside[back] && (exitKind[back] == kWayOut) == (exitKind[e] == kWayOut);
        if (bothWays && (hangs[e] != hangs[back] ? !hangs[e] : from > to)) continue;
        common::WriteText(program, "  ");
        common::WriteNumber(program, from);
        common::WriteText(program, " -> ");
        common::WriteNumber(program, to);
        if (bothWays || !hangs[e] || exitKind[e] == kWayOut) {
            bool first = true;
            common::WriteText(program, " [");
            if (bothWays) WriteAttribute(program, "dir=both", first);
            if (exitKind[e] == kWayOut) WriteAttribute(program, kWayOutColour, first);
            if (!hangs[e]) WriteAttribute(program, "constraint=false", first);
            common::WriteText(program, "]");
        }
        common::WriteText(program, ";\n");
    }
}

// One edge from sector s to its stub named `prefix` s.
void WriteStubEdge(const common::Program& program, std::int16_t s, const char* prefix, const char* style) {
    common::WriteText(program, "  ");
    common::WriteNumber(program, s);
    common::WriteText(program, " -> ");
    common::WriteText(program, prefix);
    common::WriteNumber(program, s);
    common::WriteText(program, " [");
    common::WriteText(program, style);
    common::WriteText(program, "];\n");
}

void WriteStubEdges(const common::Program& program, const ExitGraph& graph, std::int16_t start) {
    for (std::int16_t s = 1; s <= kMaxSector; ++s) {
        if (owner[s] < 0) continue;
        int stubs = WriteStubs(nullptr, graph, start, 0, s);
        if ((stubs & 1) != 0) WriteStubEdge(program, s, "to_", kWayOutColour);
        if ((stubs & 2) != 0) WriteStubEdge(program, s, "from_", kWayInEdge);
    }
}

// dot drops the labels of edges when it packs, so the legend labels its
// exits by plain text on their way: a door, "exits both ways", a sector.
void WriteLegend(const common::Program& program) {
    common::WriteText(program, "  subgraph cluster_legend {\n");
    common::WriteText(program, "    label=\"legend\";\n");
    WriteLegendNode(program, "legend_door", "door\\nfrom 6, 7", kDoorStyle);
    common::WriteText(program, "    legend_both [label=\"exits both ways\", shape=plaintext];\n");
    common::WriteText(program, "    legend_sector [label=\"sector\\nport 3\"];\n");
    common::WriteText(program, "    legend_one_way [label=\"one-way exit\", shape=plaintext];\n");
    WriteLegendNode(program, "legend_dead_end", "dead end", kDeadEndStyle);
    WriteLegendNode(program, "legend_to", "to 1 (start)", kWayOutStub);
    WriteLegendNode(program, "legend_from", "from 9", kWayInStub);
    WriteLegendNode(program, "legend_unexplored", "no exits\\nrecorded", kUnexploredStyle);
    WriteLegendNode(program, "legend_also", "also 4", kAlsoStyle);
    common::WriteText(program, "    legend_notes [shape=plaintext, label=\""
                               "a box: a pocket, its label at its foot, its doors above it\\l"
                               "from 6, 7 on a door: sectors that lead into it, not drawn\\l"
                               "port 3: a port of class 3\\l"
                               "to 1: a way out past the doors, to sector 1\\l"
                               "from 9: a way in from sector 9, which is unreachable\\l"
                               "also 4: sector 4 of the pocket, drawn in another box\\l"
                               "1 (start): sector 1, the start\\l\"];\n");
    common::WriteText(program, "    { rank=same; legend_dead_end; legend_unexplored; legend_also; }\n");
    common::WriteText(program, "  }\n");
}

void WriteLegendEdges(const common::Program& program) {
    common::WriteText(program, "  legend_door -> legend_both [dir=back];\n");
    common::WriteText(program, "  legend_both -> legend_sector;\n");
    common::WriteText(program, "  legend_sector -> legend_one_way [arrowhead=none];\n");
    common::WriteText(program, "  legend_one_way -> legend_dead_end;\n");
    common::WriteText(program, "  legend_sector -> legend_to [");
    common::WriteText(program, kWayOutColour);
    common::WriteText(program, "];\n");
    common::WriteText(program, "  legend_dead_end -> legend_from [");
    common::WriteText(program, kWayInEdge);
    common::WriteText(program, "];\n");
    common::WriteText(program, "  legend_from -> legend_notes [style=invis];\n");
}

bool declaredDoor[kMaxSector + 1];

}  // namespace

void WritePocketsDot(const common::Program& program, const char* mapName, const SectorTable& sectors,
                     const ExitGraph& graph, const Dominators& dominators, const PocketList& list) {
    NestBoxes(graph, dominators, list);
    MarkExits(sectors, graph, dominators, list);
    MeasureBoxes(graph, dominators, list);

    common::WriteText(program, "digraph pockets {\n");
    common::WriteText(program, "  label=\"");
    WriteDotText(program, mapName);
    common::WriteText(program, ": ");
    common::WriteNumber(program, list.count);
    common::WriteText(program, list.count == 1 ? " pocket from sector " : " pockets from sector ");
    common::WriteNumber(program, dominators.start);
    common::WriteText(program, " (the start), ");
    common::WriteNumber(program, dominators.reachableCount);
    common::WriteText(program, dominators.reachableCount == 1 ? " sector reachable\";\n" : " sectors reachable\";\n");
    common::WriteText(program, "  labelloc=t;\n");
    // Each group of boxes that exits join is laid out alone, and the groups
    // are packed in rows, in the order their first nodes are written.
    common::WriteText(program, "  pack=24;\n");
    common::WriteText(program, "  packmode=\"array_tu");
    common::WriteNumber(program, ChooseColumns(childStart[1]));
    common::WriteText(program, "\";\n");
    common::WriteText(program, "  node [shape=circle, fontsize=10];\n");
    common::WriteText(program, "  edge [arrowsize=0.7, fontsize=10];\n");

    // The outermost boxes in list order, each after the doors it and the
    // boxes inside it hang from that lie in no box.
    for (bool& declared : declaredDoor) declared = false;
    for (int k = childStart[0]; k < childStart[1]; ++k) {
        WriteFreeDoors(program, sectors, graph, dominators.start, list, children[k], declaredDoor);
        WriteBoxes(program, sectors, graph, dominators, list, children[k]);
    }
    // Two doors that lie in no box stand side by side above their box.
    for (int i = 0; i < list.count; ++i) {
        const PocketEntry& entry = list.pockets[i];
        if (entry.second == 0 || owner[entry.first] >= 0 || owner[entry.second] >= 0) continue;
        common::WriteText(program, "  { rank=same; ");
        common::WriteNumber(program, entry.first);
        common::WriteText(program, "; ");
        common::WriteNumber(program, entry.second);
        common::WriteText(program, "; }\n");
    }
    WriteLegend(program);

    WriteExits(program, graph);
    WriteStubEdges(program, graph, dominators.start);
    for (int i = 0; i < list.count; ++i) {
        int size = PocketSectors(graph, dominators, list.pockets[i].first, list.pockets[i].second, pocketWork, held);
        MarkPocket(list.pockets[i].first, list.pockets[i].second, size);
        HangBox(&program, graph, list.pockets[i].first, list.pockets[i].second, size);
        if (DrawnElsewhere(i, size) > 0) {
            common::WriteText(program, "  ");
            common::WriteNumber(program, list.pockets[i].first);
            common::WriteText(program, " -> also_");
            WriteBoxName(program, list.pockets[i]);
            common::WriteText(program, " [style=invis];\n");
        }
    }
    WriteLegendEdges(program);
    common::WriteText(program, "}\n");
}

}  // namespace graph
