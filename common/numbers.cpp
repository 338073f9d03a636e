// Decimal text of whole numbers.
#include "common/numbers.h"

namespace common {

void FormatDecimal(long long value, DecimalText& text) {
    char reversed[24];
    std::size_t count = 0;
    // Work on the magnitude as unsigned so the most negative value is exact.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    text.length = 0;
    if (value < 0) text.chars[text.length++] = '-';
    while (count > 0) text.chars[text.length++] = reversed[--count];
}

}  // namespace common
