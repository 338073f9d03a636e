// The quick reading of a line of small numbers: a sector or port line taken in
// one pass where it lies wholly in the buffer, in place of a ReadNumber per
// number and a SkipToNextLine. It reads exactly what those would read; a line
// of any other form is left to them.
#pragma once

#include <cstdint>

#include "universe/text_input.h"

namespace universe {

constexpr int kMaxLineNumbers = 10;    // tokens of one line kept (a sector line has at most 10)
constexpr int kMaxLineDigits = 5;      // digits of a token: 32767 has five
// The line's CR and the LF after it must both lie in the buffer, so that the
// line end is taken as SkipToNextLine takes it.
constexpr int kLineEndBytes = 2;

struct NumberLine {
    int                  count;                          // tokens kept, 1 to kMaxLineNumbers
    std::int16_t         values[kMaxLineNumbers];
    const unsigned char* tokenStarts[kMaxLineNumbers];
    std::uint8_t         tokenLengths[kMaxLineNumbers];
    const unsigned char* lineEnd;                        // the CR
};

// Scans the line at the read position (after SkipBlanks). It is a number line
// when, up to its CR, it holds only spaces and at least one token of an
// optional minus and one to five decimal digits, each within the signed 16-bit
// range, and its CR and LF are in the buffer. Returns false otherwise, or when
// the source reads number by number; nothing is consumed either way.
bool ScanNumberLine(const TextSource& source, NumberLine& line);

// Consumes a scanned line as `taken` ReadNumber calls (1 to line.count) and a
// SkipToNextLine would, leaving the source as they leave it.
void TakeNumberLine(TextSource& source, const NumberLine& line, int taken);

}  // namespace universe
