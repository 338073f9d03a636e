// The back-door check.
#include "analysis/back_doors.h"

#include "analysis/trails.h"
#include "common/console_out.h"

namespace analysis {

namespace {

void WriteMarkedSector(const universe::Universe& universe, std::int16_t s) {
    common::WriteNumber(s);
    common::WriteText(universe.sectors[s].exitCount == CountEntries(universe, s) ? " ok " : " back door ");
}

}  // namespace

std::int16_t CountEntries(const universe::Universe& universe, std::int16_t t) {
    int n = 0;
    for (int i = 1; i <= universe::kMaxSector; ++i) {
        const universe::Sector& sector = universe.sectors[i];
        for (int j = 0; j < sector.exitCount; ++j) {
            if (sector.exits[j] == t) ++n;
        }
    }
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

void BackDoorQueryLoop(const universe::Universe& universe, universe::TextSource& console) {
    for (;;) {
        common::WriteText("Which lengths do you want to check for back doors? (0 to abort) ");
        std::int32_t answer = universe::ReadNumber(console);
        universe::SkipToNextLine(console);
        universe::EndNumberRead(console, "answer");
        if (answer == 0) return;
        if (answer < 0 || answer > 32767) continue;
        for (std::int16_t s = 1; s <= universe::kMaxSector; ++s) {
            if (IsDeadEnd(universe.sectors[s]) && TrailLength(universe, s) == answer) ShowTrail(universe, s);
        }
    }
}

}  // namespace analysis
