// A fixed-size text buffer for the explanation lines written to standard
// error. Appending past its capacity cuts the text; it never allocates.
#pragma once

#include <cstddef>

namespace common {

constexpr std::size_t kMessageCapacity = 8192;

struct Message {
    std::size_t length;               // characters held, always below kMessageCapacity
    char        text[kMessageCapacity];  // NUL-terminated
};

void ClearMessage(Message& message);
void AppendText(Message& message, const char* text);
void AppendChars(Message& message, const char* chars, std::size_t count);
void AppendNumber(Message& message, long long value);

// What stands before word `place` (0 first) of `count` words joined as
// "a, b or c": nothing, ", " or, before the last, " or ".
const char* ChoiceSeparator(int place, int count);

// Appends `chars` between double quotes, with bytes outside printable ASCII
// written as \xNN so that a line of stray bytes stays one readable line.
void AppendQuoted(Message& message, const char* chars, std::size_t count);

// Appends a file name as a reader can see it whole: unchanged when it is not
// empty and every byte is printable ASCII other than a blank; else quoted as
// AppendOperand quotes, the way GNU ls and coreutils messages quote names:
// 'examples/sol-frontier.dat ', 'map'$'\r''.dat' or ''.
void AppendFileName(Message& message, const char* name);

// Appends a word of the command line (an operand, an option or its value)
// always quoted, as coreutils quotes operands: between single quotes, a quote
// in it as '\'', and each byte a terminal does not show (a control byte, DEL,
// a byte above 127) outside the quotes as $'\NNN' in octal (\t, \n, \r by
// name): '42', '1'$'\n''2'.
void AppendOperand(Message& message, const char* word);

}  // namespace common
