// The back-door check.
#include "analysis/back_doors.h"

#include "analysis/entry_count.h"
#include "analysis/trails.h"
#include "common/console_out.h"

namespace analysis {

namespace {

void WriteMarkedSector(const common::Program& program, const universe::Universe& universe, std::int16_t s) {
    common::WriteNumber(program, s);
    common::WriteText(program, universe.sectors[s].exitCount == CountEntries(universe, s) ? " ok " : " back door ");
}

// Writes one line for dead end `s`: its trail, each sector followed by its
// mark, walked on `visits`.
void ShowTrail(const common::Program& program, const universe::Universe& universe, std::int16_t s,
               CorridorMarks& visits) {
    TrailWalk walk;
    BeginWalk(universe, s, visits, walk);
    WriteMarkedSector(program, universe, s);
    while (StepOntoCorridor(universe, walk)) {
        WriteMarkedSector(program, universe, walk.current);
        TakeStep(universe, walk);
    }
    common::WriteLineEnd(program);
}

}  // namespace

void ShowTrailsOfLength(const common::Program& program, const universe::Universe& universe, std::int16_t length) {
    static CorridorMarks visits;   // the shown walks' own marks
    for (std::int16_t s = 1; s <= universe::kMaxSector; ++s) {
        if (IsDeadEnd(universe.sectors[s]) && TrailLength(universe, s) == length) {
            ShowTrail(program, universe, s, visits);
        }
    }
}

void BackDoorQueryLoop(const common::Program& program, const universe::Universe& universe,
                       universe::TextSource& console) {
    for (;;) {
        common::WriteText(program, "Which lengths do you want to check for back doors? (0 to abort) ");
        std::int32_t answer = universe::ReadNumber(console);
        universe::SkipToNextLine(console);
        universe::EndNumberRead(console, "answer");
        if (answer == 0) return;
        if (answer < 0 || answer > universe::kMaxInt16) continue;
        ShowTrailsOfLength(program, universe, static_cast<std::int16_t>(answer));
    }
}

}  // namespace analysis
