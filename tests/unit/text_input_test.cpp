// The reading operations on bytes in memory, and on a file where a line
// crosses the end of the buffer.
#include "universe/text_input.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/programs.h"

namespace {

using universe::TextSource;

// The source reads its bytes in place, so they are kept here until the next Open.
std::string heldBytes;

void Open(TextSource& source, const std::string& bytes) {
    heldBytes = bytes;
    universe::OpenMemorySource(programs::kTrails, reinterpret_cast<const unsigned char*>(heldBytes.data()),
                               heldBytes.size(), "mem", source);
}

// The rest of the source, as ReadChar sees it.
std::string Rest(TextSource& source) {
    std::string rest;
    while (source.next != source.end) rest += static_cast<char>(universe::ReadChar(source));
    return rest;
}

struct NumberCase {
    const char* input;
    std::int32_t value;
    bool bad;
    const char* rest;   // what stays unread after the number
};

TEST(ReadNumber, ParsesTokensAsTheSyntaxSays) {
    const NumberCase cases[] = {
        {"   42  \r\n", 42, false, "  \r\n"},
        {"\r\n\r\n7", 7, false, ""},
        {"-0012", -12, false, ""},
        {"+$1f", 31, false, ""},
        {"$ffff", 65535, false, ""},
        {"$a0", 160, false, ""},
        {"$fa", 250, false, ""},
        {"$abcdef", 0xabcdef, false, ""},
        {"$ABCDEF", 0xabcdef, false, ""},
        {"$9", 9, false, ""},
        {"$`", 0, true, ""},
        {"$@", 0, true, ""},
        {"$G", 0, true, ""},
        {"$FFFF", 65535, false, ""},
        {"$FfFfFfFf", -1, false, ""},
        {"-$FFFFFFFF", 1, false, ""},
        {"$80000000", INT32_MIN, false, ""},
        {"-$80000000", INT32_MIN, false, ""},
        {"$000000000000000000000000000001", 1, false, ""},
        {"$100000000", 0, true, ""},
        {"2147483647", 2147483647, false, ""},
        {"-2147483647", -2147483647, false, ""},
        {"2147483648", 0, true, ""},
        {"-2147483648", 0, true, ""},
        {"12,13 5", 0, true, " 5"},
        {"12a", 0, true, ""},
        {"1.5", 0, true, ""},
        {"--3", 0, true, ""},
        {"-", 0, true, ""},
        {"+", 0, true, ""},
        {"$", 0, true, ""},
        {"-$", 0, true, ""},
        {"$-1", 0, true, ""},
        {"$g", 0, true, ""},
        {"\xe9", 0, true, ""},
        {"7\t8", 7, false, "\t8"},
        {"", 0, false, ""},
        {"   \r\n  ", 0, false, ""},
        {"5\x1a" "9", 5, false, "\x1a" "9"},
        {"\x1a" "9", 0, false, "\x1a" "9"},
        // 35 characters, the first 32 of them zeros: the last three never count.
        {"00000000000000000000000000000000xyz 4", 0, false, " 4"},
        // 33 characters: the 33rd is consumed and dropped.
        {"000000000000000000000000000000012 3", 1, false, " 3"},
        {"100000000000000000000000000000000", 0, true, ""},
    };
    for (const NumberCase& c : cases) {
        TextSource source;
        Open(source, c.input);
        std::int32_t value = universe::ReadNumber(source);
        EXPECT_EQ(value, c.value) << "input: " << c.input;
        EXPECT_EQ(source.badNumber, c.bad) << "input: " << c.input;
        EXPECT_EQ(Rest(source), c.rest) << "input: " << c.input;
    }
}

TEST(ReadNumber, CountsTheLineWhereTheTokenBegins) {
    const char* endings[] = {"\r\n", "\r", "\n"};
    for (const char* ending : endings) {
        TextSource source;
        Open(source, std::string("1") + ending + ending + "  2" + ending + "3");
        universe::ReadNumber(source);
        EXPECT_EQ(source.tokenLine, 1);
        universe::ReadNumber(source);
        EXPECT_EQ(source.tokenLine, 3) << "line end " << static_cast<int>(ending[0]) << " " << std::strlen(ending);
        universe::ReadNumber(source);
        EXPECT_EQ(source.tokenLine, 4);
    }
}

TEST(ReadLineText, StopsAtCrAtTheLimitOrAtCtrlZ) {
    struct Case {
        std::string input;
        std::string text;
        std::string afterSkip;   // what remains after SkipToNextLine
    } cases[] = {
        {"abc\r\ndef", "abc", "def"},
        {"abc\rdef", "abc", "def"},
        {"abc\r\r\ndef", "abc", "\r\ndef"},
        {"ab\nc\r\nd", "ab\nc", "d"},          // a LF alone is an ordinary character
        {"ab\x1a" "c\r\nd", "ab", "\x1a" "c\r\nd"},
        {"", "", ""},
        {"\r\n", "", ""},
        {std::string(300, 'x') + "\r\nnext", std::string(255, 'x'), "next"},
        {std::string(255, 'y') + "\r\nnext", std::string(255, 'y'), "next"},
        {std::string(256, 'z') + "\r\nnext", std::string(255, 'z'), "next"},
    };
    for (const Case& c : cases) {
        TextSource source;
        Open(source, c.input);
        universe::LineText text;
        universe::ReadLineText(source, universe::kMaxLineLength, text);
        EXPECT_EQ(std::string(text.chars, text.length), c.text) << "input: " << c.input;
        universe::SkipToNextLine(source);
        EXPECT_EQ(Rest(source), c.afterSkip) << "input: " << c.input;
    }
}

// What reading a line of text leaves: the text, then the line count and the
// last character taken, then the next line's text.
std::string ReadTwoLines(TextSource& source) {
    universe::LineText text;
    universe::ReadLineText(source, universe::kMaxLineLength, text);
    std::string seen = std::string(text.chars, text.length) + "|" + std::to_string(source.line) + "|" +
                       std::to_string(source.lastTaken) + "|";
    universe::SkipToNextLine(source);
    universe::ReadLineText(source, universe::kMaxLineLength, text);
    return seen + std::string(text.chars, text.length);
}

// A line that runs past the end of a file source's buffer of 64 KiB reads as
// it does from memory in one piece: its text, a LF alone inside it counted as
// a line end, and the line after it; wherever the buffer ends, up to and
// past its CR.
TEST(ReadLineText, ALineAcrossTheEndOfTheFileBufferReadsAsFromMemory) {
    constexpr std::size_t kFileBuffer = std::size_t {1} << 16;
    const std::string line = std::string(120, 'p') + "\n" + std::string(79, 'q');   // 200 characters
    for (std::size_t inFirst : {1u, 120u, 121u, 122u, 199u, 200u, 201u}) {
        // The first line fills the buffer but for `inFirst` bytes of the line.
        const std::string bytes = std::string(kFileBuffer - inFirst - 2, 'h') + "\r\n" + line + "\r\nafter\r\n";
        char path[] = "/tmp/zenthoria-text-XXXXXX";
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
        TextSource fromFile;
        ASSERT_EQ(universe::OpenFileSource(programs::kTrails, path, fromFile), 0);
        universe::SkipToNextLine(fromFile);
        const std::string read = ReadTwoLines(fromFile);
        universe::CloseSource(fromFile);
        unlink(path);
        TextSource fromMemory;
        Open(fromMemory, bytes);
        universe::SkipToNextLine(fromMemory);
        EXPECT_EQ(read, ReadTwoLines(fromMemory)) << inFirst << " bytes of the line in the first buffer";
        EXPECT_EQ(read.substr(0, line.size()), line);
    }
}

TEST(ReadChar, TakesCtrlZButReturnsItWithoutAdvancingAtThePhysicalEnd) {
    TextSource source;
    Open(source, "\r\x1a" "A");
    EXPECT_EQ(universe::ReadChar(source), '\r');
    EXPECT_TRUE(universe::AtEndOfData(source));
    EXPECT_EQ(universe::ReadChar(source), universe::kCtrlZ);
    EXPECT_FALSE(universe::AtEndOfData(source));
    EXPECT_EQ(universe::ReadChar(source), 'A');
    EXPECT_TRUE(universe::AtEndOfData(source));
    EXPECT_EQ(universe::ReadChar(source), universe::kCtrlZ);
    EXPECT_EQ(universe::ReadChar(source), universe::kCtrlZ);
}

TEST(AtEndOfData, BlanksAndLineEndsAreNotTheEnd) {
    const struct {
        const char* input;
        bool atEnd;
    } cases[] = {{"", true}, {"\x1a", true}, {"\x1a" "5", true}, {"\r\n", false}, {" ", false}, {"\t", false}};
    for (const auto& c : cases) {
        TextSource source;
        Open(source, c.input);
        EXPECT_EQ(universe::AtEndOfData(source), c.atEnd) << "input: " << c.input;
    }
}

TEST(SkipToNextLine, StopsInFrontOfCtrlZ) {
    TextSource source;
    Open(source, "ab\x1a\r\nc");
    universe::SkipToNextLine(source);
    EXPECT_EQ(Rest(source), "\x1a\r\nc");
}

TEST(ReadField, StopsWith201OutsideTheRangeBeforeA106) {
    TextSource source;
    Open(source, "\r\n 7");
    EXPECT_EXIT(universe::ReadField(source, universe::Field::kExitCount), testing::ExitedWithCode(201),
                "mem:2: exit count 7 is outside 0 to 6");
    Open(source, "zz");
    EXPECT_EXIT(universe::ReadField(source, universe::Field::kSectorNumber), testing::ExitedWithCode(201),
                "mem:1: sector number \"zz\" is not a number from 1 to 1000");
    Open(source, "zz");
    EXPECT_EXIT(universe::ReadField(source, universe::Field::kExitCount), testing::ExitedWithCode(106),
                "mem:1: exit count \"zz\" is not a number");
    Open(source, "  ");
    EXPECT_EXIT(universe::ReadField(source, universe::Field::kPortSector), testing::ExitedWithCode(201),
                "mem:1: port sector is missing");
}

}  // namespace
