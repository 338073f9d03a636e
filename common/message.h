// A fixed-size text buffer for the explanation lines written to standard
// error. Appending past its capacity cuts the text; it never allocates.
#pragma once

#include <cstddef>

#include "common/program.h"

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

// The length of the UTF-8 character that `text` begins with when it is a
// valid one of two bytes or more (the shortest form of a code point up to
// U+10FFFF, not a surrogate) that a terminal shows; else 0. Not shown: the
// controls U+0080 to U+009F, the line and paragraph separators U+2028 and
// U+2029, and the noncharacters U+FDD0 to U+FDEF and U+xFFFE, U+xFFFF.
std::size_t ShownUtf8Length(const char* text);

// Appends a file name as coreutils (ls --quoting-style=shell-escape) shows
// it, so that a reader sees it whole and a shell given it back reads the
// same name. A character is shown as it is when it is printable ASCII or,
// under kUtf8, a valid UTF-8 character ShownUtf8Length takes; every other
// byte is escaped. Safe characters are letters, digits, the non-ASCII
// characters shown and % + , - . / : @ ] _. The name is written plain when it
// is not empty and each character is safe, a # or ~ not first, or a { or }
// not alone: examples/sol-frontier.dat, Sektör.dat under kUtf8. Else it is
// quoted: between double quotes when it holds a single quote and the rest
// are safe characters, blanks, or a first # or ~: "it's a map"; else between
// single quotes, a quote in it written as
// '\'', and each run of escaped bytes as one $'...' piece in the quotes' stead,
// \a \b \t \n \v \f \r by name and the rest as \NNN in octal:
// 'it'\''s;x.dat', 'map'$'\r''.dat', 'Sekt'$'\303\266''r.dat' under kBytes,
// ''$'\001''x' or ''.
void AppendFileName(Message& message, const char* name, NameCharset charset);

// Appends a word of the command line (an operand, an option or its value)
// always quoted, byte by byte: between single quotes, a quote
// in it as '\'', and each byte a terminal does not show (a control byte, DEL,
// a byte above 127) outside the quotes as $'\NNN' in octal (\t, \n, \r by
// name): '42', '1'$'\n''2'.
void AppendOperand(Message& message, const char* word);

}  // namespace common
