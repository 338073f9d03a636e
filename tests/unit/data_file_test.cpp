// The note sector parse; whole files are read end to end in the transcripts.
#include "universe/data_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ParseNoteSector, ReadsDigitsAndSpacesUntilAnythingElse) {
    const struct {
        const char* columns;
        bool noNumber;
        std::int16_t value;
    } cases[] = {
        {"    2", false, 2},
        {"   17", false, 17},
        {"12 fi", false, 12},     // not right-aligned: still 12
        {"5 100", false, 5100},   // digits of the text join the number
        {"1 2  ", false, 12},
        {"1x2  ", false, 1},
        {"     ", true, 0},
        {"", true, 0},
        {"x1   ", true, 0},
        {"-5   ", true, 0},
        {"\t5   ", true, 0},
        {"66536", false, 1000},   // 2 to the 16th above 1000 wraps to it
        {"65536", false, 0},
        {"40000", false, -25536},
        {"00000", false, 0},
    };
    for (const auto& c : cases) {
        std::int16_t value = 99;
        bool noNumber = universe::ParseNoteSector(c.columns, std::strlen(c.columns), value);
        EXPECT_EQ(noNumber, c.noNumber) << '"' << c.columns << '"';
        EXPECT_EQ(value, c.value) << '"' << c.columns << '"';
    }
}

}  // namespace
