// Decimal text of whole numbers.
#include "common/numbers.h"

namespace common {

// The digits are counted first and then written from the last one back, each
// in its place.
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

void FormatDecimal(long long value, DecimalText& text) { text.length = FormatDecimalInto(value, text.chars); }

}  // namespace common
