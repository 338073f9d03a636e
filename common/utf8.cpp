// The one decoder of UTF-8.
#include "common/utf8.h"

namespace common {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::size_t ValidUtf8Length(const unsigned char* chars, std::size_t count) {
    const unsigned char lead = chars[0];
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char lowest = 0x80;    // the range of the byte after the lead
    unsigned char highest = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) lowest = 0xA0;    // shorter forms are overlong
        if (lead == 0xED) highest = 0x9F;   // D800 to DFFF are surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) lowest = 0x90;    // overlong
        if (lead == 0xF4) highest = 0x8F;   // past U+10FFFF
    } else {
        return 0;
    }
    if (count < length || chars[1] < lowest || chars[1] > highest) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(chars[i])) return 0;
    }
    return length;
}

std::uint32_t Utf8CodePoint(const unsigned char* chars, std::size_t length) {
    static const unsigned char kLeadBits[] = {0x7f, 0x7f, 0x1f, 0x0f, 0x07};
    std::uint32_t code = chars[0] & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (chars[i] & 0x3fU);
    return code;
}

}  // namespace common
