// The UTF-8 rule shared by the JSON writer (which escapes what is not valid)
// and the shown file names and titles (which show what is valid and shown).
#pragma once

#include <cstddef>
#include <cstdint>

namespace common {

// The length of the valid UTF-8 character that the `count` bytes at `chars`
// (count at least 1) begin with: 1 for ASCII, 2 to 4 for the shortest form of
// a code point up to U+10FFFF that is not a surrogate; 0 when they begin none.
// The bytes are read in order and the reading stops at the first that does
// not fit, so a NUL ends it as any byte that is no continuation does.
std::size_t ValidUtf8Length(const unsigned char* chars, std::size_t count);

// The code point of the valid character of `length` bytes (ValidUtf8Length's
// answer) at `chars`.
std::uint32_t Utf8CodePoint(const unsigned char* chars, std::size_t length);

}  // namespace common
