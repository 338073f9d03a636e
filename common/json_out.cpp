// JSON output through the console output.
#include "common/json_out.h"

#include "common/console_out.h"
#include "common/numbers.h"

namespace common {

namespace {

// The document is put together in the record's piece and handed to the
// console a piece at a time, and whole once it is complete.
void HandOn(const Program& program, JsonOut& out) {
    WriteChars(program, out.piece, out.length);
    out.length = 0;
}

// Room for `count` bytes (a few) at the end of the piece.
char* Room(const Program& program, JsonOut& out, std::size_t count) {
    if (count > sizeof out.piece - out.length) HandOn(program, out);
    return out.piece + out.length;
}

void AddByte(const Program& program, JsonOut& out, char c) {
    *Room(program, out, 1) = c;
    ++out.length;
}

// After an item: a complete document, one item at the top, goes on.
void EndItem(const Program& program, JsonOut& out) {
    if (out.depth == 0) HandOn(program, out);
}

// Before an item: its comma after the one before it at this level, unless it
// is the value of a key; the item noted.
void BeginItem(const Program& program, JsonOut& out) {
    if (out.afterKey) {
        out.afterKey = false;
        return;
    }
    if (out.hasItem[out.depth]) AddByte(program, out, ',');
    out.hasItem[out.depth] = true;
}

// `count` bytes, a few.
void Add(const Program& program, JsonOut& out, const char* chars, std::size_t count) {
    char* to = Room(program, out, count);
    for (std::size_t i = 0; i < count; ++i) to[i] = chars[i];
    out.length += count;
}

void Open(const Program& program, JsonOut& out, char bracket) {
    BeginItem(program, out);
    AddByte(program, out, bracket);
    if (out.depth < kMaxJsonDepth) ++out.depth;
    out.hasItem[out.depth] = false;
}

void Close(const Program& program, JsonOut& out, char bracket) {
    AddByte(program, out, bracket);
    if (out.depth > 0) --out.depth;
    EndItem(program, out);
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

int Utf8SequenceLength(const unsigned char* chars, std::size_t count) {
    const unsigned char lead = chars[0];
    if (lead < 0x80) return 1;
    int length = 0;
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
    if (count < static_cast<std::size_t>(length) || chars[1] < lowest || chars[1] > highest) return 0;
    for (int i = 2; i < length; ++i) {
        if (!IsContinuation(chars[i])) return 0;
    }
    return length;
}

void BeginJson(JsonOut& out, bool escapeMarkup) {
    out.depth = 0;
    out.hasItem[0] = false;
    out.afterKey = false;
    out.escapeMarkup = escapeMarkup;
    out.length = 0;
}

void BeginJsonObject(const Program& program, JsonOut& out) { Open(program, out, '{'); }
void EndJsonObject(const Program& program, JsonOut& out) { Close(program, out, '}'); }
void BeginJsonArray(const Program& program, JsonOut& out) { Open(program, out, '['); }
void EndJsonArray(const Program& program, JsonOut& out) { Close(program, out, ']'); }

void WriteJsonKey(const Program& program, JsonOut& out, const char* key) {
    BeginItem(program, out);
    AddByte(program, out, '"');
    for (const char* c = key; *c != '\0'; ++c) AddByte(program, out, *c);
    Add(program, out, "\":", 2);
    out.afterKey = true;
}

void WriteJsonNumber(const Program& program, JsonOut& out, long long value) {
    BeginItem(program, out);
    out.length += FormatDecimalInto(value, Room(program, out, sizeof(DecimalText::chars)));
    EndItem(program, out);
}

void WriteJsonNumbers(const Program& program, JsonOut& out, const std::int16_t* values, int count) {
    for (int i = 0; i < count; ++i) {
        BeginItem(program, out);
        out.length += FormatDecimalInto(values[i], Room(program, out, sizeof(DecimalText::chars)));
    }
    EndItem(program, out);
}

void WriteJsonNull(const Program& program, JsonOut& out) {
    BeginItem(program, out);
    Add(program, out, "null", 4);
    EndItem(program, out);
}

void WriteJsonBool(const Program& program, JsonOut& out, bool value) {
    BeginItem(program, out);
    if (value) {
        Add(program, out, "true", 4);
    } else {
        Add(program, out, "false", 5);
    }
    EndItem(program, out);
}

void WriteJsonString(const Program& program, JsonOut& out, const char* chars, std::size_t count) {
    constexpr const char* kHex = "0123456789abcdef";
    BeginItem(program, out);
    AddByte(program, out, '"');
    const auto* bytes = reinterpret_cast<const unsigned char*>(chars);
    std::size_t i = 0;
    while (i < count) {
        const unsigned char c = bytes[i];
        const int length = Utf8SequenceLength(bytes + i, count - i);
        if (length == 0) {
            // Latin-1: U+0080 to U+00FF in two bytes.
            AddByte(program, out, static_cast<char>(0xC0 | (c >> 6)));
            AddByte(program, out, static_cast<char>(0x80 | (c & 0x3F)));
            ++i;
            continue;
        }
        if (length > 1) {
            for (int k = 0; k < length; ++k) AddByte(program, out, static_cast<char>(bytes[i + static_cast<std::size_t>(k)]));
            i += static_cast<std::size_t>(length);
            continue;
        }
        const char* shortForm = nullptr;
        switch (c) {
            case '"': shortForm = "\\\""; break;
            case '\\': shortForm = "\\\\"; break;
            case '\b': shortForm = "\\b"; break;
            case '\t': shortForm = "\\t"; break;
            case '\n': shortForm = "\\n"; break;
            case '\f': shortForm = "\\f"; break;
            case '\r': shortForm = "\\r"; break;
            default: break;
        }
        const bool markup = out.escapeMarkup && (c == '<' || c == '>' || c == '&');
        if (shortForm != nullptr) {
            AddByte(program, out, shortForm[0]);
            AddByte(program, out, shortForm[1]);
        } else if (c < 0x20 || markup) {
            const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            for (char e : escaped) AddByte(program, out, e);
        } else {
            AddByte(program, out, static_cast<char>(c));
        }
        ++i;
    }
    AddByte(program, out, '"');
    EndItem(program, out);
}

void WriteJsonText(const Program& program, JsonOut& out, const char* text) {
    std::size_t count = 0;
    while (text[count] != '\0') ++count;
    WriteJsonString(program, out, text, count);
}

}  // namespace common
