// The entry count: how many exits of the whole sector table lead to a sector,
// counted over the records as vector lanes.
#include "analysis/entry_count.h"

#include <cstddef>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/processor.h"

namespace analysis {

namespace {

// The entry count compares whole records at once, as 16-bit lanes: a record's
// first 16 bytes hold its exit count (lane 0), its six exit slots (lanes 1 to
// 6) and its port class (lane 7); with 32-byte lanes two records are taken
// together, the second's count and slots in lanes 9 to 15. Both bytes of each
// lane get the exit count of its record, and a slot lane counts when its slot
// number (in both bytes) is not above that count; 127 marks the lanes that
// never count. Each lane of the total counts the matches of one slot.
//
// Most sixteen-record groups hold no 16-bit word at all equal to the sector
// number sought; such a group is passed over after one compare per load, and
// only the others are counted slot by slot.
static_assert(offsetof(universe::Sector, exitCount) == 0 && offsetof(universe::Sector, exits) == 2 &&
                  sizeof(universe::Sector) == 18,
              "the lane layout below follows the Sector record");

typedef std::int16_t Words16 __attribute__((vector_size(16)));
typedef signed char Bytes16 __attribute__((vector_size(16)));
typedef std::int16_t Words32 __attribute__((vector_size(32)));
typedef signed char Bytes32 __attribute__((vector_size(32)));

constexpr Bytes16 kSlotNumbers16 = {127, 127, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 127, 127};
constexpr Bytes32 kSlotNumbers32 = {127, 127, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 127, 127,
                                    127, 127, 127, 127, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};

// Every byte takes byte 0 (the exit count of the record); with 32 bytes,
// lanes 8 to 15 take byte 18 (the second record's count; lane 8 holds no slot).
// One form for g++ (12 and later) and clang alike, so that the pick every
// build uses is the one the tests run.
#define ZENTHORIA_EXIT_COUNTS16(bytes) \
    __builtin_shufflevector(bytes, bytes, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
#define ZENTHORIA_EXIT_COUNTS32(bytes)                                                                           \
    __builtin_shufflevector(bytes, bytes, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 18, 18, 18, 18, 18, 18, \
                            18, 18, 18, 18, 18, 18, 18, 18, 18, 18)

constexpr std::size_t kGroupRecords = 16;
constexpr std::size_t kGroupBytes = kGroupRecords * sizeof(universe::Sector);
constexpr std::size_t kGroups = universe::kMaxSector / kGroupRecords;
constexpr std::size_t kRestRecords = universe::kMaxSector - kGroups * kGroupRecords;

// Adds to `total` the matches of `wanted` in the counted slots of the record
// (or two records) at `records`.
template <typename Words, typename Bytes>
[[gnu::always_inline]] inline void AddMatches(const unsigned char* records, const Words& wanted, Words& total) {
    Bytes bytes;
    std::memcpy(&bytes, records, sizeof bytes);
    Bytes beyondCount;
    if constexpr (sizeof(Bytes) == 32) {
        beyondCount = kSlotNumbers32 > ZENTHORIA_EXIT_COUNTS32(bytes);
    } else {
        beyondCount = kSlotNumbers16 > ZENTHORIA_EXIT_COUNTS16(bytes);
    }
    Words lanes;
    Words ignored;
    std::memcpy(&lanes, &bytes, sizeof lanes);
    std::memcpy(&ignored, &beyondCount, sizeof ignored);
    total -= (lanes == wanted) & ~ignored;
}

// True when any lane is not zero: one test instruction where the target has
// it, else the lanes taken as 64-bit words.
[[gnu::always_inline]] inline bool AnyLaneSet(const Words16& lanes) {
    std::uint64_t words[2];
    std::memcpy(words, &lanes, sizeof words);
    return (words[0] | words[1]) != 0;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) inline bool AnyLaneSet(const Words32& lanes) {
    __m256i bits;
    std::memcpy(&bits, &lanes, sizeof bits);
    return _mm256_testz_si256(bits, bits) == 0;
}
#endif

template <typename Words>
[[gnu::always_inline]] inline bool AnyWordEquals(const unsigned char* group, const Words& wanted) {
    static_assert(kGroupBytes % sizeof(Words) == 0, "a group is whole loads");
    Words any = {};
#pragma GCC unroll 18
    for (std::size_t offset = 0; offset < kGroupBytes; offset += sizeof(Words)) {
        Words lanes;
        std::memcpy(&lanes, group + offset, sizeof lanes);
        any |= lanes == wanted;
    }
    return AnyLaneSet(any);
}

template <typename Words, typename Bytes>
[[gnu::always_inline]] inline int CountWithLanes(const universe::Universe& universe, std::int16_t t) {
    constexpr std::size_t kLanes = sizeof(Words) / 2;
    constexpr std::size_t kRecordsPerLoad = sizeof(Words) / 16;
    static_assert(kRestRecords % kRecordsPerLoad == 0, "the records after the last group fill whole loads");
    Words wanted;
    for (std::size_t lane = 0; lane < kLanes; ++lane) wanted[lane] = t;
    Words total = {};
    const unsigned char* group = reinterpret_cast<const unsigned char*>(&universe.sectors[1]);
    for (std::size_t g = 0; g < kGroups; ++g, group += kGroupBytes) {
        if (!AnyWordEquals(group, wanted)) continue;
#pragma GCC unroll 16
        for (std::size_t r = 0; r < kGroupRecords; r += kRecordsPerLoad) {
            AddMatches<Words, Bytes>(group + r * sizeof(universe::Sector), wanted, total);
        }
    }
    for (std::size_t r = 0; r < kRestRecords; r += kRecordsPerLoad) {
        AddMatches<Words, Bytes>(group + r * sizeof(universe::Sector), wanted, total);
    }
    int n = 0;
    for (std::size_t lane = 0; lane < kLanes; ++lane) n += total[lane];
    return n;
}

int CountWithNarrowLanes(const universe::Universe& universe, std::int16_t t) {
    return CountWithLanes<Words16, Bytes16>(universe, t);
}

// On x86-64 processors with AVX2 the lanes are 32 bytes wide.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZENTHORIA_WIDE_LANES 1
// The processor is asked once, by platform::HasAvx2 itself.
bool WideLanes() { return platform::HasAvx2(); }

__attribute__((target("avx2"))) int CountWithWideLanes(const universe::Universe& universe, std::int16_t t) {
    return CountWithLanes<Words32, Bytes32>(universe, t);
}
#endif

}  // namespace

std::int16_t CountEntries(const universe::Universe& universe, std::int16_t t) {
#ifdef ZENTHORIA_WIDE_LANES
    if (WideLanes()) return static_cast<std::int16_t>(CountWithWideLanes(universe, t));
#endif
    return static_cast<std::int16_t>(CountWithNarrowLanes(universe, t));
}

std::int16_t CountEntriesPlain(const universe::Universe& universe, std::int16_t t) {
    int n = 0;
    for (int i = 1; i <= universe::kMaxSector; ++i) {
        const universe::Sector& sector = universe.sectors[i];
        for (int j = 0; j < sector.exitCount; ++j) n += sector.exits[j] == t ? 1 : 0;
    }
    return static_cast<std::int16_t>(n);
}

std::int16_t CountEntriesNarrow(const universe::Universe& universe, std::int16_t t) {
    return static_cast<std::int16_t>(CountWithNarrowLanes(universe, t));
}

bool WideEntryCountRuns() {
#ifdef ZENTHORIA_WIDE_LANES
    return WideLanes();
#else
    return false;
#endif
}

std::int16_t CountEntriesWide(const universe::Universe& universe, std::int16_t t) {
#ifdef ZENTHORIA_WIDE_LANES
    return static_cast<std::int16_t>(CountWithWideLanes(universe, t));
#else
    return CountEntriesNarrow(universe, t);
#endif
}

}  // namespace analysis
