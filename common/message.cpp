// Fixed-size explanation text.
#include "common/message.h"

#include "common/numbers.h"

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

bool ShownPlain(unsigned char byte) { return byte > 32 && byte < 127; }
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

void AppendFileName(Message& message, const char* name) {
    bool plain = name[0] != '\0';
    for (const char* p = name; *p != '\0'; ++p) plain = plain && ShownPlain(static_cast<unsigned char>(*p));
    if (plain) {
        AppendText(message, name);
    } else {
        AppendOperand(message, name);
    }
}

}  // namespace common
