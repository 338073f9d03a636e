// The console shows everything written before it waits for the keyboard, and
// takes a line typed ahead without writing first; output that cannot be
// written stops the program as a write error, and a write that does not fit
// its buffer reaches the output whole. A child process runs the console on
// pipes while the test plays the user, every wait bounded.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/console_out.h"
#include "platform/console.h"
#include "tests/unit/read_until.h"
#include "tests/programs.h"
#include "universe/text_input.h"

namespace {

constexpr int kWaitMs = 5000;

bool ReadUntil(int fd, const std::string& want, std::string& got) { return childio::ReadUntil(fd, want, got, kWaitMs); }

// The child: prompt, read a line, prompt again, read a line, then end.
[[noreturn]] void RunConsole(int in, int out) {
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    platform::SetUpConsole();
    char text[platform::kConsoleLineLength];
    std::size_t length = 0;
    int error = 0;
    for (const char* prompt : {"first? ", "second? "}) {
        platform::WriteConsole(prompt, std::char_traits<char>::length(prompt));
        if (platform::ReadConsoleLine(text, length, error) != platform::LineStatus::kLine) _exit(2);
    }
    platform::FlushConsole();
    _exit(0);
}

struct Child {
    pid_t pid;
    int toChild;
    int fromChild;
};

Child Start() {
    int input[2];
    int output[2];
    EXPECT_EQ(pipe(input), 0);
    EXPECT_EQ(pipe(output), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(input[1]);
        close(output[0]);
        alarm(10);   // a fault ends the child instead of leaving it waiting
        RunConsole(input[0], output[1]);
    }
    close(input[0]);
    close(output[1]);
    return {pid, input[1], output[0]};
}

int Finish(Child& child) {
    close(child.toChild);
    int status = -1;
    for (int i = 0; i < 100 && waitpid(child.pid, &status, WNOHANG) == 0; ++i) usleep(50000);
    if (waitpid(child.pid, &status, WNOHANG) == 0) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
    }
    close(child.fromChild);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConsoleWait, ThePromptIsShownBeforeTheConsoleWaitsForALine) {
    Child child = Start();
    std::string got;
    ASSERT_TRUE(ReadUntil(child.fromChild, "first? ", got)) << "got \"" << got << "\"";
    ASSERT_EQ(write(child.toChild, "1\n", 2), 2);
    ASSERT_TRUE(ReadUntil(child.fromChild, "second? ", got)) << "got \"" << got << "\"";
    EXPECT_EQ(got, "first? 1\r\nsecond? ");
    ASSERT_EQ(write(child.toChild, "2\n", 2), 2);
    EXPECT_TRUE(ReadUntil(child.fromChild, "2\r\n", got));
    EXPECT_EQ(got, "first? 1\r\nsecond? 2\r\n");
    EXPECT_EQ(Finish(child), 0);
}

TEST(ConsoleWait, LinesTypedAheadGiveTheSameBytes) {
    Child child = Start();
    ASSERT_EQ(write(child.toChild, "1\n2\n", 4), 4);
    std::string got;
    EXPECT_TRUE(ReadUntil(child.fromChild, "second? 2\r\n", got)) << "got \"" << got << "\"";
    EXPECT_EQ(got, "first? 1\r\nsecond? 2\r\n");
    EXPECT_EQ(Finish(child), 0);
}

// The child: a prompt, then a number read from the console, with standard
// output closed.
[[noreturn]] void PromptWithClosedOutput(int in) {
    static universe::TextSource console;
    dup2(in, STDIN_FILENO);
    close(STDOUT_FILENO);
    alarm(10);
    platform::SetUpConsole();
    universe::OpenConsoleSource(programs::kTrails, console);
    common::WriteText(programs::kTrails, "answer? ");
    universe::ReadNumber(console);
    common::FlushOutput(programs::kTrails);
    _exit(0);
}

TEST(ConsoleWait, OutputThatCannotBeWrittenStopsWithWriteError101) {
    struct Case {
        const char* label;
        bool typedAhead;
    };
    for (const Case& c : {Case {"typed ahead", true}, Case {"typed after the prompt", false}}) {
        SCOPED_TRACE(c.label);
        int input[2];
        ASSERT_EQ(pipe(input), 0);
        if (c.typedAhead) {
            ASSERT_EQ(write(input[1], "5\n", 2), 2);
        }
        pid_t pid = fork();
        if (pid == 0) {
            close(input[1]);
            PromptWithClosedOutput(input[0]);
        }
        close(input[0]);
        int status = -1;
        for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(50000);
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        close(input[1]);
        ASSERT_TRUE(WIFEXITED(status)) << "the child did not end by itself";
        EXPECT_EQ(WEXITSTATUS(status), 101);
    }
}

// Writes that cross the end of the console's buffer, as lengths of the
// writes in turn: each is handed on part by part, and the last part may be a
// single byte.
struct CrossingWrites {
    const char* label;
    std::vector<std::size_t> lengths;
};

constexpr std::size_t kFull = platform::kConsoleOutputCapacity;

TEST(ConsoleWrite, AWriteThatDoesNotFitTheBufferKeepsEveryByteInOrder) {
    const CrossingWrites cases[] = {
        {"one byte more than the buffer holds", {kFull + 1}},
        {"twice the buffer and one byte", {2 * kFull + 1}},
        {"a buffer filled but for one byte, then two", {kFull - 1, 2}},
        {"a few bytes, then a write one byte past the end", {5, kFull - 4}},
        {"exactly the buffer, then one byte", {kFull, 1}},
        {"writes that end just before and just after the end", {kFull - 3, 2, 3, kFull + 2}},
    };
    for (const CrossingWrites& c : cases) {
        SCOPED_TRACE(c.label);
        std::string expected;
        for (std::size_t length : c.lengths) {
            std::size_t first = expected.size();
            for (std::size_t i = 0; i < length; ++i) expected += static_cast<char>('!' + (first + i) % 89);
        }
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(fileno(file), STDOUT_FILENO);
            platform::SetUpConsole();
            std::size_t at = 0;
            for (std::size_t length : c.lengths) {
                if (platform::WriteConsole(expected.data() + at, length) != 0) _exit(2);
                at += length;
            }
            _exit(platform::FlushConsole() == 0 ? 0 : 3);
        }
        int status = -1;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::string written(expected.size() + 1, '\0');
        std::rewind(file);
        written.resize(std::fread(written.data(), 1, written.size(), file));
        std::fclose(file);
        EXPECT_EQ(written.size(), expected.size());
        EXPECT_TRUE(written == expected) << "the written bytes differ from the first at "
                                         << std::mismatch(written.begin(), written.end(), expected.begin(),
                                                          expected.end()).first - written.begin();
    }
}

}  // namespace
