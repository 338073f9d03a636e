// The command line's words.
#include "app/program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SplitCommandLine, JoinsTheArgumentsAndSplitsAtBlanks) {
    const struct {
        std::vector<std::string> args;
        int words;
        const char* word;   // when exactly one
    } cases[] = {
        {{}, 0, nullptr},
        {{""}, 0, nullptr},
        {{"map.dat"}, 1, "map.dat"},
        {{"", "map.dat", ""}, 1, "map.dat"},
        {{"  map.dat\t"}, 1, "map.dat"},
        {{"my map.dat"}, 2, nullptr},
        {{"a", "b"}, 2, nullptr},
        {{"\"quoted\""}, 1, "\"quoted\""},
        {{"caf\xc3\xa9.dat"}, 1, "caf\xc3\xa9.dat"},
        // Control characters are blanks too, at either end of a word and
        // inside one; Ctrl-Z among them.
        {{"\x01map.dat"}, 1, "map.dat"},
        {{"map.dat\x01", "\x1f"}, 1, "map.dat"},
        {{"my\x01map.dat"}, 2, nullptr},
        {{"\x1amap.dat\x1a"}, 1, "map.dat"},
        {{std::string(5000, 'n')}, 1, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<std::string> storage = c.args;
        std::vector<char*> argv {const_cast<char*>("zenthoria-trails")};
        for (std::string& arg : storage) argv.push_back(arg.data());
        app::FileName word {"", 0};
        int words = app::SplitCommandLine(static_cast<int>(argv.size()), argv.data(), word);
        ASSERT_EQ(words, c.words) << "first argument: " << (c.args.empty() ? "(none)" : c.args[0]);
        if (words != 1) continue;
        std::string expected = c.word != nullptr ? c.word : c.args[0];
        EXPECT_EQ(std::string(word.chars), expected);
        EXPECT_EQ(word.length, expected.size());
    }
}

}  // namespace
