// The quick reading of a line of small numbers.
#include "universe/number_line.h"

namespace universe {

bool ScanNumberLine(const TextSource& source, NumberLine& line) {
    if (source.numberByNumber) return false;
    const unsigned char* p = source.next;
    const unsigned char* const end = source.end;
    line.count = 0;
    for (;;) {
        while (p != end && *p == ' ') ++p;
        if (p == end) return false;
        if (*p == '\r') break;
        // One token: a minus, then the digits, then a space or the CR.
        const unsigned char* const start = p;
        const bool negative = *p == '-';
        if (negative) ++p;
        std::int32_t magnitude = 0;
        int digits = 0;
        while (p != end && IsDecimalDigit(*p)) {
            if (++digits > kMaxLineDigits) return false;
            magnitude = magnitude * 10 + (*p - '0');
            ++p;
        }
        if (digits == 0 || p == end || (*p != ' ' && *p != '\r')) return false;
        const std::int32_t value = negative ? -magnitude : magnitude;
        if (value < kMinInt16 || value > kMaxInt16) return false;
        if (line.count < kMaxLineNumbers) {
            line.values[line.count] = static_cast<std::int16_t>(value);
            line.tokenStarts[line.count] = start;
            line.tokenLengths[line.count] = static_cast<std::uint8_t>(p - start);
            ++line.count;
        }
    }
    if (line.count == 0 || end - p < kLineEndBytes || p[1] != '\n') return false;
    line.lineEnd = p;
    return true;
}

void TakeNumberLine(TextSource& source, const NumberLine& line, int taken) {
    const int last = taken - 1;
    source.tokenLength = line.tokenLengths[last];
    for (int i = 0; i < source.tokenLength; ++i) source.token[i] = static_cast<char>(line.tokenStarts[last][i]);
    source.tokenLine = source.line;
    source.badNumber = false;
    source.next = line.lineEnd + kLineEndBytes;
    source.lastTaken = '\n';
    ++source.line;
}

}  // namespace universe
