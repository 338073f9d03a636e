// The entry count of a sector: the exits of the whole sector table that lead
// to it, as the back-door check compares it with the sector's own exit count.
#pragma once

#include <cstdint>

#include "universe/universe.h"

namespace analysis {

// The number of exits in the whole sector table that lead to sector `t`; a
// sector that lists `t` twice counts twice. Scans all 1000 sectors every call,
// through vector lanes: the wide ones where the processor has AVX2, else the
// narrow ones.
std::int16_t CountEntries(const universe::Universe& universe, std::int16_t t);

// The count slot by slot, as it is defined: the plain form that the lanes
// speed up, against which they are tested.
std::int16_t CountEntriesPlain(const universe::Universe& universe, std::int16_t t);

// The count through 16-byte lanes, as CountEntries runs without AVX2.
std::int16_t CountEntriesNarrow(const universe::Universe& universe, std::int16_t t);

// True when CountEntriesWide can run here: an x86-64 build on a processor
// with AVX2.
bool WideEntryCountRuns();

// The count through 32-byte lanes, as CountEntries runs with AVX2; only where
// WideEntryCountRuns().
std::int16_t CountEntriesWide(const universe::Universe& universe, std::int16_t t);

}  // namespace analysis
