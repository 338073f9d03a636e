// JSON output (RFC 8259) through the console output: objects, arrays, keys,
// numbers, null, booleans and strings, with the commas between items written
// by the writer itself. The writer keeps only a stack of flags in the caller's
// record; nothing is allocated.
//
// Strings. Text from a map file (notes, file names) may hold any bytes; it is
// written as valid UTF-8 whatever they are, and nothing is lost:
// - each valid UTF-8 sequence (shortest form, no surrogate, at most U+10FFFF)
//   is written as it is;
// - each byte that is not part of a valid sequence (a stray continuation byte,
//   a lead byte not followed by its continuation bytes, C0, C1, F5 to FF, the
//   lead of an overlong form or of an encoded surrogate such as ED A0 80) is
//   written as the character of the same code in Latin-1, U+0080 to U+00FF,
//   and the bytes after it are read afresh;
// - the quote and the backslash are written \" and \\, the control characters
//   U+0000 to U+001F as \b \t \n \f \r where JSON has a short form and \u00XX
//   otherwise; U+007F is written as it is.
// A page that holds the document inside a <script> element sets
// `escapeMarkup`, which writes < > & as \u003c \u003e \u0026 so that no string
// can end the element; the document means the same.
#pragma once

#include <cstddef>

#include "common/program.h"

namespace common {

constexpr int kMaxJsonDepth = 32;   // objects and arrays open at once
// The document is put together in pieces of up to this many bytes before it
// goes to the console, one console write a piece.
constexpr std::size_t kJsonPieceCapacity = 8192;

struct JsonOut {
    int         depth;                       // open objects and arrays
    bool        hasItem[kMaxJsonDepth + 1];  // per level: an item is written, so the next needs a comma
    bool        afterKey;                    // a key is written; its value comes next, without a comma
    bool        escapeMarkup;
    std::size_t length;                      // bytes held in `piece`
    char        piece[kJsonPieceCapacity];
};

// A new document: nothing open, nothing held.
void BeginJson(JsonOut& out, bool escapeMarkup);
// Hands what the writer holds to the console: at the end of the document, and
// before anything else is written to the console.
void EndJson(const Program& program, JsonOut& out);

void BeginJsonObject(const Program& program, JsonOut& out);
void EndJsonObject(const Program& program, JsonOut& out);
void BeginJsonArray(const Program& program, JsonOut& out);
void EndJsonArray(const Program& program, JsonOut& out);

// `"key":`, inside an object; `key` is plain ASCII of at most 64 characters,
// written as it is.
void WriteJsonKey(const Program& program, JsonOut& out, const char* key);

void WriteJsonNumber(const Program& program, JsonOut& out, long long value);
void WriteJsonNull(const Program& program, JsonOut& out);
void WriteJsonBool(const Program& program, JsonOut& out, bool value);
// `count` bytes of text, any bytes, by the rule above.
void WriteJsonString(const Program& program, JsonOut& out, const char* chars, std::size_t count);
// The same for a text ended by a NUL.
void WriteJsonText(const Program& program, JsonOut& out, const char* text);

// The length of the valid UTF-8 sequence that begins `count` bytes at
// `chars` (count at least 1): 1 to 4, or 0 when its first byte begins none.
int Utf8SequenceLength(const unsigned char* chars, std::size_t count);

}  // namespace common
