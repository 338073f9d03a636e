// Cooper, Harvey and Kennedy: number the reachable sectors in postorder of a
// depth-first walk, then, in reverse postorder until nothing changes, take as
// each sector's dominator the nearest common dominator of its entries
// processed so far.
#include "tests/unit/iterative_dominators.h"

#include <utility>

namespace dominator_check {

namespace {

using universe::kMaxSector;

// The nearest common dominator of two processed postorder numbers: the two
// fingers walk up the tree, always the one with the lower number.
int Intersect(const std::vector<int>& idomNumber, int a, int b) {
    while (a != b) {
        while (a < b) a = idomNumber[static_cast<std::size_t>(a)];
        while (b < a) b = idomNumber[static_cast<std::size_t>(b)];
    }
    return a;
}

}  // namespace

IteratedTree ComputeIteratively(const graph::ExitGraph& graph, int start) {
    IteratedTree tree;
    tree.start = start;
    tree.reachable = std::vector<bool>(kMaxSector + 1, false);
    tree.idom.assign(kMaxSector + 1, 0);
    tree.pocketSize.assign(kMaxSector + 1, 0);
    if (!universe::IsValidSector(start)) return tree;

    // Postorder of a depth-first walk: (sector, next exit) on a stack.
    std::vector<int> postNumber(kMaxSector + 1, 0);
    std::vector<int> byPostNumber {0};
    std::vector<std::pair<int, int>> stack {{start, graph.exitStart[start]}};
    tree.reachable[static_cast<std::size_t>(start)] = true;
    while (!stack.empty()) {
        auto& [sector, next] = stack.back();
        if (next < graph.exitStart[sector + 1]) {
            int to = graph.exitTo[next++];
            if (!tree.reachable[static_cast<std::size_t>(to)]) {
                tree.reachable[static_cast<std::size_t>(to)] = true;
                stack.push_back({to, graph.exitStart[to]});
            }
        } else {
            postNumber[static_cast<std::size_t>(sector)] = static_cast<int>(byPostNumber.size());
            byPostNumber.push_back(sector);
            stack.pop_back();
        }
    }
    int count = static_cast<int>(byPostNumber.size()) - 1;
    tree.reachableCount = count;

    // The start, the highest number, dominates itself while the table is
    // built; 0 marks a number not processed yet.
    std::vector<int> idomNumber(static_cast<std::size_t>(count) + 1, 0);
    idomNumber[static_cast<std::size_t>(count)] = count;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int number = count - 1; number >= 1; --number) {
            int s = byPostNumber[static_cast<std::size_t>(number)];
            int newIdom = 0;
            for (int e = graph.entryStart[s]; e < graph.entryStart[s + 1]; ++e) {
                int from = graph.entryFrom[e];
                if (!tree.reachable[static_cast<std::size_t>(from)]) continue;
                int f = postNumber[static_cast<std::size_t>(from)];
                if (idomNumber[static_cast<std::size_t>(f)] == 0) continue;
                newIdom = newIdom == 0 ? f : Intersect(idomNumber, f, newIdom);
            }
            if (idomNumber[static_cast<std::size_t>(number)] != newIdom) {
                idomNumber[static_cast<std::size_t>(number)] = newIdom;
                changed = true;
            }
        }
    }
    // Every sector below its dominator in postorder: sizes add up from the
    // lowest number.
    for (int number = 1; number < count; ++number) {
        int s = byPostNumber[static_cast<std::size_t>(number)];
        int d = byPostNumber[static_cast<std::size_t>(idomNumber[static_cast<std::size_t>(number)])];
        tree.idom[static_cast<std::size_t>(s)] = d;
        tree.pocketSize[static_cast<std::size_t>(d)] += tree.pocketSize[static_cast<std::size_t>(s)] + 1;
    }
    return tree;
}

}  // namespace dominator_check
