// Decimal text of whole numbers, shared by the console and the explanations.
#pragma once

#include <cstddef>

namespace common {

struct DecimalText {
    std::size_t length;    // characters in chars
    char        chars[24]; // sign and digits, no terminator
};

// Writes `value` in decimal without leading blanks.
void FormatDecimal(long long value, DecimalText& text);

// The same into `chars`, which has room for sizeof DecimalText::chars
// characters; returns how many it wrote. Numbers of 0 to 9999 take a quick
// path beside the plain one.
std::size_t FormatDecimalInto(long long value, char* chars);

// The plain form, digit by digit, against which the quick one is tested.
std::size_t FormatDecimalPlain(long long value, char* chars);

}  // namespace common
