// The quick number line against the reference reading: ReadNumber per number
// and SkipToNextLine, on the same bytes. Wherever the scan takes a line it must
// leave the values and the source exactly as the reference leaves them, and it
// must take every line of its form whose line end lies in the buffer.
#include "universe/number_line.h"

#include "tests/programs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using universe::TextSource;

// What a reading leaves: the values read and the state of the source.
struct Outcome {
    std::vector<std::int32_t> values;
    bool                      badNumber = false;
    std::ptrdiff_t            offset = 0;
    long long                 line = 0;
    long long                 tokenLine = 0;
    int                       lastTaken = 0;
    std::string               token;
};

bool operator==(const Outcome& a, const Outcome& b) {
    return a.values == b.values && a.badNumber == b.badNumber && a.offset == b.offset && a.line == b.line &&
           a.tokenLine == b.tokenLine && a.lastTaken == b.lastTaken && a.token == b.token;
}

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "values";
    for (std::int32_t v : o.values) out << ' ' << v;
    return out << (o.badNumber ? " bad" : "") << ", offset " << o.offset << ", line " << o.line << ", token line "
               << o.tokenLine << ", last " << o.lastTaken << ", token \"" << o.token << '"';
}

void Finish(const TextSource& source, const unsigned char* bytes, Outcome& outcome) {
    outcome.offset = source.next - bytes;
    outcome.line = source.line;
    outcome.tokenLine = source.tokenLine;
    outcome.lastTaken = source.lastTaken;
    outcome.token.assign(source.token, source.tokenLength);
}

// The source over `visible` bytes of `held`, moved past the first line when
// there is a line before the one tested, then past the blanks.
void OpenAt(TextSource& source, const std::string& held, std::size_t visible, bool lineBefore) {
    universe::OpenMemorySource(programs::kTrails, reinterpret_cast<const unsigned char*>(held.data()), visible, "mem",
                               source);
    if (lineBefore) universe::SkipToNextLine(source);
    universe::SkipBlanks(source);
}

Outcome ByReference(const std::string& held, std::size_t visible, bool lineBefore, int taken) {
    TextSource source;
    OpenAt(source, held, visible, lineBefore);
    source.numberByNumber = true;
    Outcome outcome;
    for (int i = 0; i < taken; ++i) {
        outcome.values.push_back(universe::ReadNumber(source));
        outcome.badNumber = outcome.badNumber || source.badNumber;
    }
    universe::SkipToNextLine(source);
    Finish(source, reinterpret_cast<const unsigned char*>(held.data()), outcome);
    return outcome;
}

// Whether the line is of the quick form, told from its text alone: tokens of
// an optional minus and one to five digits within 16 bits, spaces between,
// then CR and LF both within the visible bytes.
bool OfQuickForm(const std::string& line, bool lineEndVisible) {
    const std::size_t cr = line.find('\r');
    if (!lineEndVisible || cr == std::string::npos || line.compare(cr, 2, "\r\n") != 0) return false;
    int tokens = 0;
    std::size_t i = 0;
    while (i < cr) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (line[i] == '-') ++i;
        const std::size_t digits = i;
        while (i < cr && line[i] >= '0' && line[i] <= '9') ++i;
        if (i == digits || i - digits > 5 || (i < cr && line[i] != ' ')) return false;
        long value = std::strtol(line.substr(start, i - start).c_str(), nullptr, 10);
        if (value < -32768 || value > 32767) return false;
        ++tokens;
    }
    return tokens > 0;
}

// Runs one line in one placing through both readings.
void Compare(const std::string& line, const std::string& before, const std::string& after, bool cutBeforeLf,
             const std::string& label) {
    const std::string held = before + line + after;
    std::size_t visible = held.size();
    // Cut: the buffer ends right after the line's CR, with its LF beyond the
    // end where an overrun would find it.
    if (cutBeforeLf) visible = before.size() + line.find('\r') + 1;
    const bool lineEndVisible = line.find("\r\n") != std::string::npos &&
                                before.size() + line.find("\r\n") + 2 <= visible;

    TextSource source;
    OpenAt(source, held, visible, !before.empty());
    universe::NumberLine scanned;
    const bool takenQuickly = universe::ScanNumberLine(source, scanned);
    EXPECT_EQ(takenQuickly, OfQuickForm(line, lineEndVisible)) << label;
    if (!takenQuickly) return;
    for (int taken = 1; taken <= scanned.count; ++taken) {
        Outcome reference = ByReference(held, visible, !before.empty(), taken);
        EXPECT_FALSE(reference.badNumber) << label;
        TextSource quick;
        OpenAt(quick, held, visible, !before.empty());
        universe::NumberLine again;
        ASSERT_TRUE(universe::ScanNumberLine(quick, again)) << label;
        Outcome outcome;
        outcome.values.assign(again.values, again.values + taken);
        universe::TakeNumberLine(quick, again, taken);
        Finish(quick, reinterpret_cast<const unsigned char*>(held.data()), outcome);
        EXPECT_EQ(outcome, reference) << label << ", " << taken << " taken";
    }
}

// Every line in every placing: alone at the end of the data, with a line
// before it, with more lines after it, and cut before its LF.
void CompareEverywhere(const std::string& line) {
    const std::string more = "5 1 5 -1 0\r\n6 1 6 -1 0\r\n";
    const std::string label = "line \"" + line + "\"";
    Compare(line, "", "", false, label + " at the end");
    Compare(line, "1 2 3\r\n", more, false, label + " mid-file");
    Compare(line, "", more, false, label + " first, more after");
    if (line.find('\r') != std::string::npos) Compare(line, "1 2 3\r\n", more, true, label + " cut before its LF");
}

// The tokens of the number syntax, the edges of the 16-bit fields and the
// forms the quick line must step aside for.
const char* const kTokens[] = {
    "0",      "7",      "-0",     "42",     "-0012",  "00000",  "000000", "+5",    "+$1f",  "$ffff",
    "$FFFF",  "$0",     "-$1",    "12,13",  "12a",    "1.5",    "--3",    "-",     "+",     "$",
    "1-",     "32767",  "32768",  "-32768", "-32769", "99999",  "-99999", "100000", "1000", "1001",
    "2147483647", "2147483648", "-2147483648", "\xe9", "0x10",
};

TEST(NumberLine, EveryTokenOfTheSyntaxReadsAsReadNumberReadsIt) {
    for (const char* token : kTokens) {
        CompareEverywhere(std::string(token) + "\r\n");
        CompareEverywhere(std::string("1 ") + token + " 3\r\n");
        CompareEverywhere(std::string(token) + " 2 3 -1 0\r\n");
    }
}

TEST(NumberLine, TokensOfOneTo33CharactersWithSignsDollarsAndLeadingZeros) {
    for (int length = 1; length <= 33; ++length) {
        const std::string zeros(static_cast<std::size_t>(length - 1), '0');
        for (const std::string& token : {zeros + "7", "-" + zeros + "7", "+" + zeros + "7", "$" + zeros + "f",
                                         std::string(static_cast<std::size_t>(length), '9'),
                                         "-" + std::string(static_cast<std::size_t>(length), '3')}) {
            CompareEverywhere("3 " + token + " 1 -1 0\r\n");
        }
    }
}

TEST(NumberLine, BlanksTabsAndLineEndsBetweenTokens) {
    const char* const lines[] = {
        "1 2 2 3 -1 0\r\n", "1  2   2 3 -1 0   \r\n", "1\t2 2 3 -1 0\r\n", "1 2 2 3 -1 0\t\r\n",
        "1 2\r\n2 3 -1 0\r\n", "1 2 2 3 -1 0\r", "1 2 2 3 -1 0\n", "1 2 2 3 -1 0\r\r\n", "1 2 2 3\x1a -1 0\r\n",
        "1 2 2 3 -1 0 \x1a\r\n", "1 0 -1 0\r\n", "1 6 2 3 4 5 6 7 8 0\r\n", "1 2 3 4 5 6 7 8 9 10 11 12\r\n",
        "1 2 2 3 -1 0 garbage\r\n", "-1\r\n",
    };
    for (const char* line : lines) CompareEverywhere(line);
}

TEST(NumberLine, AReadingNumberByNumberNeverScans) {
    const std::string held = "1 2 2 3 -1 0\r\n";
    TextSource source;
    OpenAt(source, held, held.size(), false);
    source.numberByNumber = true;
    universe::NumberLine line;
    EXPECT_FALSE(universe::ScanNumberLine(source, line));
}

}  // namespace
