// The dominator tree over the sectors reachable from a start, by Lengauer
// and Tarjan's algorithm in its sophisticated form: semi-dominators found over
// a forest linked by size, with compressed paths, so the whole computation
// takes near-linear time whatever the depth of the tree.
#include "graph/graph.h"

namespace graph {

namespace {

using universe::kMaxSector;

// The computation works on preorder numbers of the walk from the start, 1 to
// the number reachable; 0 stands for no number. Per number: its sector, its
// parent on the walk, its semi-dominator, and in the forest of numbers
// processed so far its ancestor (0 for a root), its label (the number of
// least semi-dominator on the compressed path above it), its child and size
// for the balanced linking, the bucket of numbers whose semi-dominator it is,
// and the immediate dominator.
std::int16_t byDiscovery[kMaxSector + 1];
std::int16_t discovery[kMaxSector + 1];       // 1 to reachableCount; 0 for the sectors not reached
std::int16_t walkParent[kMaxSector + 1];
std::int16_t semi[kMaxSector + 1];
std::int16_t ancestor[kMaxSector + 1];
std::int16_t label[kMaxSector + 1];
std::int16_t child[kMaxSector + 1];
std::int16_t size[kMaxSector + 1];
std::int16_t bucketHead[kMaxSector + 1];      // 0 for an empty bucket
std::int16_t bucketNext[kMaxSector + 1];
std::int16_t idomOf[kMaxSector + 1];
std::int16_t pathStack[kMaxSector];
// The depth-first walk from the start: per number, the next of its sector's
// exits to follow once the walk is back at it (indices into ExitGraph.exitTo).
std::int16_t nextExit[kMaxSector + 1];

// The next free place in each sector's run of the tree's preorder.
std::int16_t nextPlace[kMaxSector + 1];
std::int16_t weightOf[kMaxSector + 1];        // ComputeShutWithout: the weight of each number's subtree

// Numbers the sectors reachable from `start` without passing `removed` in
// the order the walk discovers them, each with its parent on the walk; marks
// them in `reachable`, all false before. Returns how many. The removed sector
// is marked for the walk, so that one test skips it, and unmarked after. The
// walk goes back from a number to its parent, the one below it on the walk.
std::int16_t DiscoverReachable(const ExitGraph& graph, std::int16_t start, std::int16_t removed,
                               bool (&reachable)[kMaxSector + 1]) {
    for (std::int16_t& found : discovery) found = 0;
    std::int16_t number = 1;
    reachable[removed] = true;
    reachable[start] = true;
    discovery[start] = number;
    byDiscovery[number] = start;
    walkParent[number] = 0;
    // The number whose exits are followed, and its place among its exits,
    // are held apart from the tables.
    std::int16_t current = number;
    std::int16_t next = graph.exitStart[start];
    std::int16_t end = graph.exitStart[start + 1];
    for (;;) {
        while (next < end) {
            std::int16_t to = graph.exitTo[next++];
            if (reachable[to]) continue;
            reachable[to] = true;
            discovery[to] = ++number;
            byDiscovery[number] = to;
            walkParent[number] = current;
            nextExit[current] = next;
            current = number;
            next = graph.exitStart[to];
            end = graph.exitStart[to + 1];
        }
        if (current == 1) break;
        current = walkParent[current];
        next = nextExit[current];
        end = graph.exitStart[byDiscovery[current] + 1];
    }
    reachable[removed] = false;
    return number;
}

// Carries the least label down the path from `v` to the child of its root,
// each number then pointing at the root: from the top down, as the recursive
// form does.
[[gnu::noinline]] void Compress(std::int16_t v) {
    int depth = 0;
    for (std::int16_t x = v; ancestor[ancestor[x]] != 0; x = ancestor[x]) pathStack[depth++] = x;
    while (depth > 0) {
        std::int16_t x = pathStack[--depth];
        std::int16_t up = ancestor[x];
        if (semi[label[up]] < semi[label[x]]) label[x] = label[up];
        ancestor[x] = ancestor[up];
    }
}

// The number of least semi-dominator on the forest path from `v` up to, not
// including, its root; `v` itself when it is a root (inlined: most calls end
// there).
inline std::int16_t Evaluate(std::int16_t v) {
    if (ancestor[v] == 0) return label[v];
    if (ancestor[ancestor[v]] != 0) Compress(v);
    return semi[label[ancestor[v]]] >= semi[label[v]] ? label[v] : label[ancestor[v]];
}

// Adds the tree of `w` below `v`, keeping the forest's trees shallow: the
// chain of `child` links under w is rebalanced by size where w's label would
// pass down it, and the smaller of the two trees hangs below the larger.
void Link(std::int16_t v, std::int16_t w) {
    std::int16_t s = w;
    while (semi[label[w]] < semi[label[child[s]]]) {
        if (size[s] + size[child[child[s]]] >= 2 * size[child[s]]) {
            ancestor[child[s]] = s;
            child[s] = child[child[s]];
        } else {
            size[child[s]] = size[s];
            ancestor[s] = child[s];
            s = child[s];
        }
    }
    label[s] = label[w];
    size[v] = static_cast<std::int16_t>(size[v] + size[w]);
    if (size[v] < 2 * size[w]) {
        std::int16_t swap = s;
        s = child[v];
        child[v] = swap;
    }
    for (; s != 0; s = child[s]) ancestor[s] = v;
}

// Sizes and preorder places from the finished idom table. `order` holds the
// `count` reachable sectors, the start first and every sector after its
// immediate dominator. Backwards through it every subtree is complete before
// it is added to its dominator's size; forwards, each sector takes the next
// free place in its dominator's run and leaves its own subtree's places after
// it, so every pocket is one unbroken run of the preorder.
void NumberTree(const std::int16_t* order, int count, Dominators& dominators) {
    for (int i = count - 1; i >= 1; --i) {
        std::int16_t s = order[i];
        std::int16_t parent = dominators.idom[s];
        dominators.pocketSize[parent] = static_cast<std::int16_t>(dominators.pocketSize[parent] + dominators.pocketSize[s] + 1);
    }
    dominators.preorder[order[0]] = 0;
    dominators.treeOrder[0] = order[0];
    nextPlace[order[0]] = 1;
    for (int i = 1; i < count; ++i) {
        std::int16_t s = order[i];
        std::int16_t parent = dominators.idom[s];
        std::int16_t place = nextPlace[parent];
        dominators.preorder[s] = place;
        dominators.treeOrder[place] = s;
        nextPlace[parent] = static_cast<std::int16_t>(place + dominators.pocketSize[s] + 1);
        nextPlace[s] = static_cast<std::int16_t>(place + 1);
    }
}

// No sector reachable yet; the start noted.
void ClearDominators(std::int16_t start, Dominators& dominators) {
    dominators.start = start;
    dominators.reachableCount = 0;
    for (int s = 0; s <= kMaxSector; ++s) {
        dominators.reachable[s] = false;
        dominators.idom[s] = 0;
        dominators.pocketSize[s] = 0;
        dominators.preorder[s] = -1;
    }
}

// The immediate dominators of the sectors reachable from `start` without
// passing `removed` (a valid start other than `removed`), by preorder number
// of the walk in idomOf, the start's 0; marks the sectors in `reachable`,
// all false before, and returns how many. The removed sector gets no number,
// so the entries it gives are skipped with those of unreachable sectors.
std::int16_t FindImmediateDominators(const ExitGraph& graph, std::int16_t start, std::int16_t removed,
                                     bool (&reachable)[kMaxSector + 1]) {
    std::int16_t count = DiscoverReachable(graph, start, removed, reachable);
    // Number 0 is the empty tree below every chain of child links: its label's
    // semi-dominator, 0, is below every other, and its size is 0.
    semi[0] = 0;
    label[0] = 0;
    size[0] = 0;
    ancestor[0] = 0;
    child[0] = 0;
    for (std::int16_t v = 1; v <= count; ++v) {
        semi[v] = v;
        label[v] = v;
        ancestor[v] = 0;
        child[v] = 0;
        size[v] = 1;
        bucketHead[v] = 0;
    }

    // From the last number back to the second: the semi-dominator of w is the
    // least met coming in from each entry (entries discovered before w are
    // not in the forest yet and count as themselves). Once w hangs below its
    // parent p, every number whose semi-dominator is p has its path from p in
    // the forest: its immediate dominator is p when no number on that path
    // has a smaller semi-dominator, else that of the number that has the
    // least, settled in the pass after.
    //
    // When the semi-dominator of w is its parent p, the path from p down to w
    // holds w alone, and its immediate dominator is p at once.
    for (std::int16_t w = count; w >= 2; --w) {
        std::int16_t s = byDiscovery[w];
        std::int16_t least = w;
        // The end is read first: the forest's tables are 16-bit numbers too,
        // which the compiler would otherwise read it again after each write.
        const int entryEnd = graph.entryStart[s + 1];
        for (int e = graph.entryStart[s]; e < entryEnd; ++e) {
            std::int16_t v = discovery[graph.entryFrom[e]];
            if (v == 0) continue;
            // A number below w is not in the forest yet: it counts as itself.
            std::int16_t met = v < w ? v : semi[Evaluate(v)];
            if (met < least) least = met;
        }
        semi[w] = least;
        std::int16_t p = walkParent[w];
        if (least == p) {
            idomOf[w] = p;
        } else {
            bucketNext[w] = bucketHead[least];
            bucketHead[least] = w;
        }
        Link(p, w);
        for (std::int16_t v = bucketHead[p]; v != 0; v = bucketNext[v]) {
            std::int16_t u = Evaluate(v);
            idomOf[v] = semi[u] < semi[v] ? u : p;
        }
        bucketHead[p] = 0;
    }
    idomOf[1] = 0;
    for (std::int16_t w = 2; w <= count; ++w) {
        if (idomOf[w] != semi[w]) idomOf[w] = idomOf[idomOf[w]];
    }
    return count;
}

}  // namespace

void ComputeDominators(const ExitGraph& graph, std::int16_t start, Dominators& dominators) {
    ComputeDominatorsWithout(graph, start, 0, dominators);
}

void ComputeDominatorsWithout(const ExitGraph& graph, std::int16_t start, std::int16_t removed, Dominators& dominators) {
    ClearDominators(start, dominators);
    if (!universe::IsValidSector(start) || start == removed) return;
    std::int16_t count = FindImmediateDominators(graph, start, removed, dominators.reachable);
    dominators.reachableCount = count;
    for (std::int16_t w = 2; w <= count; ++w) dominators.idom[byDiscovery[w]] = byDiscovery[idomOf[w]];
    NumberTree(byDiscovery + 1, count, dominators);
}

// Backwards through the preorder of the walk every sector comes after its
// immediate dominator, so each sum is complete before it is added above.
void ComputeShutWithout(const ExitGraph& graph, const SectorWeights& weights, std::int16_t start, std::int16_t removed,
                        ShutSizes& sizes) {
    for (int s = 0; s <= kMaxSector; ++s) {
        sizes.reachable[s] = false;
        sizes.shut[s] = 0;
    }
    if (!universe::IsValidSector(start) || start == removed) return;
    std::int16_t count = FindImmediateDominators(graph, start, removed, sizes.reachable);
    for (std::int16_t w = 1; w <= count; ++w) weightOf[w] = weights.weight[byDiscovery[w]];
    for (std::int16_t w = count; w >= 2; --w) {
        weightOf[idomOf[w]] = static_cast<std::int16_t>(weightOf[idomOf[w]] + weightOf[w]);
        std::int16_t s = byDiscovery[w];
        sizes.shut[s] = static_cast<std::int16_t>(weightOf[w] - weights.weight[s]);
    }
    sizes.shut[start] = static_cast<std::int16_t>(weightOf[1] - weights.weight[start]);
}

}  // namespace graph
