// The back-door check: at the console the user names a trail length, and every
// dead end with a trail of that length is shown sector by sector, each marked
// " ok " when as many exits lead into it as out of it and " back door " when not.
#pragma once

#include <cstdint>

#include "common/program.h"
#include "universe/text_input.h"
#include "universe/universe.h"

namespace analysis {

// One answer: for every dead end, ascending, whose trail has `length` steps,
// one line of its trail, each sector followed by its mark.
void ShowTrailsOfLength(const common::Program& program, const universe::Universe& universe, std::int16_t length);

// Asks "Which lengths do you want to check for back doors? (0 to abort) " and
// answers until the user types 0 or the console ends. A negative answer, or one
// outside -32768 to 32767, writes nothing and asks again; an answer that is not
// a number stops the program with 106.
void BackDoorQueryLoop(const common::Program& program, const universe::Universe& universe,
                       universe::TextSource& console);

}  // namespace analysis
