// The quick reading of a line of small numbers.
#include "universe/number_line.h"

namespace universe {

// The line's CR lies at or before the buffer's last line end, where every
// loop below stops, so no step looks for the end of the buffer; a line that
// begins past it has no line end in the buffer.
bool ScanNumberLine(const TextSource& source, NumberLine& line) {
    if (source.numberByNumber || source.lastLineEnd == nullptr || source.next > source.lastLineEnd) return false;
    const unsigned char* p = source.next;
    int count = 0;
    for (;;) {
        while (*p == ' ') ++p;
        if (*p == '\r') break;
        // One token: a minus, then the digits, then a space or the CR.
        const unsigned char* const start = p;
        const bool negative = *p == '-';
        if (negative) ++p;
        std::int32_t magnitude = 0;
        int digits = 0;
        while (IsDecimalDigit(*p)) {
            if (++digits > kMaxLineDigits) return false;
            magnitude = magnitude * 10 + (*p - '0');
            ++p;
        }
        if (digits == 0 || (*p != ' ' && *p != '\r')) return false;
        const std::int32_t value = negative ? -magnitude : magnitude;
        if (value < kMinInt16 || value > kMaxInt16) return false;
        if (count < kMaxLineNumbers) {
            line.values[count] = static_cast<std::int16_t>(value);
            line.tokenStarts[count] = start;
            line.tokenLengths[count] = static_cast<std::uint8_t>(p - start);
            ++count;
        }
    }
    if (count == 0 || p[1] != '\n') return false;
    line.count = count;
    line.lineEnd = p;
    return true;
}

void TakeNumberLine(TextSource& source, const NumberLine& line, int taken) {
    const int last = taken - 1;
    source.tokenLength = line.tokenLengths[last];
    for (int i = 0; i < source.tokenLength; ++i) source.token[i] = static_cast<char>(line.tokenStarts[last][i]);
    source.tokenLine = source.line;
    source.tokenDropped = 0;
    source.badNumber = false;
    source.next = line.lineEnd + kLineEndBytes;
    source.lastTaken = '\n';
    ++source.line;
}

}  // namespace universe
