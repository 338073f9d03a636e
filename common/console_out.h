// Console output: text, numbers and line ends. A write that fails stops the
// program with run-time error 101 (disk write error).
#pragma once

#include <cstddef>

namespace common {

void WriteText(const char* text);
void WriteChars(const char* chars, std::size_t count);
// A number in decimal without leading blanks.
void WriteNumber(long long value);
// A number padded on the left with spaces to `width` columns; never cut.
void WriteNumberRight(long long value, int width);
void WriteLineEnd();
// `text` followed by a line end.
void WriteLine(const char* text);

// Hands all console output to standard output; a failure stops with 101.
void FlushOutput();

// Stops the program with run-time error 101 for a console write that failed
// with `osError`.
[[noreturn]] void StopOnWriteFailure(int osError);

// Flushes the console and ends the program with `status`.
[[noreturn]] void EndProgram(int status);

}  // namespace common
