// Decimal text and explanation messages.
#include "common/message.h"
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Literal expected texts pin both ends of long long, including LLONG_MIN, whose magnitude has no
// positive long long counterpart. The later loops take std::to_string as the reference instead.
TEST(FormatDecimal, WritesEveryValueWithoutLeadingBlanks) {
    const struct {
        long long value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {-5, "-5"}, {1000, "1000"}, {32767, "32767"}, {-32768, "-32768"},
                 {LLONG_MAX, "9223372036854775807"}, {LLONG_MIN, "-9223372036854775808"}};
    for (const auto& c : cases) {
        common::DecimalText text;
        common::FormatDecimal(c.value, text);
        // The string is built from chars and length together, so a wrong length fails even when
        // the digits are right, and no terminating null is relied on.
        EXPECT_EQ(std::string(text.chars, text.length), c.text);
    }
    // Every count of digits, at both ends, and every value a map holds.
    common::DecimalText text;
    // The bound keeps power * 10 from overflowing: the last pass has power at 10^17, so its
    // largest value is 10^18 - 1. At power 100 the values are 99, 100, 101 and 999 with their
    // negatives.
    for (long long power = 1; power <= LLONG_MAX / 10; power *= 10) {
        for (long long value : {power - 1, power, power + 1, -power + 1, -power, -power - 1, power * 10 - 1, -power * 10 + 1}) {
            common::FormatDecimal(value, text);
            EXPECT_EQ(std::string(text.chars, text.length), std::to_string(value));
        }
    }
    // ASSERT ends the test at the first mismatch, where EXPECT could report up to 80001 of them.
    for (long long value = -40000; value <= 40000; ++value) {
        common::FormatDecimal(value, text);
        ASSERT_EQ(std::string(text.chars, text.length), std::to_string(value));
    }
}

// The quick path for 0 to 9999 writes what the digit-by-digit one writes, on
// either side of each of its bounds.
TEST(FormatDecimal, TheQuickPathAgreesWithThePlainOne) {
    // The range crosses both bounds, from -1 to 0 and from 9999 to 10000.
    for (long long value = -200; value <= 20000; ++value) {
        char quick[sizeof(common::DecimalText::chars)];
        char plain[sizeof(common::DecimalText::chars)];
        const std::size_t quickLength = common::FormatDecimalInto(value, quick);
        const std::size_t plainLength = common::FormatDecimalPlain(value, plain);
        ASSERT_EQ(std::string(quick, quickLength), std::string(plain, plainLength)) << value;
    }
}

TEST(Message, QuotesStrayBytesAndNeverOverflows) {
    // Static storage outlives the block and keeps its old contents, hence the clearing before each
    // use.
    static common::Message message;
    common::ClearMessage(message);
    // The length is passed explicitly: a, the quote, 0x01 and 0xff make four bytes. The inner
    // quote must come out as \x22 so that it can't be taken for the closing one.
    common::AppendQuoted(message, "a\"\x01\xff", 4);
    EXPECT_STREQ(message.text, "\"a\\x22\\x01\\xff\"");

    common::ClearMessage(message);
    std::string longText(common::kMessageCapacity * 2, 'x');
    common::AppendText(message, longText.c_str());
    // The message is already full here, so the number must add nothing; the last place stays with
    // the terminating null.
    common::AppendNumber(message, 12);
    EXPECT_EQ(message.length, common::kMessageCapacity - 1);
    EXPECT_EQ(message.text[message.length], '\0');
}

// An apostrophe alone leaves a name bare, but once a blank forces quotes it becomes '\''. Unshown
// bytes go into $'...' pieces, in octal where no short escape is used: 0x7f gives \177. No empty
// '' piece is written beside them.
TEST(Message, FileNamesAreQuotedOnlyWhenABlankOrAnUnshownByteIsInThem) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"examples/sol-frontier.dat", "examples/sol-frontier.dat"},
        {"it's.dat", "it's.dat"},
        {"examples/sol-frontier.dat ", "'examples/sol-frontier.dat '"},
        {"my map.dat", "'my map.dat'"},
        {"it's a map", "'it'\\''s a map'"},
        {"map\r.dat", "'map'$'\\r''.dat'"},
        {"a\tb\n", "'a'$'\\t''b'$'\\n'"},
        {"\x01x", "$'\\001''x'"},
        {"map\x7f", "'map'$'\\177'"},
        {"carte\xe9", "'carte'$'\\351'"},
        {"", "''"},
    };
    for (const auto& c : cases) {
        static common::Message message;
        common::ClearMessage(message);
        common::AppendFileName(message, c.name);
        EXPECT_STREQ(message.text, c.shown) << "name: " << c.name;
    }
}

// Unlike a file name, 42 gets quotes here although nothing in it needs them, and so does it's.
TEST(Message, OperandsAreAlwaysQuotedAsFileNamesAreWhenTheyMustBe) {
    const struct {
        const char* word;
        const char* shown;
    } cases[] = {
        {"42", "'42'"},
        {"--bogus", "'--bogus'"},
        {"", "''"},
        {"it's", "'it'\\''s'"},
        {"1\n2", "'1'$'\\n''2'"},
        {"\x01", "$'\\001'"},
    };
    for (const auto& c : cases) {
        static common::Message message;
        common::ClearMessage(message);
        common::AppendOperand(message, c.word);
        EXPECT_STREQ(message.text, c.shown) << "word: " << c.word;
    }
}

}  // namespace
