// Fixed-size explanation text.
#include "common/message.h"

#include <cstdint>

#include "common/numbers.h"
#include "common/utf8.h"

namespace common {

void ClearMessage(Message& message) {
    message.length = 0;
    message.text[0] = '\0';
}

void AppendChars(Message& message, const char* chars, std::size_t count) {
    std::size_t room = kMessageCapacity - 1 - message.length;
    if (count > room) count = room;
    for (std::size_t i = 0; i < count; ++i) message.text[message.length + i] = chars[i];
    message.length += count;
    message.text[message.length] = '\0';
}

void AppendText(Message& message, const char* text) {
    std::size_t count = 0;
    while (text[count] != '\0') ++count;
    AppendChars(message, text, count);
}

void AppendNumber(Message& message, long long value) {
    DecimalText digits;
    FormatDecimal(value, digits);
    AppendChars(message, digits.chars, digits.length);
}

const char* ChoiceSeparator(int place, int count) {
    if (place == 0) return "";
    return place == count - 1 ? " or " : ", ";
}

void AppendQuoted(Message& message, const char* chars, std::size_t count) {
    static const char kHex[] = "0123456789abcdef";
    AppendChars(message, "\"", 1);
    for (std::size_t i = 0; i < count; ++i) {
        auto byte = static_cast<unsigned char>(chars[i]);
        if (byte >= 32 && byte < 127 && byte != '"' && byte != '\\') {
            AppendChars(message, &chars[i], 1);
        } else {
            char escaped[4] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
            AppendChars(message, escaped, 4);
        }
    }
    AppendChars(message, "\"", 1);
}

namespace {

bool ShownInQuotes(unsigned char byte) { return byte >= 32 && byte < 127; }

void AppendEscapedByte(Message& message, unsigned char byte) {
    AppendText(message, "$'\\");
    switch (byte) {
        case '\t': AppendText(message, "t"); break;
        case '\n': AppendText(message, "n"); break;
        case '\r': AppendText(message, "r"); break;
        default: {
            char octal[3] = {static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
                             static_cast<char>('0' + (byte & 7))};
            AppendChars(message, octal, 3);
        }
    }
    AppendText(message, "'");
}

}  // namespace

void AppendOperand(Message& message, const char* word) {
    bool inQuotes = false;
    for (const char* p = word; *p != '\0'; ++p) {
        auto byte = static_cast<unsigned char>(*p);
        if (!ShownInQuotes(byte)) {
            if (inQuotes) AppendText(message, "'");
            inQuotes = false;
            AppendEscapedByte(message, byte);
            continue;
        }
        if (!inQuotes) AppendText(message, "'");
        inQuotes = true;
        if (byte == '\'') {
            AppendText(message, "'\\''");
        } else {
            AppendChars(message, p, 1);
        }
    }
    if (inQuotes) AppendText(message, "'");
    if (word[0] == '\0') AppendText(message, "''");
}

std::size_t ShownUtf8Length(const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t count = 0;   // the bytes up to the NUL, at most four
    while (count < 4 && bytes[count] != '\0') ++count;
    if (count == 0) return 0;
    const std::size_t length = ValidUtf8Length(bytes, count);
    if (length < 2) return 0;
    const std::uint32_t code = Utf8CodePoint(bytes, length);
    if (code <= 0x9f || code == 0x2028 || code == 0x2029 || (code >= 0xfdd0 && code <= 0xfdef) ||
        (code & 0xfffeU) == 0xfffe) {
        return 0;
    }
    return length;
}

namespace {

// A character that no shell reads as anything but itself, wherever it stands.
bool IsSafe(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '%' || c == '+' ||
           c == ',' || c == '-' || c == '.' || c == '/' || c == ':' || c == '@' || c == ']' || c == '_';
}

// The length of the character at `p` that is shown as it is under `charset`
// (1 for printable ASCII), or 0 for a byte to escape.
std::size_t ShownLength(const char* p, NameCharset charset) {
    auto byte = static_cast<unsigned char>(*p);
    if (byte >= 32 && byte < 127) return 1;
    return charset == NameCharset::kUtf8 ? ShownUtf8Length(p) : 0;
}

// A byte inside a $'...' piece.
void AppendEscape(Message& message, unsigned char byte) {
    static const char kNamed[] = "abtnvfr";  // the bytes 7 to 13
    if (byte >= 7 && byte <= 13) {
        char named[2] = {'\\', kNamed[byte - 7]};
        AppendChars(message, named, 2);
        return;
    }
    char octal[4] = {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
                     static_cast<char>('0' + (byte & 7))};
    AppendChars(message, octal, 4);
}

}  // namespace

void AppendFileName(Message& message, const char* name, NameCharset charset) {
    bool plain = name[0] != '\0';
    bool holdsQuote = false;
    bool doubleQuotable = true;
    std::size_t step = 1;
    for (const char* p = name; *p != '\0'; p += step) {
        const std::size_t shown = ShownLength(p, charset);
        step = shown == 0 ? 1 : shown;
        const auto c = static_cast<unsigned char>(*p);
        if (shown > 1 || IsSafe(c)) continue;
        if (shown == 0) {
            plain = false;
            doubleQuotable = false;
        } else if (c == '#' || c == '~') {
            if (p == name) {
                plain = false;
            } else {
                doubleQuotable = false;
            }
        } else if (c == '{' || c == '}') {
            if (p == name && p[1] == '\0') plain = false;
            doubleQuotable = false;
        } else {
            plain = false;
            if (c == '\'') {
                holdsQuote = true;
            } else if (c != ' ') {
                doubleQuotable = false;
            }
        }
    }
    if (plain) {
        AppendText(message, name);
        return;
    }
    if (holdsQuote && doubleQuotable) {
        AppendText(message, "\"");
        AppendText(message, name);
        AppendText(message, "\"");
        return;
    }
    AppendText(message, "'");
    bool inEscapes = false;  // a $'...' piece is open
    for (const char* p = name; *p != '\0'; p += step) {
        const std::size_t shown = ShownLength(p, charset);
        step = shown == 0 ? 1 : shown;
        if (shown == 0) {
            if (!inEscapes) AppendText(message, "'$'");
            inEscapes = true;
            AppendEscape(message, static_cast<unsigned char>(*p));
        } else if (*p == '\'') {
            AppendText(message, "'\\''");
            inEscapes = false;
        } else {
            if (inEscapes) AppendText(message, "''");
            inEscapes = false;
            AppendChars(message, p, shown);
        }
    }
    AppendText(message, "'");
}

}  // namespace common
