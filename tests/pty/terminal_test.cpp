// The real program inside a pseudo-terminal: what a player at a screen sees.
//
// The terminal's line discipline is part of every screen here: it echoes what
// is typed (Enter as CR LF), turns each LF the program writes into CR LF (so
// the program's CR LF arrives as CR CR LF), and shows "^C" itself when Ctrl-C
// is typed. Every wait is bounded; a program that does not answer in time is
// killed and the test fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#ifndef ZENTHORIA_BINARY
#error "ZENTHORIA_BINARY must name the program under test"
#endif
#ifndef ZENTHORIA_SOURCE_DIR
#error "ZENTHORIA_SOURCE_DIR must name the source tree, whose Makefile has the run target"
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(5);

const char kBackDoorPrompt[] = "Which lengths do you want to check for back doors? (0 to abort) ";
// The answer to 3 on map.dat, as the screen shows it.
const char kTrailOfThree[] = "3 back door 1 ok 2 back door \r\r\n";
const char kNamePrompt[] = "Name of data file?  ";

// The three-sector map: sector 3 is a dead end whose trail of 3 is 3, 1, 2.
const char kMap[] =
    "::Zenthoria Data file::\r\n"
    "Dock sector: 3\r\n"
    "0\r\n"
    "0\r\n"
    "Sector data starts here...\r\n"
    "1 2 2 3 -1 0\r\n"
    "2 2 1 3 4 0\r\n"
    "3 1 1 -1 0\r\n";

// What the program writes after loading that map, up to its first prompt,
// with its CR LF line ends as the screen receives them.
const char kReportOnScreen[] =
    "Space Dock location 3\r\r\n"
    "Info for 0 notes \r\r\n"
    "Info for 0 ports\r\r\n"
    "Total of 3 sectors, 1 ports.\r\r\n"
    "length of trail to dead end sectors:\r\r\n"
    " 1:   0.   2:   0.   3:   1.   4:   0.   5:   0.   6:   0.   7:   0.   8:   0.  \r\r\n"
    "\r\r\n"
    "Sectors with maximum trails:\r\r\n"
    "    3\r\r\n"
    "\r\r\n";

// A cooked terminal as a login shell leaves it: canonical lines, echo, Ctrl-C
// as the interrupt key echoed as "^C", Ctrl-D as end of input, CR typed as LF,
// and LF written as CR LF.
termios CookedModes() {
    termios modes {};
    modes.c_iflag = ICRNL | IXON;
    modes.c_oflag = OPOST | ONLCR;
    modes.c_cflag = CS8 | CREAD | CLOCAL;
    modes.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN;
    modes.c_cc[VINTR] = 0x03;
    modes.c_cc[VQUIT] = 0x1c;
    modes.c_cc[VERASE] = 0x7f;
    modes.c_cc[VKILL] = 0x15;
    modes.c_cc[VEOF] = 0x04;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    cfsetispeed(&modes, B38400);
    cfsetospeed(&modes, B38400);
    return modes;
}

std::size_t CountOf(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

// One run of the program on its own terminal, in a scratch folder holding
// map.dat.
class TerminalRun : public ::testing::Test {
protected:
    void SetUp() override {
        char folderTemplate[] = "/tmp/zenthoria-pty-XXXXXX";
        ASSERT_NE(mkdtemp(folderTemplate), nullptr) << std::strerror(errno);
        folder_ = folderTemplate;
        std::string mapPath = folder_ + "/map.dat";
        std::FILE* map = std::fopen(mapPath.c_str(), "wb");
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(std::fwrite(kMap, 1, sizeof kMap - 1, map), sizeof kMap - 1);
        std::fclose(map);
    }

    void TearDown() override {
        for (pid_t process : {pid_, writer_}) {
            if (process > 0) {
                kill(process, SIGKILL);
                waitpid(process, nullptr, 0);
            }
        }
        if (master_ >= 0) close(master_);
        scratchFiles_.push_back("map.dat");
        for (const std::string& name : scratchFiles_) {
            std::string path = folder_ + "/" + name;
            if (unlink(path.c_str()) != 0) rmdir(path.c_str());
        }
        rmdir(folder_.c_str());
    }

    // Makes `name` in the scratch folder a FIFO, and starts a writer that
    // sends `head` and then `line` over and over, until the reader goes away.
    void StartEndlessWriter(const std::string& name, const std::string& head, const std::string& line) {
        std::string path = folder_ + "/" + name;
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
        scratchFiles_.push_back(name);
        std::string lines;
        while (lines.size() < 65536) lines += line;
        writer_ = fork();
        ASSERT_GE(writer_, 0) << std::strerror(errno);
        if (writer_ == 0) {
            signal(SIGPIPE, SIG_DFL);
            int fd = open(path.c_str(), O_WRONLY);
            if (fd < 0 || write(fd, head.data(), head.size()) != static_cast<ssize_t>(head.size())) _exit(1);
            while (write(fd, lines.data(), lines.size()) > 0) {
            }
            _exit(0);
        }
    }

    // Starts the program with `args` on a new terminal; `localOff` clears
    // local modes (ECHO, say) from the cooked ones.
    void Start(const std::vector<std::string>& args, tcflag_t localOff = 0) {
        std::vector<std::string> words {ZENTHORIA_BINARY};
        words.insert(words.end(), args.begin(), args.end());
        StartCommand(words, localOff);
    }

    // Starts the command `words` (the first found on PATH) on a new terminal,
    // as the terminal's foreground process group.
    void StartCommand(std::vector<std::string> words, tcflag_t localOff = 0) {
        termios modes = CookedModes();
        modes.c_lflag &= ~localOff;
        winsize size {};
        size.ws_row = 24;
        size.ws_col = 200;
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_ = forkpty(&master_, nullptr, &modes, &size);
        ASSERT_GE(pid_, 0) << std::strerror(errno);
        if (pid_ == 0) {
            if (chdir(folder_.c_str()) != 0) _exit(126);
            execvp(argv[0], argv.data());
            _exit(127);
        }
    }

    // Reads what the terminal shows until the screen ends with `ending`, at
    // most kPatience. Returns false on a timeout or when the program's side
    // closes first.
    bool ReadUntilScreenEndsWith(const std::string& ending) {
        auto deadline = Clock::now() + kPatience;
        while (!EndsWith(screen_, ending)) {
            if (!ReadSome(deadline)) return false;
        }
        return true;
    }

    // Waits, at most kPatience, for the program to end, keeping what it still
    // shows; returns its wait status, or -1 after killing it on a timeout.
    int WaitForEnd() {
        if (pid_ < 0) return endStatus_;   // already seen to end
        auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline) {
            int status = 0;
            pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                // The slave side is closed now; take the rest of the screen.
                while (ReadSome(Clock::now() + std::chrono::milliseconds(500))) {
                }
                return status;
            }
            if (!ReadSome(Clock::now() + std::chrono::milliseconds(50))) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return -1;
    }

    // Waits for the end as WaitForEnd does and returns the exit status; a run
    // that did not exit (a signal, a timeout) is a failure and gives -1.
    int ExitCode() {
        int status = WaitForEnd();
        if (status >= 0 && WIFEXITED(status)) return WEXITSTATUS(status);
        ADD_FAILURE() << "the program did not exit: wait status " << status << ", screen: " << screen_;
        return -1;
    }

    // True while the program runs (it is waiting for input, say).
    bool StillRunning() {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            endStatus_ = status;
            pid_ = -1;
        }
        return done == 0;
    }

    void Type(const std::string& keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // At the back-door prompt, types `keys`, which answer 3, and expects the
    // screen to show `echo` (what the terminal echoes of them), the trail of
    // length 3, and the prompt again.
    void AnswerThree(const std::string& keys, const std::string& echo) {
        screen_.clear();
        Type(keys);
        ASSERT_TRUE(ReadUntilScreenEndsWith(kBackDoorPrompt)) << "screen: " << screen_;
        EXPECT_EQ(screen_, echo + kTrailOfThree + kBackDoorPrompt);
    }

    // The screen from the end of the first `marker` on.
    std::string ScreenAfter(const std::string& marker) const {
        std::size_t at = screen_.find(marker);
        return at == std::string::npos ? std::string("(no ") + marker + ")" : screen_.substr(at + marker.size());
    }

    std::string screen_;
    std::string folder_;
    std::vector<std::string> scratchFiles_;   // made by a test, removed at its end
    pid_t pid_ = -1;
    pid_t writer_ = -1;    // a process feeding a FIFO map
    int endStatus_ = -1;   // wait status of a program StillRunning saw end

private:
    static bool EndsWith(const std::string& text, const std::string& ending) {
        return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
    }

    // One poll and read, until `deadline`. False on a timeout, an error or
    // the end of the terminal.
    bool ReadSome(Clock::time_point deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0) left = 0;
        pollfd ready {master_, POLLIN, 0};
        int got = poll(&ready, 1, static_cast<int>(left));
        if (got <= 0) return false;
        char bytes[4096];
        ssize_t count = read(master_, bytes, sizeof bytes);
        if (count <= 0) return false;   // EIO once the program's side is closed
        screen_.append(bytes, static_cast<std::size_t>(count));
        return true;
    }

    int master_ = -1;
};

TEST_F(TerminalRun, PromptsAppearBeforeInputAndTypedLinesShowOnce) {
    Start({});
    ASSERT_TRUE(ReadUntilScreenEndsWith(kNamePrompt)) << "screen: " << screen_;
    EXPECT_TRUE(StillRunning());
    EXPECT_EQ(screen_, kNamePrompt);

    Type("map.dat\r");
    ASSERT_TRUE(ReadUntilScreenEndsWith(kBackDoorPrompt)) << "screen: " << screen_;
    EXPECT_TRUE(StillRunning());
    EXPECT_EQ(screen_, std::string(kNamePrompt) + "map.dat\r\n" + kReportOnScreen + kBackDoorPrompt);

    AnswerThree("3\r", "3\r\n");

    screen_.clear();
    Type("0\r");
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(screen_, "0\r\n");
}

TEST_F(TerminalRun, BlankLinesAtTheBackDoorPromptAreSkippedWithoutANewPrompt) {
    Start({"map.dat"});
    ASSERT_TRUE(ReadUntilScreenEndsWith(kBackDoorPrompt)) << "screen: " << screen_;
    AnswerThree("\r   \r3\r", "\r\n   \r\n3\r\n");
    Type("0\r");
    EXPECT_EQ(ExitCode(), 0);
}

// Ctrl-D at the start of a line is the end of input: the program moves to a
// new line, as Enter would, and the loop ends normally.
TEST_F(TerminalRun, CtrlDAtTheBackDoorPromptEndsWithStatus0) {
    Start({"map.dat"});
    ASSERT_TRUE(ReadUntilScreenEndsWith(kBackDoorPrompt)) << "screen: " << screen_;
    Type("\x04");
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(ScreenAfter(kBackDoorPrompt), "\r\r\n");
    EXPECT_EQ(screen_.find("Runtime error"), std::string::npos);
}

TEST_F(TerminalRun, CtrlDAtTheFileNamePromptStartsFromEmptySpace) {
    Start({});
    ASSERT_TRUE(ReadUntilScreenEndsWith(kNamePrompt)) << "screen: " << screen_;
    Type("\x04");
    EXPECT_EQ(ExitCode(), 0);
    // The read that meets the end writes a line end; the back-door prompt then
    // finds the console ended, ends its own line and the run stops.
    EXPECT_EQ(screen_, std::string(kNamePrompt) + "\r\r\n" + "Okay, initializing with empty space.\r\r\n" +
                           "length of trail to dead end sectors:\r\r\n" +
                           " 1:   0.   2:   0.   3:   0.   4:   0.   5:   0.   6:   0.   7:   0.   8:   0.  \r\r\n" +
                           "\r\r\n" + "Sectors with maximum trails:\r\r\n" + "\r\r\n" + "\r\r\n" + kBackDoorPrompt +
                           "\r\r\n");
}

// Ctrl-C while a map that never ends is being read, with nothing written
// meanwhile: the break ends the load as it ends a wait at a prompt, one "^C"
// (the terminal's) and the program's line end, after whatever the load had
// written.
struct EndlessLoadCase {
    const char* label;
    const char* head;             // the FIFO's first bytes, then `line` over and over
    const char* line;
    const char* waitFor;          // what the screen ends with before the pause, or nullptr
    const char* shownBeforeBreak;
};

void PrintTo(const EndlessLoadCase& c, std::ostream* out) { *out << c.label; }

class CtrlCEndsTheLoad : public TerminalRun, public ::testing::WithParamInterface<EndlessLoadCase> {};

TEST_P(CtrlCEndsTheLoad, OfAMapThatNeverEnds) {
    const EndlessLoadCase& c = GetParam();
    StartEndlessWriter("endless.dat", c.head, c.line);
    Start({"endless.dat"});
    if (c.waitFor != nullptr) {
        ASSERT_TRUE(ReadUntilScreenEndsWith(c.waitFor)) << "screen: " << screen_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(StillRunning());
    auto typed = Clock::now();
    Type("\x03");
    EXPECT_EQ(ExitCode(), 255);
    EXPECT_LT(Clock::now() - typed, std::chrono::seconds(2));
    EXPECT_EQ(screen_, std::string(c.shownBeforeBreak) + "^C\r\r\n");
}

// The head of map.dat up to its first sector line.
const std::string kHeadOfMap = std::string(kMap).substr(0, std::string(kMap).find("1 2 2 3"));

INSTANTIATE_TEST_SUITE_P(
    EndlessMaps, CtrlCEndsTheLoad,
    ::testing::Values(EndlessLoadCase {"EndlessSectorLines", kHeadOfMap.c_str(), "1 1 2 -1 0\r\n", "Info for 0 ports\r\r\n",
                                       "Space Dock location 3\r\r\nInfo for 0 notes \r\r\nInfo for 0 ports\r\r\n"},
                      // Blanks without end where the dock's sector should be: the load
                      // writes nothing at all.
                      EndlessLoadCase {"EndlessBlanksBeforeTheDock", "::Zenthoria Data file::\r\nDock sector:", "  \t  ",
                                       nullptr, ""}),
    [](const ::testing::TestParamInfo<EndlessLoadCase>& row) { return std::string(row.param.label); });

// Stopped and resumed while it waits at a prompt (Ctrl-Z, then fg), the
// program writes the prompt again on a new line, and the answer goes on.
TEST_F(TerminalRun, APromptIsWrittenAgainWhenTheProgramIsResumed) {
    for (const char* prompt : {kNamePrompt, kBackDoorPrompt}) {
        SCOPED_TRACE(prompt);
        if (prompt == kNamePrompt) {
            Start({});
        } else {
            Type("map.dat\r");
        }
        ASSERT_TRUE(ReadUntilScreenEndsWith(prompt)) << "screen: " << screen_;
        screen_.clear();
        ASSERT_EQ(kill(pid_, SIGSTOP), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid_, &status, WUNTRACED), pid_);
        ASSERT_TRUE(WIFSTOPPED(status));
        ASSERT_EQ(kill(pid_, SIGCONT), 0);
        ASSERT_TRUE(ReadUntilScreenEndsWith(std::string("\r\r\n") + prompt)) << "screen: " << screen_;
        EXPECT_EQ(screen_, std::string("\r\r\n") + prompt);
    }
    AnswerThree("3\r", "3\r\n");
    Type("0\r");
    EXPECT_EQ(ExitCode(), 0);
}

// Answers typed before the stop, each followed by what the screen shows of it
// (the terminal's echo, then any trail lines and the next prompt). The echo of
// Enter ends the screen's line, so the resumed prompt is the one prompt the
// program waits on, however many answers printed nothing.
struct AnswersBeforeStop {
    const char* label;
    std::vector<std::pair<std::string, std::string>> answers;
};

void PrintTo(const AnswersBeforeStop& c, std::ostream* out) { *out << c.label; }

class PromptAfterAnswers : public TerminalRun, public ::testing::WithParamInterface<AnswersBeforeStop> {};

TEST_P(PromptAfterAnswers, IsWrittenAgainOnceWhenTheProgramIsResumed) {
    Start({"map.dat"});
    ASSERT_TRUE(ReadUntilScreenEndsWith(kBackDoorPrompt)) << "screen: " << screen_;
    for (const auto& [keys, shown] : GetParam().answers) {
        screen_.clear();
        Type(keys);
        ASSERT_TRUE(ReadUntilScreenEndsWith(shown)) << "screen: " << screen_;
        EXPECT_EQ(screen_, shown);
    }
    screen_.clear();
    ASSERT_EQ(kill(pid_, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid_, &status, WUNTRACED), pid_);
    ASSERT_TRUE(WIFSTOPPED(status));
    ASSERT_EQ(kill(pid_, SIGCONT), 0);
    ASSERT_TRUE(ReadUntilScreenEndsWith(std::string("\r\r\n") + kBackDoorPrompt)) << "screen: " << screen_;
    Type("0\r");
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(screen_, std::string("\r\r\n") + kBackDoorPrompt + "0\r\n");
}

const std::string kNothingFound = std::string("\r\n") + kBackDoorPrompt;

INSTANTIATE_TEST_SUITE_P(
    AtTheBackDoorPrompt, PromptAfterAnswers,
    ::testing::Values(
        AnswersBeforeStop {"AfterOneAnswerThatPrintedNothing", {{"99\r", "99" + kNothingFound}}},
        AnswersBeforeStop {"AfterThreeAnswersThatPrintedNothing",
                           {{"99\r", "99" + kNothingFound}, {"-4\r", "-4" + kNothingFound}, {"2\r", "2" + kNothingFound}}},
        AnswersBeforeStop {"AfterAnswersThatPrintedNothingAndABlankLine",
                           {{"99\r", "99" + kNothingFound}, {"\r98\r", "\r\n98" + kNothingFound}}},
        AnswersBeforeStop {"AfterAnAnswerThatPrintedATrail",
                           {{"99\r", "99" + kNothingFound}, {"3\r", std::string("3\r\n") + kTrailOfThree + kBackDoorPrompt}}}),
    [](const ::testing::TestParamInfo<AnswersBeforeStop>& row) { return std::string(row.param.label); });

// Ctrl-D after some characters hands them over without a line end; a second
// Ctrl-D ends the input. The partly typed answer still counts as a line, the
// program moves the screen to a new line for it, and the next prompt meets
// the end of input.
TEST_F(TerminalRun, CtrlDEndsAPartlyTypedAnswerAsItsLastLine) {
    Start({"map.dat"});
    ASSERT_TRUE(ReadUntilScreenEndsWith(kBackDoorPrompt)) << "screen: " << screen_;
    screen_.clear();
    Type("3\x04");
    ASSERT_TRUE(ReadUntilScreenEndsWith("3")) << "screen: " << screen_;
    EXPECT_TRUE(StillRunning());
    Type("\x04");
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(screen_, std::string("3\r\r\n") + kTrailOfThree + kBackDoorPrompt + "\r\r\n");
}

// The same scratch folder and map, with the program's standard streams on
// pipes, files or closed instead of a terminal.
class RedirectedRun : public TerminalRun {};

// Starts the program in `folder` with standard input, output and error on
// the given descriptors (-1 leaves it closed) and files limited to
// `fileSizeLimit` bytes. The descriptors are first copied above 2, so that
// any of them may itself be 0, 1 or 2.
pid_t Spawn(const std::string& folder, const std::vector<std::string>& args, int input, int output, int errors,
            rlim_t fileSizeLimit = RLIM_INFINITY) {
    std::vector<std::string> words {ZENTHORIA_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid != 0) return pid;
    const int wanted[3] = {input, output, errors};
    int raised[3];
    for (int fd = 0; fd < 3; ++fd) raised[fd] = wanted[fd] < 0 ? -1 : fcntl(wanted[fd], F_DUPFD_CLOEXEC, 10);
    for (int fd = 0; fd < 3; ++fd) {
        if (raised[fd] < 0) {
            close(fd);
        } else if (dup2(raised[fd], fd) < 0) {
            _exit(126);
        }
    }
    if (chdir(folder.c_str()) != 0) _exit(126);
    rlimit limit {fileSizeLimit, fileSizeLimit};
    if (fileSizeLimit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
}

// Spawn, then wait for the end; returns the wait status, or -1 after killing
// the program when it has not ended within kPatience. What it writes to a
// pipe must fit in the pipe, as it is read only afterwards.
int RunRedirected(const std::string& folder, const std::vector<std::string>& args, int input, int output,
                  int errors, rlim_t fileSizeLimit = RLIM_INFINITY) {
    pid_t pid = Spawn(folder, args, input, output, errors, fileSizeLimit);
    if (pid < 0) return -1;
    auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

std::string ReadAll(int fd) {
    std::string text;
    char bytes[4096];
    for (;;) {
        pollfd ready {fd, POLLIN, 0};
        if (poll(&ready, 1, 1000) <= 0) break;
        ssize_t count = read(fd, bytes, sizeof bytes);
        if (count <= 0) break;
        text.append(bytes, static_cast<std::size_t>(count));
    }
    return text;
}

// Output that cannot be written stops the run with 101 and says so on
// standard error, whichever write meets the failure first.
TEST_F(RedirectedRun, AnUnwritableStandardOutputStopsWith101) {
    int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(nothing, 0);
    int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    int brokenPipe[2];
    ASSERT_EQ(pipe2(brokenPipe, O_CLOEXEC), 0);
    close(brokenPipe[0]);   // nobody reads: every write fails with EPIPE
    const struct {
        const char* what;
        int output;
        const char* reason;
    } cases[] = {
        {"a full disk", full, "No space left on device"},
        {"a pipe nobody reads", brokenPipe[1], "Broken pipe"},
        {"a closed standard output", -1, "Bad file descriptor"},
    };
    for (const auto& c : cases) {
        int errorPipe[2];
        ASSERT_EQ(pipe2(errorPipe, O_CLOEXEC), 0);
        int status = RunRedirected(folder_, {"map.dat"}, nothing, c.output, errorPipe[1]);
        close(errorPipe[1]);
        std::string errors = ReadAll(errorPipe[0]);
        close(errorPipe[0]);
        ASSERT_TRUE(WIFEXITED(status)) << c.what << ": wait status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 101) << c.what;
        EXPECT_EQ(errors, std::string("zenthoria-trails: cannot write to standard output: ") + c.reason + "\n")
            << c.what;
    }
    close(brokenPipe[1]);
    close(full);
    close(nothing);
}

// A file-size limit fails a write as a full disk does (it would otherwise end
// the program with SIGXFSZ): the bytes that fit are written, then 101.
// Standard output starts 64 bytes below the limit, which leaves room for the
// program's other files (a coverage build's counts).
TEST_F(RedirectedRun, AFileSizeLimitOnStandardOutputStopsWith101) {
    constexpr rlim_t kLimit = 16 << 20;
    constexpr off_t kRoom = 64;
    int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(nothing, 0);
    std::string outPath = folder_ + "/out.txt";
    scratchFiles_.push_back("out.txt");
    int output = open(outPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(output, 0) << std::strerror(errno);
    ASSERT_EQ(lseek(output, static_cast<off_t>(kLimit) - kRoom, SEEK_SET), static_cast<off_t>(kLimit) - kRoom);
    int errorPipe[2];
    ASSERT_EQ(pipe2(errorPipe, O_CLOEXEC), 0);
    int status = RunRedirected(folder_, {"map.dat"}, nothing, output, errorPipe[1], kLimit);
    close(errorPipe[1]);
    close(nothing);
    std::string errors = ReadAll(errorPipe[0]);
    close(errorPipe[0]);
    char shown[kRoom + 1] = {};
    ssize_t got = pread(output, shown, sizeof shown, static_cast<off_t>(kLimit) - kRoom);
    close(output);
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 101);
    EXPECT_EQ(errors, "zenthoria-trails: cannot write to standard output: File too large\n");
    EXPECT_EQ(got, kRoom);
    EXPECT_EQ(std::string(shown, static_cast<std::size_t>(kRoom)),
              "Space Dock location 3\r\nInfo for 0 notes \r\nInfo for 0 ports\r\nTota");
}

// A closed standard input cannot be read: DOS's "invalid handle", 6.
TEST_F(RedirectedRun, AClosedStandardInputStopsWith6) {
    int output[2];
    int errorPipe[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(errorPipe, O_CLOEXEC), 0);
    int status = RunRedirected(folder_, {}, -1, output[1], errorPipe[1]);
    close(output[1]);
    close(errorPipe[1]);
    std::string shown = ReadAll(output[0]);
    std::string errors = ReadAll(errorPipe[0]);
    close(output[0]);
    close(errorPipe[0]);
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 6);
    EXPECT_EQ(shown, std::string(kNamePrompt) + "Runtime error 006 at 0021:0002.\r\n");
    EXPECT_EQ(errors, "zenthoria-trails: cannot read standard input: Bad file descriptor\n");
}

// A map named as a FIFO is read once its writer comes, however late; a break
// while the program waits for that writer ends it with 255.
TEST_F(RedirectedRun, AFifoMapWaitsForItsWriterAndABreakEndsTheWait) {
    std::string fifo = folder_ + "/late.dat";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    int output[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    pid_ = Spawn(folder_, {"late.dat"}, nothing, output[1], STDERR_FILENO);
    ASSERT_GE(pid_, 0);
    close(nothing);
    close(output[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(StillRunning());
    int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);   // fails at once without a reader
    ASSERT_GE(writer, 0) << std::strerror(errno);
    ASSERT_EQ(write(writer, kMap, sizeof kMap - 1), static_cast<ssize_t>(sizeof kMap - 1));
    close(writer);
    std::string shown = ReadAll(output[0]);
    close(output[0]);
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(shown.rfind("Space Dock location 3\r\n", 0), 0u) << "shown: " << shown;

    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    pid_ = Spawn(folder_, {"late.dat"}, nothing, output[1], STDERR_FILENO);
    ASSERT_GE(pid_, 0);
    close(nothing);
    close(output[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(StillRunning());
    ASSERT_EQ(kill(pid_, SIGINT), 0);
    shown = ReadAll(output[0]);
    close(output[0]);
    EXPECT_EQ(ExitCode(), 255);
    EXPECT_EQ(shown, "^C\r\n");
    unlink(fifo.c_str());
}

// Read from `fd` until `want` has arrived or kPatience has passed.
bool ReadUntilShown(int fd, const std::string& want, std::string& shown) {
    auto deadline = Clock::now() + kPatience;
    while (shown.find(want) == std::string::npos && Clock::now() < deadline) {
        pollfd ready {fd, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char bytes[4096];
        ssize_t count = read(fd, bytes, sizeof bytes);
        if (count <= 0) break;
        shown.append(bytes, static_cast<std::size_t>(count));
    }
    return shown.find(want) != std::string::npos;
}

// A stop and resume at a prompt on pipes changes nothing: there is no screen
// to mend, and the transcript stays as it would be.
TEST_F(RedirectedRun, AResumedPromptOnPipesIsNotWrittenAgain) {
    int input[2];
    int output[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    pid_ = Spawn(folder_, {"map.dat"}, input[0], output[1], STDERR_FILENO);
    ASSERT_GE(pid_, 0);
    close(input[0]);
    close(output[1]);
    std::string shown;
    ASSERT_TRUE(ReadUntilShown(output[0], kBackDoorPrompt, shown)) << "shown: " << shown;
    ASSERT_EQ(kill(pid_, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid_, &status, WUNTRACED), pid_);
    ASSERT_EQ(kill(pid_, SIGCONT), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(write(input[1], "0\n", 2), 2);
    close(input[1]);
    shown += ReadAll(output[0]);
    close(output[0]);
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(shown.substr(shown.find(kBackDoorPrompt)), std::string(kBackDoorPrompt) + "0\r\n");
}

// A break while input comes from a pipe: no terminal has shown "^C", so the
// program writes it, then CR LF, and ends with 255.
TEST_F(RedirectedRun, BreakWithPipedInputWritesCaretCAndEndsWith255) {
    int input[2];
    int output[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    pid_ = Spawn(folder_, {"map.dat"}, input[0], output[1], STDERR_FILENO);
    ASSERT_GE(pid_, 0);
    close(input[0]);
    close(output[1]);
    // The prompt arrives while the input pipe is still open and empty: the
    // program is waiting at the console.
    std::string shown;
    ASSERT_TRUE(ReadUntilShown(output[0], kBackDoorPrompt, shown)) << "shown: " << shown;
    EXPECT_TRUE(StillRunning());
    ASSERT_EQ(kill(pid_, SIGINT), 0);
    shown += ReadAll(output[0]);
    close(output[0]);
    close(input[1]);
    EXPECT_EQ(ExitCode(), 255);
    std::size_t prompt = shown.find(kBackDoorPrompt);
    EXPECT_EQ(shown.substr(prompt + sizeof kBackDoorPrompt - 1), "^C\r\n");
}

// [SECTION] The break key, and the failures the operating system reports

// The break key at either prompt: the terminal has shown "^C" (unless it does
// not echo, or the break came from another process); the program writes what
// the screen still lacks of one "^C" and a line end, and stops with 255
// without a run-time error report.
struct BreakCase {
    const char*              label;
    std::vector<std::string> args;
    tcflag_t                 localOff;     // local modes cleared (ECHO)
    const char*              typedFirst;   // typed before the break, shown before it
    bool                     byProcess;    // SIGINT from another process, not the key
    const char*              prompt;
    const char*              shownAfterPrompt;
};

void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.label; }

class BreakKey : public TerminalRun, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreakKey, ShowsOneCaretCAndALineEndAndEndsWith255) {
    const BreakCase& c = GetParam();
    Start(c.args, c.localOff);
    ASSERT_TRUE(ReadUntilScreenEndsWith(c.prompt)) << "screen: " << screen_;
    EXPECT_TRUE(StillRunning());
    Type(c.typedFirst);
    ASSERT_TRUE(ReadUntilScreenEndsWith(std::string(c.prompt) + c.typedFirst)) << "screen: " << screen_;
    if (c.byProcess) {
        ASSERT_EQ(kill(pid_, SIGINT), 0);
    } else {
        Type("\x03");
    }
    EXPECT_EQ(ExitCode(), 255);
    EXPECT_EQ(ScreenAfter(c.prompt), c.shownAfterPrompt);
    EXPECT_EQ(CountOf(screen_, "^C"), 1u);
    EXPECT_EQ(screen_.find("Runtime error"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    AtEitherPrompt, BreakKey,
    ::testing::Values(
        BreakCase {"CtrlCAtTheBackDoorPrompt", {"map.dat"}, 0, "", false, kBackDoorPrompt, "^C\r\r\n"},
        BreakCase {"CtrlCAtTheFileNamePrompt", {}, 0, "", false, kNamePrompt, "^C\r\r\n"},
        BreakCase {"CtrlCAfterPartOfANameIsTyped", {}, 0, "map", false, kNamePrompt, "map^C\r\r\n"},
        BreakCase {"BreakSentByAnotherProcess", {"map.dat"}, 0, "", true, kBackDoorPrompt, "^C\r\r\n"},
        BreakCase {"CtrlCOnATerminalWithoutEcho", {"map.dat"}, ECHO, "", false, kBackDoorPrompt, "^C\r\r\n"}),
    [](const ::testing::TestParamInfo<BreakCase>& row) { return std::string(row.param.label); });

// `make run` at a terminal, ended with the break key at the back-door
// prompt: the key reaches every process of the terminal's foreground group,
// make, the recipe's shell and the program alike. The screen ends with the
// program's own "^C" and line end, without a line from make (no "Error 255",
// no "Interrupt"), and make ends quietly: with status 0, or killed by the
// key as an interrupted program is. A build folder that already holds the
// program (SETUP and CMAKE doing nothing) leaves make only the run itself.
TEST_F(TerminalRun, MakeRunEndedWithTheBreakKeyEndsWithoutAWordFromMake) {
    std::string build = folder_ + "/build";
    ASSERT_EQ(mkdir(build.c_str(), 0700), 0) << std::strerror(errno);
    scratchFiles_.insert(scratchFiles_.end(),
                         {"build/CMakeCache.txt", "build/zenthoria-trails", "build/run-build.log", "build"});
    ASSERT_EQ(symlink(ZENTHORIA_BINARY, (build + "/zenthoria-trails").c_str()), 0) << std::strerror(errno);
    std::FILE* cache = std::fopen((build + "/CMakeCache.txt").c_str(), "w");
    ASSERT_NE(cache, nullptr);
    std::fclose(cache);
    StartCommand({"env", "-u", "MAKEFLAGS", "-u", "MFLAGS", "-u", "MAKELEVEL", "make", "-s", "-C",
                  ZENTHORIA_SOURCE_DIR, "run", "SETUP=true", "CMAKE=true", "BUILD_DIR=" + build,
                  "EXAMPLE_MAP=" + folder_ + "/map.dat"});
    ASSERT_TRUE(ReadUntilScreenEndsWith(std::string(kReportOnScreen) + kBackDoorPrompt)) << "screen: " << screen_;
    Type("\x03");
    int status = WaitForEnd();
    EXPECT_TRUE((WIFEXITED(status) && WEXITSTATUS(status) == 0) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT))
        << "wait status " << status << ", screen: " << screen_;
    EXPECT_EQ(ScreenAfter(kBackDoorPrompt), "^C\r\r\n");
    EXPECT_EQ(screen_.find("make"), std::string::npos) << screen_;
}

// A map of `lines` sector lines after a valid head with dock 1.
std::string MapOfSectorLines(const std::string& lines) {
    return "::Zenthoria Data file::\r\nDock sector: 1\r\n0\r\n0\r\nSector data starts here...\r\n" + lines;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

// A full disk met only after the console buffer has filled, while the answers
// are shown or while the map is still loading, stops the run with 101 too.
TEST_F(RedirectedRun, AFullDiskMetLateInTheRunStopsWith101) {
    std::string pairs;   // 500 pairs of dead ends, each a trail of 2
    for (int i = 1; i <= 999; i += 2) {
        pairs += std::to_string(i) + " 1 " + std::to_string(i + 1) + " -1 0\r\n";
        pairs += std::to_string(i + 1) + " 1 " + std::to_string(i) + " -1 0\r\n";
    }
    std::string badExits;   // 3600 lines of "bad data for sector 1"
    for (int i = 0; i < 600; ++i) badExits += "1 6 0 0 0 0 0 0 -1 0\r\n";
    const struct {
        const char* what;
        std::string map;
        const char* answers;
    } cases[] = {
        {"while the answers are shown", MapOfSectorLines(pairs), "1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n0\n"},
        {"while the map loads", MapOfSectorLines(badExits), ""},
    };
    const std::string mapPath = folder_ + "/big.dat";
    const std::string answersPath = folder_ + "/answers";
    for (const auto& c : cases) {
        WriteFile(mapPath, c.map);
        WriteFile(answersPath, c.answers);
        int answers = open(answersPath.c_str(), O_RDONLY | O_CLOEXEC);
        int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        int errorPipe[2];
        ASSERT_EQ(pipe2(errorPipe, O_CLOEXEC), 0);
        int status = RunRedirected(folder_, {"big.dat"}, answers, full, errorPipe[1]);
        close(errorPipe[1]);
        std::string errors = ReadAll(errorPipe[0]);
        close(errorPipe[0]);
        close(full);
        close(answers);
        ASSERT_TRUE(WIFEXITED(status)) << c.what << ": wait status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 101) << c.what;
        EXPECT_EQ(errors, "zenthoria-trails: cannot write to standard output: No space left on device\n") << c.what;
    }
    unlink(mapPath.c_str());
    unlink(answersPath.c_str());
}

// A closed standard input met at the back-door prompt, after the whole
// report: the report and the prompt come first, then the stop with 6.
TEST_F(RedirectedRun, AClosedStandardInputAtTheBackDoorPromptStopsWith6AfterTheReport) {
    int output[2];
    int errorPipe[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(errorPipe, O_CLOEXEC), 0);
    int status = RunRedirected(folder_, {"map.dat"}, -1, output[1], errorPipe[1]);
    close(output[1]);
    close(errorPipe[1]);
    std::string shown = ReadAll(output[0]);
    std::string errors = ReadAll(errorPipe[0]);
    close(output[0]);
    close(errorPipe[0]);
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 6);
    std::string report = kReportOnScreen;
    for (std::size_t at = report.find("\r\r\n"); at != std::string::npos; at = report.find("\r\r\n", at + 2)) {
        report.erase(at, 1);   // no terminal here: CR LF as written
    }
    EXPECT_EQ(shown, report + kBackDoorPrompt + "Runtime error 006 at 0021:0002.\r\n");
    EXPECT_EQ(errors, "zenthoria-trails: cannot read standard input: Bad file descriptor\n");
}

}  // namespace
