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

// The plain form, digit by digit, into `chars`, which has room for sizeof
// DecimalText::chars characters; returns how many it wrote. The quick form
// below is tested against it.
std::size_t FormatDecimalPlain(long long value, char* chars);

// The two digits of 0 to 99, in pairs.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of `value`, 0 to 9999, the numbers a map holds: by pairs from a
// table, the quick form of FormatDecimalPlain.
inline std::size_t FormatSmall(unsigned value, char* chars) {
    const unsigned high = value / 100;
    const unsigned low = value % 100;
    if (high == 0) {
        if (low < 10) {
            chars[0] = static_cast<char>('0' + low);
            return 1;
        }
        chars[0] = kDigitPairs[2 * low];
        chars[1] = kDigitPairs[2 * low + 1];
        return 2;
    }
    std::size_t length = 0;
    if (high < 10) {
        chars[length++] = static_cast<char>('0' + high);
    } else {
        chars[length++] = kDigitPairs[2 * high];
        chars[length++] = kDigitPairs[2 * high + 1];
    }
    chars[length++] = kDigitPairs[2 * low];
    chars[length++] = kDigitPairs[2 * low + 1];
    return length;
}

// FormatDecimalPlain's digits, numbers of 0 to 9999 by the quick form (inline:
// the writers of long lines of sector numbers call it for each).
inline std::size_t FormatDecimalInto(long long value, char* chars) {
    if (value >= 0 && value < 10000) return FormatSmall(static_cast<unsigned>(value), chars);
    return FormatDecimalPlain(value, chars);
}

}  // namespace common
