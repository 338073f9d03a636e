// Console output: text, numbers and line ends. A write that fails stops the
// program with run-time error 101 (disk write error), as `program` stops.
#pragma once

#include <cstddef>

#include "common/program.h"

namespace common {

void WriteText(const Program& program, const char* text);
void WriteChars(const Program& program, const char* chars, std::size_t count);
// A number in decimal without leading blanks.
void WriteNumber(const Program& program, long long value);
// A number padded on the left with spaces to `width` columns; never cut.
void WriteNumberRight(const Program& program, long long value, int width);
// CR LF, the console's line end.
void WriteLineEnd(const Program& program);
// `text` followed by CR LF.
void WriteLine(const Program& program, const char* text);

// Hands all console output to standard output; a failure stops with 101.
void FlushOutput(const Program& program);

// Stops the program with 101 for a console write that failed with `osError`.
[[noreturn]] void StopOnWriteFailure(const Program& program, int osError);

// Flushes the console and ends the program with `status`.
[[noreturn]] void EndProgram(const Program& program, int status);

}  // namespace common
