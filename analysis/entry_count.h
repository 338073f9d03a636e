// The entry count of a sector: the exits of the whole sector table that lead
// to it, as the back-door check compares it with the sector's own exit count.
#pragma once

#include <cstdint>

#include "universe/universe.h"

namespace analysis {

// The number of exits in the whole sector table that lead to sector `t`; a
// sector that lists `t` twice counts twice. Scans all 1000 sectors every call.
std::int16_t CountEntries(const universe::Universe& universe, std::int16_t t);

// The same count through 16-byte lanes only, as CountEntries runs on a
// processor without AVX2; CountEntries makes the choice itself.
std::int16_t CountEntriesNarrow(const universe::Universe& universe, std::int16_t t);

}  // namespace analysis
