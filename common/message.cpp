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

}  // namespace common
