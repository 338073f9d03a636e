// The back-door check.
#include "analysis/back_doors.h"

#include <cstddef>
#include <cstring>

#include "analysis/trails.h"
#include "common/console_out.h"

namespace analysis {

namespace {

// Two records at a time: their first 32 bytes hold, as sixteen 16-bit lanes,
// the exit count and the six exit slots of the first record (lanes 0 to 6),
// its port class and extra value (7, 8), then the exit count and the six
// slots of the second record (9 to 15). Both bytes of each lane get the exit
// count of its record, and a slot lane counts when its slot number, in both
// bytes, is not above that count. Each lane of the total counts the matches
// of one slot.
constexpr int kLanes = 16;
typedef std::int16_t Lanes __attribute__((vector_size(2 * kLanes)));
typedef signed char LaneBytes __attribute__((vector_size(2 * kLanes)));

static_assert(offsetof(universe::Sector, exitCount) == 0 && offsetof(universe::Sector, exits) == 2 &&
                  sizeof(universe::Sector) == 18,
              "the lane layout below follows the Sector record");

// Slot number of each lane, in both its bytes; 127 in the lanes that hold no
// exit slot, which no count reaches.
constexpr LaneBytes kSlotNumbers = {127, 127, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 127, 127,
                                    127, 127, 127, 127, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};

// Each byte of lanes 0 to 7 takes byte 0 (the first record's exit count),
// each of lanes 8 to 15 byte 18 (the second's); lane 8 holds no slot.
#if defined(__clang__)
#define ZENTHORIA_EXIT_COUNTS(bytes)                                                                             \
    __builtin_shufflevector(bytes, bytes, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 18, 18, 18, 18, 18, 18, \
                            18, 18, 18, 18, 18, 18, 18, 18, 18, 18)
#else
constexpr LaneBytes kExitCountPick = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                                      18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18};
#define ZENTHORIA_EXIT_COUNTS(bytes) __builtin_shuffle(bytes, kExitCountPick)
#endif

// Adds to `total` the matches of `wanted` in the counted slots of the two
// records that start at `pair`.
inline void AddPairMatches(const unsigned char* pair, const Lanes& wanted, Lanes& total) {
    LaneBytes bytes;
    std::memcpy(&bytes, pair, sizeof bytes);
    LaneBytes beyondCount = kSlotNumbers > ZENTHORIA_EXIT_COUNTS(bytes);
    Lanes lanes;
    Lanes ignored;
    std::memcpy(&lanes, &bytes, sizeof lanes);
    std::memcpy(&ignored, &beyondCount, sizeof ignored);
    total -= (lanes == wanted) & ~ignored;
}

// Sixteen records are 288 bytes, nine loads of sixteen lanes. A group in which
// no 16-bit word at all equals the sector number (the usual case) holds no
// entry; only a group with such a word is counted slot by slot.
constexpr std::size_t kGroupRecords = 16;
constexpr std::size_t kGroupBytes = kGroupRecords * sizeof(universe::Sector);
static_assert(kGroupBytes % sizeof(Lanes) == 0, "a group is whole loads");

inline bool AnyWordEquals(const unsigned char* group, const Lanes& wanted) {
    Lanes any = {};
    for (std::size_t offset = 0; offset < kGroupBytes; offset += sizeof(Lanes)) {
        Lanes lanes;
        std::memcpy(&lanes, group + offset, sizeof lanes);
        any |= lanes == wanted;
    }
    std::uint64_t words[sizeof(Lanes) / 8];
    std::memcpy(words, &any, sizeof words);
    std::uint64_t seen = 0;
    for (std::uint64_t word : words) seen |= word;
    return seen != 0;
}

void WriteMarkedSector(const universe::Universe& universe, std::int16_t s) {
    common::WriteNumber(s);
    common::WriteText(universe.sectors[s].exitCount == CountEntries(universe, s) ? " ok " : " back door ");
}

}  // namespace

// Built for AVX2 as well where the compiler can, chosen when the program starts.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
std::int16_t CountEntries(const universe::Universe& universe, std::int16_t t) {
    constexpr std::size_t kGroups = universe::kMaxSector / kGroupRecords;
    constexpr std::size_t kRestRecords = universe::kMaxSector - kGroups * kGroupRecords;
    static_assert(kRestRecords % 2 == 0, "the records after the last group are pairs");
    Lanes wanted;
    for (int lane = 0; lane < kLanes; ++lane) wanted[lane] = t;
    Lanes total = {};
    const unsigned char* group = reinterpret_cast<const unsigned char*>(&universe.sectors[1]);
    for (std::size_t g = 0; g < kGroups; ++g, group += kGroupBytes) {
        if (!AnyWordEquals(group, wanted)) continue;
        for (std::size_t pair = 0; pair < kGroupRecords; pair += 2) AddPairMatches(group + pair * sizeof(universe::Sector), wanted, total);
    }
    for (std::size_t pair = 0; pair < kRestRecords; pair += 2) AddPairMatches(group + pair * sizeof(universe::Sector), wanted, total);
    int n = 0;
    for (int lane = 0; lane < kLanes; ++lane) n += total[lane];
    return static_cast<std::int16_t>(n);
}

void ShowTrail(const universe::Universe& universe, std::int16_t s) {
    TrailWalk walk;
    BeginWalk(universe, s, walk);
    WriteMarkedSector(universe, s);
    while (OnCorridorSector(universe, walk)) {
        WriteMarkedSector(universe, walk.current);
        TakeStep(universe, walk);
    }
    common::WriteLineEnd();
}

void ShowTrailsOfLength(const universe::Universe& universe, std::int16_t length) {
    for (std::int16_t s = 1; s <= universe::kMaxSector; ++s) {
        if (IsDeadEnd(universe.sectors[s]) && TrailLength(universe, s) == length) ShowTrail(universe, s);
    }
}

void BackDoorQueryLoop(const universe::Universe& universe, universe::TextSource& console) {
    for (;;) {
        common::WriteText("Which lengths do you want to check for back doors? (0 to abort) ");
        std::int32_t answer = universe::ReadNumber(console);
        universe::SkipToNextLine(console);
        universe::EndNumberRead(console, "answer");
        if (answer == 0) return;
        if (answer < 0 || answer > 32767) continue;
        ShowTrailsOfLength(universe, static_cast<std::int16_t>(answer));
    }
}

}  // namespace analysis
