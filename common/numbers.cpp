// Decimal text of whole numbers.
#include "common/numbers.h"

namespace common {

// The digits are counted first and then written from the last one back, each
// in its place.
namespace {

// The two digits of 0 to 99, in pairs.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of `value`, 0 to 9999, the numbers a map holds: by pairs from a
// table, the quick form of the one below.
std::size_t FormatSmall(unsigned value, char* chars) {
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

}  // namespace

std::size_t FormatDecimalPlain(long long value, char* chars) {
    // Work on the magnitude as unsigned so the most negative value is exact.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::size_t digits = 1;
    for (unsigned long long bound = 10; digits < 20 && magnitude >= bound; bound *= 10) ++digits;
    std::size_t sign = value < 0 ? 1 : 0;
    if (sign != 0) chars[0] = '-';
    const std::size_t length = sign + digits;
    for (std::size_t place = length; place > sign; --place) {
        chars[place - 1] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    return length;
}

std::size_t FormatDecimalInto(long long value, char* chars) {
    if (value >= 0 && value < 10000) return FormatSmall(static_cast<unsigned>(value), chars);
    return FormatDecimalPlain(value, chars);
}

void FormatDecimal(long long value, DecimalText& text) { text.length = FormatDecimalInto(value, text.chars); }

}  // namespace common
