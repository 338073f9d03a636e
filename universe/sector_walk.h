// Tools of the walks over the sector table: visit marks that need no clearing
// between walks, and a queue of sectors for a breadth-first search.
#pragma once

#include <cstddef>
#include <cstdint>

#include "universe/universe.h"

namespace universe {

// One mark per slot. A slot is marked in the current walk when it holds the
// walk's generation, so a new walk needs only a new generation; when the
// sixteen-bit counter wraps, every mark is cleared, once every 65535 walks.
template <std::size_t kSlots>
struct VisitMarks {
    std::uint16_t marks[kSlots];
    std::uint16_t generation;     // of the current walk; 0 before the first
};

template <std::size_t kSlots>
void BeginVisits(VisitMarks<kSlots>& visits) {
    if (++visits.generation == 0) {
        for (std::uint16_t& mark : visits.marks) mark = 0;
        visits.generation = 1;
    }
}

template <std::size_t kSlots>
inline bool Visited(const VisitMarks<kSlots>& visits, int slot) {
    return visits.marks[slot] == visits.generation;
}

template <std::size_t kSlots>
inline void MarkVisited(VisitMarks<kSlots>& visits, int slot) {
    visits.marks[slot] = visits.generation;
}

// Marks indexed by sector number, 1 to 1000.
using SectorMarks = VisitMarks<kMaxSector + 1>;

// Sectors waiting in a breadth-first search; each sector enters at most once
// per search, so the table never fills.
struct SectorQueue {
    std::int16_t sectors[kMaxSector];
    int          head;      // the next to leave
    int          tail;      // where the next enters
};

inline void ClearQueue(SectorQueue& queue) { queue.head = queue.tail = 0; }
inline bool QueueEmpty(const SectorQueue& queue) { return queue.head == queue.tail; }
inline void Enqueue(SectorQueue& queue, std::int16_t s) { queue.sectors[queue.tail++] = s; }
inline std::int16_t Dequeue(SectorQueue& queue) { return queue.sectors[queue.head++]; }

}  // namespace universe
