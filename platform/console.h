// The text console: buffered screen output with CR LF line ends, keyboard lines
// read from standard input, and Ctrl-C as the break key.
#pragma once

#include <cstddef>

namespace platform {

constexpr std::size_t kConsoleLineLength = 126;  // most characters one typed line delivers

// Installs the break handler, ignores SIGPIPE (a closed pipe becomes a write
// error) and notes whether standard input and output are terminals.
void SetUpConsole();

// Appends bytes to the screen output. Returns 0, or the errno of a failed write.
// A break recorded since the last console operation ends the program here.
int WriteConsole(const char* bytes, std::size_t count);

// Writes CR LF; on a terminal the line is shown at once.
int WriteConsoleLineEnd();

// Hands everything written so far to standard output. Returns 0 or an errno.
int FlushConsole();

// True when a byte typed at the console is kept in the delivered line.
inline bool KeepConsoleByte(unsigned char byte) { return byte >= 32; }

enum class LineStatus { kLine, kEnded, kFailed };

// True when a whole line, or the end of input, is already read ahead, so that
// the next ReadConsoleLine takes it without waiting for the keyboard.
bool ConsoleLineReady();

// Reads one line from standard input, up to a LF. Of its bytes those of code 32
// to 255 are kept, at most the first kConsoleLineLength of them, into `text`;
// `length` tells how many. When input is not a terminal the kept text and CR LF
// are echoed. The first read that meets the end of input writes CR LF and
// returns kEnded, as do all reads after it. kFailed leaves the errno in
// `osError`. A break (Ctrl-C) ends the program with exit status 255.
LineStatus ReadConsoleLine(char (&text)[kConsoleLineLength], std::size_t& length, int& osError);

// Ends the process with `status`. Output not yet flushed is lost.
[[noreturn]] void EndProcess(int status);

// Writes bytes straight to standard output or standard error, bypassing the
// console buffer; errors are ignored (used only for the stop report).
void WriteRawOutput(const char* bytes, std::size_t count);
void WriteRawError(const char* bytes, std::size_t count);

}  // namespace platform
