// JSON output through the console output.
#include "common/json_out.h"

#include <cstring>

#include "common/console_out.h"
#include "common/numbers.h"

namespace common {

namespace {

constexpr std::size_t kLongestKey = 64;

// Room for `count` more bytes in the piece, handing it on when it has none.
char* Room(const Program& program, JsonOut& out, std::size_t count) {
    if (out.length + count > kJsonPieceCapacity) {
        WriteChars(program, out.piece, out.length);
        out.length = 0;
    }
    return out.piece + out.length;
}

void Add(const Program& program, JsonOut& out, const char* chars, std::size_t count) {
    std::memcpy(Room(program, out, count), chars, count);
    out.length += count;
}

// Before an item: the comma after the one before it at this level, unless it
// is the value of a key. The caller has made room for one more byte.
void BeginItem(JsonOut& out) {
    if (out.afterKey) {
        out.afterKey = false;
        return;
    }
    if (out.hasItem[out.depth]) out.piece[out.length++] = ',';
    out.hasItem[out.depth] = true;
}

void Open(const Program& program, JsonOut& out, char bracket) {
    Room(program, out, 2);
    BeginItem(out);
    out.piece[out.length++] = bracket;
    if (out.depth < kMaxJsonDepth) ++out.depth;
    out.hasItem[out.depth] = false;
}

void Close(const Program& program, JsonOut& out, char bracket) {
    Add(program, out, &bracket, 1);
    if (out.depth > 0) --out.depth;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

constexpr std::size_t kLongestEscape = 6;   // \u00XX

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

void EndJson(const Program& program, JsonOut& out) {
    WriteChars(program, out.piece, out.length);
    out.length = 0;
}

void BeginJsonObject(const Program& program, JsonOut& out) { Open(program, out, '{'); }
void EndJsonObject(const Program& program, JsonOut& out) { Close(program, out, '}'); }
void BeginJsonArray(const Program& program, JsonOut& out) { Open(program, out, '['); }
void EndJsonArray(const Program& program, JsonOut& out) { Close(program, out, ']'); }

void WriteJsonKey(const Program& program, JsonOut& out, const char* key) {
    std::size_t count = std::strlen(key);
    if (count > kLongestKey) count = kLongestKey;
    Room(program, out, count + 4);
    BeginItem(out);
    char* room = out.piece + out.length;
    room[0] = '"';
    std::memcpy(room + 1, key, count);
    room[count + 1] = '"';
    room[count + 2] = ':';
    out.length += count + 3;
    out.afterKey = true;
}

void WriteJsonNumber(const Program& program, JsonOut& out, long long value) {
    Room(program, out, 1 + sizeof(DecimalText::chars));
    BeginItem(out);
    out.length += FormatDecimalInto(value, out.piece + out.length);
}

void WriteJsonNull(const Program& program, JsonOut& out) {
    Room(program, out, 5);
    BeginItem(out);
    std::memcpy(out.piece + out.length, "null", 4);
    out.length += 4;
}

void WriteJsonBool(const Program& program, JsonOut& out, bool value) {
    Room(program, out, 6);
    BeginItem(out);
    const std::size_t count = value ? 4 : 5;
    std::memcpy(out.piece + out.length, value ? "true" : "false", count);
    out.length += count;
}

void WriteJsonString(const Program& program, JsonOut& out, const char* chars, std::size_t count) {
    constexpr const char* kHex = "0123456789abcdef";
    Room(program, out, 2);
    BeginItem(out);
    out.piece[out.length++] = '"';
    const auto* bytes = reinterpret_cast<const unsigned char*>(chars);
    std::size_t i = 0;
    while (i < count) {
        const unsigned char c = bytes[i];
        const int length = Utf8SequenceLength(bytes + i, count - i);
        char* room = Room(program, out, kLongestEscape);
        if (length == 0) {
            // Latin-1: U+0080 to U+00FF in two bytes.
            room[0] = static_cast<char>(0xC0 | (c >> 6));
            room[1] = static_cast<char>(0x80 | (c & 0x3F));
            out.length += 2;
            ++i;
            continue;
        }
        if (length > 1) {
            std::memcpy(room, chars + i, static_cast<std::size_t>(length));
            out.length += static_cast<std::size_t>(length);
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
            room[0] = shortForm[0];
            room[1] = shortForm[1];
            out.length += 2;
        } else if (c < 0x20 || markup) {
            const char escaped[kLongestEscape] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            std::memcpy(room, escaped, kLongestEscape);
            out.length += kLongestEscape;
        } else {
            room[0] = static_cast<char>(c);
            out.length += 1;
        }
        ++i;
    }
    Add(program, out, "\"", 1);
}

void WriteJsonText(const Program& program, JsonOut& out, const char* text) {
    WriteJsonString(program, out, text, std::strlen(text));
}

}  // namespace common
