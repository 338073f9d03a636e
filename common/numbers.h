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

}  // namespace common
