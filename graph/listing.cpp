// Which pockets are listed.
#include "graph/graph.h"

namespace graph {

namespace {

using universe::kMaxSector;

// The doors of the pockets small enough to list.
bool candidate[kMaxSector + 1];

}  // namespace

void ListDoors(const Dominators& dominators, int maxSize, bool nested, DoorList& list) {
    for (int s = 0; s <= kMaxSector; ++s) {
        candidate[s] = dominators.reachable[s] && s != dominators.start && dominators.pocketSize[s] >= 1 &&
                       dominators.pocketSize[s] <= maxSize;
    }
    // A door a whose pocket holds d dominates d's immediate dominator i (or is
    // i), so the pocket of i holds d and is no larger than a's. Thus d lies in
    // a candidate pocket exactly when i is a candidate (the start never is),
    // and then in a listed one: the outermost candidate above d is listed.
    list.count = 0;
    for (int s = 1; s <= kMaxSector; ++s) {
        if (candidate[s] && (nested || !candidate[dominators.idom[s]])) list.doors[list.count++] = static_cast<std::int16_t>(s);
    }
}

}  // namespace graph
