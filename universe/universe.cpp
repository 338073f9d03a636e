// Clearing the universe tables.
#include "universe/universe.h"

namespace universe {

void ClearSectors(Sector (&sectors)[kMaxSector + 1]) {
    for (int s = 1; s <= kMaxSector; ++s) {
        sectors[s].exitCount = 0;
        sectors[s].portClass = kNoPort;
        sectors[s].extraValue = 0;
    }
}

void ResetUniverse(Universe& universe) {
    universe.dockSector = 0;
    universe.notes.count = 0;
    universe.ports.count = 0;
    ClearSectors(universe.sectors);
}

}  // namespace universe
