// The console's waits and the signals that end or wake them, at the one
// moment a signal is hardest to catch: after the wait has tested its flags and
// before it waits. The test's own AtWaitArmed raises the signal there; the
// console runs in a child on a pseudo-terminal while the test plays the user,
// every wait bounded.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "tests/unit/read_until.h"

namespace {

constexpr int kWaitMs = 3000;

// What the child's AtWaitArmed raises at its first call; 0 for nothing.
int signalAtFirstWait = 0;

}  // namespace

namespace platform {

void AtWaitArmed() {
    if (signalAtFirstWait == 0) return;
    int sent = signalAtFirstWait;
    signalAtFirstWait = 0;
    raise(sent);
}

}  // namespace platform

namespace {

bool ReadUntil(int fd, const std::string& want, std::string& got) { return childio::ReadUntil(fd, want, got, kWaitMs); }

struct Child {
    pid_t pid;
    int   terminal;   // the master side: what the user sees and types
};

// Forks a child on a new pseudo-terminal, in cooked mode with echo (so the
// program's CR LF reaches the screen as CR CR LF), that
// writes `prompt`, with `signal` raised at its first wait (after `early`
// raised before the prompt, when not 0), and reads one line.
Child Start(const char* prompt, int signal, int early) {
    termios modes {};
    cfmakeraw(&modes);
    modes.c_iflag |= ICRNL;
    modes.c_oflag |= OPOST | ONLCR;
    modes.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ISIG;
    modes.c_cc[VINTR] = 3;
    modes.c_cc[VEOF] = 4;
    modes.c_cc[VMIN] = 1;
    Child child {-1, -1};
    child.pid = forkpty(&child.terminal, nullptr, &modes, nullptr);
    if (child.pid == 0) {
        alarm(5);   // a wait that is never woken ends the child instead
        platform::SetUpConsole();
        if (early != 0) raise(early);
        signalAtFirstWait = signal;
        platform::WriteConsole(prompt, std::strlen(prompt));
        char text[platform::kConsoleLineLength];
        std::size_t length = 0;
        int error = 0;
        platform::LineStatus status = platform::ReadConsoleLine(text, length, error);
        platform::FlushConsole();
        _exit(status == platform::LineStatus::kLine ? 0 : 3);
    }
    return child;
}

// The child's exit status, 128 + the signal that ended it, or -1 when it is
// still running after kWaitMs (it is then killed).
int Finish(Child& child) {
    int status = 0;
    for (int i = 0; i < kWaitMs / 20 && waitpid(child.pid, &status, WNOHANG) == 0; ++i) usleep(20000);
    if (waitpid(child.pid, &status, WNOHANG) == 0) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
        status = -1;
    }
    close(child.terminal);
    if (status == -1) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A break that arrives after the flags were tested still ends the wait: the
// program ends at once with 255, after "^C" and a line end.
TEST(ConsoleSignals, ABreakJustBeforeTheWaitEndsTheProgram) {
    Child child = Start("answer? ", SIGINT, 0);
    ASSERT_GT(child.pid, 0);
    std::string screen;
    EXPECT_TRUE(ReadUntil(child.terminal, "^C\r\r\n", screen)) << "screen: " << screen;
    EXPECT_EQ(screen, "answer? ^C\r\r\n");
    EXPECT_EQ(Finish(child), 255);
}

// A resume that arrives after the flags were tested still wakes the wait,
// which writes the line waited on again, however short.
TEST(ConsoleSignals, AResumeJustBeforeTheWaitShowsEvenAOneBytePromptAgain) {
    Child child = Start("?", SIGCONT, 0);
    ASSERT_GT(child.pid, 0);
    std::string screen;
    ASSERT_TRUE(ReadUntil(child.terminal, "?\r\r\n?", screen)) << "screen: " << screen;
    ASSERT_EQ(write(child.terminal, "7\n", 2), 2);
    EXPECT_TRUE(ReadUntil(child.terminal, "7\r\n", screen)) << "screen: " << screen;
    EXPECT_EQ(screen, "?\r\r\n?7\r\n");
    EXPECT_EQ(Finish(child), 0);
}

// A resume from before the prompt was written (the program was stopped while
// it worked) does not show the prompt a second time: the screen holds it once.
TEST(ConsoleSignals, AResumeBeforeThePromptDoesNotShowItTwice) {
    Child child = Start("answer? ", 0, SIGCONT);
    ASSERT_GT(child.pid, 0);
    std::string screen;
    ASSERT_TRUE(ReadUntil(child.terminal, "answer? ", screen)) << "screen: " << screen;
    ASSERT_EQ(write(child.terminal, "7\n", 2), 2);
    EXPECT_TRUE(ReadUntil(child.terminal, "7\r\n", screen)) << "screen: " << screen;
    EXPECT_EQ(screen, "answer? 7\r\n");
    EXPECT_EQ(Finish(child), 0);
}

}  // namespace
