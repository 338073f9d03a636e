// Text sources and the five reading operations.
#include "universe/text_input.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/console_out.h"
#include "common/run_error.h"
#include "platform/console.h"
#include "platform/files.h"

namespace universe {

namespace {

constexpr std::size_t kFileBufferSize = 1 << 16;
unsigned char fileBuffer[kFileBufferSize];
// A console line is delivered as its text and CR LF.
unsigned char consoleBuffer[platform::kConsoleLineLength + 2];

constexpr common::StopPlace kNumberPlace {common::kSegmentTextInput, 0x0106};
constexpr common::StopPlace kRangePlace {common::kSegmentTextInput, 0x0201};
constexpr common::StopPlace kReadPlace {common::kSegmentTextInput, 0x0002};

void ResetPosition(TextSource& source, const unsigned char* bytes, std::size_t count) {
    source.next = bytes;
    source.end = bytes + count;
}

// Fetches more bytes into the source's buffer. Returns false when none remain.
// An ended console is still asked, as it ends a prompt written since.
bool Refill(TextSource& source) {
    if (source.physicalEnd && source.kind != SourceKind::kConsole) return false;
    switch (source.kind) {
        case SourceKind::kMemory:
            break;
        case SourceKind::kFile: {
            std::size_t got = 0;
            int error = platform::ReadBytes(source.descriptor, fileBuffer, kFileBufferSize, got);
            if (error != 0) {
                source.osError = error;
            } else if (got > 0) {
                ResetPosition(source, fileBuffer, got);
                return true;
            }
            break;
        }
        case SourceKind::kConsole: {
            char line[platform::kConsoleLineLength];
            std::size_t length = 0;
            int error = 0;
            platform::LineStatus status = platform::ReadConsoleLine(line, length, error);
            if (status == platform::LineStatus::kLine) {
                for (std::size_t i = 0; i < length; ++i) consoleBuffer[i] = static_cast<unsigned char>(line[i]);
                consoleBuffer[length] = '\r';
                consoleBuffer[length + 1] = '\n';
                ResetPosition(source, consoleBuffer, length + 2);
                return true;
            }
            // The screen output written before the read, or its echo, could
            // not be written: that is a failed console write, not a read.
            if (status == platform::LineStatus::kWriteFailed) common::StopOnWriteFailure(error);
            if (status == platform::LineStatus::kFailed) source.osError = error;
            break;
        }
    }
    source.physicalEnd = true;
    ResetPosition(source, source.end, 0);
    return false;
}

inline bool Peek(TextSource& source, unsigned char& c) {
    if (source.next == source.end && !Refill(source)) return false;
    c = *source.next;
    return true;
}

// Counts line ends as an editor would: a CR, or a LF that does not follow a
// CR. `last` is the character taken before `c`.
inline void CountLineEnd(unsigned char c, unsigned char last, long long& line) {
    if (c == '\r' || (c == '\n' && last != '\r')) ++line;
}

// Consumes the character just peeked.
inline void Take(TextSource& source, unsigned char c) {
    ++source.next;
    CountLineEnd(c, source.lastTaken, source.line);
    source.lastTaken = c;
}

void BeginSource(TextSource& source, SourceKind kind, const char* name) {
    source.kind = kind;
    source.descriptor = -1;
    source.name = name;
    source.next = nullptr;
    source.end = nullptr;
    source.physicalEnd = false;
    source.osError = 0;
    source.badNumber = false;
    source.lastTaken = 0;
    source.line = 1;
    source.tokenLine = 1;
    source.tokenLength = 0;
}

// Stops the program when the operating system failed a read of this source.
void CheckOsFailure(TextSource& source) {
    if (source.osError == 0) return;
    static common::Message explanation;
    common::ClearMessage(explanation);
    if (source.kind == SourceKind::kConsole) {
        common::AppendText(explanation, "cannot read standard input: ");
    } else {
        BeginExplanation(source, source.line, explanation);
        common::AppendText(explanation, "cannot read the map: ");
    }
    common::AppendText(explanation, platform::OsErrorText(source.osError));
    common::RunError(platform::DosErrorNumber(source.osError, nullptr), kReadPlace, explanation.text);
}

inline int HexDigitValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses the counted characters of a token. Returns false when they are not a
// number.
bool ParseToken(const char* token, std::size_t length, std::int32_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < length && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    std::uint64_t magnitude = 0;
    if (i < length && token[i] == '$') {
        ++i;
        if (i == length) return false;
        for (; i < length; ++i) {
            int digit = HexDigitValue(static_cast<unsigned char>(token[i]));
            if (digit < 0) return false;
            magnitude = magnitude * 16 + static_cast<std::uint64_t>(digit);
            if (magnitude > 0xFFFFFFFFu) return false;
        }
    } else {
        if (i == length) return false;
        for (; i < length; ++i) {
            unsigned char c = static_cast<unsigned char>(token[i]);
            if (c < '0' || c > '9') return false;
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
            if (magnitude > 2147483647u) return false;
        }
    }
    // The 32 bits read as two's complement, then negated when asked: eight F
    // digits give -1, and "-$FFFFFFFF" gives 1.
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative) bits = 0u - bits;
    value = bits <= 0x7FFFFFFFu ? static_cast<std::int32_t>(bits)
                                : -static_cast<std::int32_t>(~bits) - 1;
    return true;
}

}  // namespace

void OpenMemorySource(TextSource& source, const unsigned char* bytes, std::size_t count, const char* name) {
    BeginSource(source, SourceKind::kMemory, name);
    ResetPosition(source, bytes, count);
}

int OpenFileSource(TextSource& source, const char* name) {
    BeginSource(source, SourceKind::kFile, name);
    ResetPosition(source, fileBuffer, 0);
    return platform::OpenForReading(name, source.descriptor);
}

void OpenConsoleSource(TextSource& source) {
    BeginSource(source, SourceKind::kConsole, "standard input");
    ResetPosition(source, consoleBuffer, 0);
}

void CloseSource(TextSource& source) {
    if (source.kind == SourceKind::kFile && source.descriptor >= 0) {
        platform::CloseFile(source.descriptor);
        source.descriptor = -1;
    }
}

void ReadLineText(TextSource& source, int maxLength, LineText& text) {
    text.length = 0;
    unsigned char c = 0;
    while (text.length < maxLength && text.length < kMaxLineLength && Peek(source, c) && c != '\r' && c != kCtrlZ) {
        Take(source, c);
        text.chars[text.length++] = static_cast<char>(c);
    }
    CheckOsFailure(source);
}

void SkipToNextLine(TextSource& source) {
    // The bytes of the line are scanned in the buffer; only the LF of its
    // line end, which may lie in the next buffer, goes through Peek.
    for (;;) {
        if (source.next == source.end && !Refill(source)) break;
        const unsigned char* p = source.next;
        const unsigned char* const end = source.end;
        unsigned char last = source.lastTaken;
        long long line = source.line;
        bool atCtrlZ = false;
        bool atLineEnd = false;
        while (p != end) {
            unsigned char c = *p;
            if (c == kCtrlZ) {
                atCtrlZ = true;
                break;
            }
            ++p;
            CountLineEnd(c, last, line);
            last = c;
            if (c == '\r') {
                atLineEnd = true;
                break;
            }
        }
        source.next = p;
        source.lastTaken = last;
        source.line = line;
        if (atLineEnd) {
            unsigned char c = 0;
            if (Peek(source, c) && c == '\n') Take(source, c);
            break;
        }
        if (atCtrlZ) break;
    }
    CheckOsFailure(source);
}

void SkipBlanks(TextSource& source) {
    for (;;) {
        if (source.next == source.end && !Refill(source)) return;
        const unsigned char* p = source.next;
        const unsigned char* const end = source.end;
        unsigned char last = source.lastTaken;
        long long line = source.line;
        while (p != end) {
            unsigned char c = *p;
            if (c > ' ' || c == kCtrlZ) break;
            CountLineEnd(c, last, line);
            last = c;
            ++p;
        }
        source.next = p;
        source.lastTaken = last;
        source.line = line;
        if (p != end) return;
    }
}

namespace {

// The common token, after at most one space: an optional minus and one to
// seven decimal digits followed by a blank or a line end, read where it lies
// in the buffer. The digits are found and converted eight bytes at a time,
// without a branch per digit. Returns false, having taken nothing, for
// anything else.
inline bool ReadNumberQuickly(TextSource& source, std::int32_t& value) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const unsigned char* p = source.next;
    if (source.end - p <= 12) return false;
    if (*p == ' ') ++p;
    const unsigned char* digits = p + (*p == '-' ? 1 : 0);
    std::uint64_t word;
    std::memcpy(&word, digits, sizeof word);
    // Digits become 0 to 9; a byte is not a digit when its high half is not
    // zero or its low half is above 9.
    std::uint64_t values = word ^ 0x3030303030303030ull;
    std::uint64_t notDigit = (values | ((values & 0x0F0F0F0F0F0F0F0Full) + 0x0606060606060606ull)) & 0xF0F0F0F0F0F0F0F0ull;
    if (notDigit == 0) return false;
    auto count = static_cast<unsigned>(__builtin_ctzll(notDigit)) / 8u;
    if (count == 0 || digits[count] > ' ') return false;
    // The digits moved to the top bytes, zeros in front of them, then joined
    // in pairs, fours and the eight.
    values <<= 8u * (8u - count);
    values = ((values & 0x0F0F0F0F0F0F0F0Full) * 2561u) >> 8u;
    values = ((values & 0x00FF00FF00FF00FFull) * 6553601u) >> 16u;
    values = ((values & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32u;
    auto magnitude = static_cast<std::int32_t>(values);
    const unsigned char* q = digits + count;
    // The token's characters as ReadNumberSlowly keeps them (the bytes after
    // its length are not part of it).
    std::memcpy(source.token, p, 10);
    source.tokenLength = static_cast<std::uint8_t>(q - p);
    source.tokenLine = source.line;
    source.lastTaken = q[-1];
    source.next = q;
    value = digits != p ? -magnitude : magnitude;
    return true;
#else
    (void)source;
    (void)value;
    return false;
#endif
}

std::int32_t ReadNumberSlowly(TextSource& source) {
    source.tokenLength = 0;
    SkipBlanks(source);
    source.tokenLine = source.line;
    // A token holds no line end, so only the last character taken is kept.
    for (;;) {
        if (source.next == source.end && !Refill(source)) break;
        const unsigned char* p = source.next;
        const unsigned char* const end = source.end;
        std::uint8_t length = source.tokenLength;
        while (p != end && *p > ' ') {
            if (length < kTokenLength) source.token[length++] = static_cast<char>(*p);
            ++p;
        }
        source.tokenLength = length;
        if (p != source.next) source.lastTaken = p[-1];
        source.next = p;
        if (p != end) break;
    }
    if (source.tokenLength == 0) return 0;
    std::int32_t value = 0;
    if (!ParseToken(source.token, source.tokenLength, value)) {
        source.badNumber = true;
        return 0;
    }
    return value;
}

}  // namespace

std::int32_t ReadNumber(TextSource& source) {
    source.badNumber = false;
    std::int32_t value = 0;
    if (ReadNumberQuickly(source, value)) return value;
    return ReadNumberSlowly(source);
}

namespace {

#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define ZENTHORIA_EIGHT_BYTE_DIGITS 1
// The value of `count` (1 to 7) decimal digits at `digits`, whose eight
// bytes are readable: moved to the top bytes behind zeros, then joined in
// pairs, fours and the eight.
inline std::int32_t DigitsValue(const unsigned char* digits, unsigned count) {
    if (count <= 4) {
        // Four bytes are enough: joined in pairs, then the four.
        std::uint32_t word4;
        std::memcpy(&word4, digits, sizeof word4);
        std::uint64_t values = static_cast<std::uint64_t>(word4 ^ 0x30303030u) << (8u * (4u - count));
        values = ((values & 0x0F0F0F0Full) * 2561u) >> 8u;
        values = ((values & 0x00FF00FFull) * 6553601u) >> 16u;
        return static_cast<std::int32_t>(values & 0xFFFFu);
    }
    std::uint64_t word;
    std::memcpy(&word, digits, sizeof word);
    std::uint64_t values = (word ^ 0x3030303030303030ull) << (8u * (8u - count));
    values = ((values & 0x0F0F0F0F0F0F0F0Full) * 2561u) >> 8u;
    values = ((values & 0x00FF00FF00FF00FFull) * 6553601u) >> 16u;
    values = ((values & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32u;
    return static_cast<std::int32_t>(values);
}
#endif

#if defined(__SSE2__) && defined(ZENTHORIA_EIGHT_BYTE_DIGITS)
// The line's 64 bytes are classified sixteen at a time into bit masks (one
// bit a byte): spaces, digits, minus signs and CRs. The tokens' starts and
// ends then come from the masks, and each token is converted on its own.
inline std::uint64_t MaskBits(__m128i byteMask, int part) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(byteMask))) << (16 * part);
}

bool ScanLineNumbersByMasks(const TextSource& source, LineNumbers& numbers) {
    constexpr std::ptrdiff_t kWindow = 64;
    const unsigned char* const p = source.next;
    if (source.end - p < kWindow + 8) return false;
    std::uint64_t spaces = 0, digits = 0, minus = 0, crs = 0;
    // Most lines end within 32 bytes; the second half is classified only
    // for the longer ones.
    for (int part = 0; part < 4; ++part) {
        if (part == 2 && crs != 0) break;
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        __m128i fromZero = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
        __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero);
        spaces |= MaskBits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), part);
        digits |= MaskBits(isDigit, part);
        minus |= MaskBits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')), part);
        crs |= MaskBits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), part);
    }
    if (crs == 0) return false;
    auto cr = static_cast<unsigned>(__builtin_ctzll(crs));
    if (cr + 1 >= kWindow || p[cr + 1] != '\n') return false;
    const std::uint64_t line = (1ull << cr) - 1;
    if (((spaces | digits | minus) & line) != line) return false;
    const std::uint64_t tokens = (digits | minus) & line;
    const std::uint64_t starts = tokens & ~(tokens << 1);
    const std::uint64_t ends = tokens & ~(tokens >> 1);
    // A minus only opens a token, and is never a token by itself.
    if ((minus & line & ~starts) != 0 || (minus & ends) != 0) return false;
    numbers.count = 0;
    std::uint64_t startsLeft = starts;
    std::uint64_t endsLeft = ends;
    while (startsLeft != 0) {
        auto first = static_cast<unsigned>(__builtin_ctzll(startsLeft));
        auto last = static_cast<unsigned>(__builtin_ctzll(endsLeft));
        startsLeft &= startsLeft - 1;
        endsLeft &= endsLeft - 1;
        bool negative = p[first] == '-';
        unsigned digitsFirst = first + (negative ? 1u : 0u);
        unsigned count = last + 1 - digitsFirst;
        if (count > 5) return false;
        std::int32_t magnitude = DigitsValue(p + digitsFirst, count);
        std::int32_t value = negative ? -magnitude : magnitude;
        if (value < -32768 || value > 32767) return false;
        if (numbers.count < kMaxLineNumbers) {
            numbers.values[numbers.count] = static_cast<std::int16_t>(value);
            numbers.tokenStarts[numbers.count] = p + first;
            numbers.tokenLengths[numbers.count] = static_cast<std::uint8_t>(last + 1 - first);
            ++numbers.count;
        }
    }
    if (numbers.count == 0) return false;
    numbers.lineEnd = p + cr;
    return true;
}
#endif

}  // namespace

bool ScanLineNumbers(const TextSource& source, LineNumbers& numbers) {
#if defined(__SSE2__) && defined(ZENTHORIA_EIGHT_BYTE_DIGITS)
    if (ScanLineNumbersByMasks(source, numbers)) return true;
#endif
#if defined(ZENTHORIA_EIGHT_BYTE_DIGITS)
    constexpr std::ptrdiff_t kLongestQuickLine = 160;
    const unsigned char* p = source.next;
    const unsigned char* const end = source.end;
    // Eight bytes are read at every token, so the line and its LF must end
    // before the last eight bytes of the buffer.
    if (end - p <= 16) return false;
    const unsigned char* const limit = end - p > kLongestQuickLine + 8 ? p + kLongestQuickLine : end - 8;
    numbers.count = 0;
    while (p < limit) {
        const unsigned char* start = p;
        bool negative = *p == '-';
        p += negative ? 1 : 0;
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        std::uint64_t values = word ^ 0x3030303030303030ull;
        std::uint64_t notDigit =
            (values | ((values & 0x0F0F0F0F0F0F0F0Full) + 0x0606060606060606ull)) & 0xF0F0F0F0F0F0F0F0ull;
        if (notDigit == 0) return false;
        auto count = static_cast<unsigned>(__builtin_ctzll(notDigit)) / 8u;
        if (count == 0 || count > 5) return false;
        p += count;
        if (*p != ' ' && *p != '\r') return false;
        std::int32_t magnitude = DigitsValue(p - count, count);
        std::int32_t value = negative ? -magnitude : magnitude;
        if (value < -32768 || value > 32767) return false;
        if (numbers.count < kMaxLineNumbers) {
            numbers.values[numbers.count] = static_cast<std::int16_t>(value);
            numbers.tokenStarts[numbers.count] = start;
            numbers.tokenLengths[numbers.count] = static_cast<std::uint8_t>(p - start);
            ++numbers.count;
        }
        while (p < limit && *p == ' ') ++p;
        if (*p == '\r') {
            if (p + 1 >= limit || p[1] != '\n') return false;
            numbers.lineEnd = p;
            return true;
        }
    }
    return false;
#else
    (void)source;
    (void)numbers;
    return false;
#endif
}

void TakeLineNumbers(TextSource& source, const LineNumbers& numbers, int taken) {
    const int last = taken - 1;
    // A token is at most six characters, and eight bytes from its start are
    // always in the buffer (the scan demanded them).
    std::memcpy(source.token, numbers.tokenStarts[last], 8);
    source.tokenLength = numbers.tokenLengths[last];
    source.tokenLine = source.line;
    source.badNumber = false;
    source.next = numbers.lineEnd + 2;
    source.lastTaken = '\n';
    ++source.line;
}

unsigned char ReadChar(TextSource& source) {
    unsigned char c = kCtrlZ;
    if (Peek(source, c)) {
        Take(source, c);
    } else {
        c = kCtrlZ;
    }
    CheckOsFailure(source);
    return c;
}

bool AtEndOfData(TextSource& source) {
    unsigned char c = 0;
    bool atEnd = !Peek(source, c) || c == kCtrlZ;
    CheckOsFailure(source);
    return atEnd;
}

void BeginExplanation(const TextSource& source, long long line, common::Message& message) {
    if (source.kind == SourceKind::kConsole) return;
    common::AppendText(message, source.name);
    common::AppendText(message, ":");
    common::AppendNumber(message, line);
    common::AppendText(message, ": ");
}

void EndNumberRead(TextSource& source, const char* field) {
    CheckOsFailure(source);
    if (!source.badNumber) return;
    static common::Message explanation;
    common::ClearMessage(explanation);
    BeginExplanation(source, source.tokenLine, explanation);
    common::AppendText(explanation, field);
    common::AppendText(explanation, " ");
    common::AppendQuoted(explanation, source.token, source.tokenLength);
    common::AppendText(explanation, " is not a number");
    common::RunError(106, kNumberPlace, explanation.text);
}

std::int32_t ReadField(TextSource& source, std::int32_t lo, std::int32_t hi, const char* field) {
    std::int32_t value = ReadNumber(source);
    if (value < lo || value > hi) {
        static common::Message explanation;
        common::ClearMessage(explanation);
        BeginExplanation(source, source.tokenLine, explanation);
        common::AppendText(explanation, field);
        common::AppendText(explanation, " ");
        if (source.tokenLength == 0) {
            common::AppendText(explanation, "is missing (the data ends before it)");
        } else if (source.badNumber) {
            common::AppendQuoted(explanation, source.token, source.tokenLength);
            common::AppendText(explanation, " is not a number from ");
        } else {
            common::AppendNumber(explanation, value);
            common::AppendText(explanation, " is outside ");
        }
        if (source.tokenLength != 0) {
            common::AppendNumber(explanation, lo);
            common::AppendText(explanation, " to ");
            common::AppendNumber(explanation, hi);
        }
        common::RunError(201, kRangePlace, explanation.text);
    }
    if (source.osError != 0 || source.badNumber) EndNumberRead(source, field);
    return value;
}

}  // namespace universe
