// zenthoria-runclock [--status N] RUNS INPUT -- PROGRAM ARGS... -- FLOOR ARGS...
//
// Runs the two commands RUNS times each, taking turns, every run with standard
// input from INPUT and standard output and error to /dev/null, after a few
// warm-up runs of each. Every run of PROGRAM must end with exit status N (0
// when not given), every run of FLOOR with 0. Prints for each the median, lowest and highest wall
// time and the median peak resident memory (getrusage of the child, through
// wait4) and the lowest, then the ratios of the first to the second.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Run {
    double seconds;
    long peakKiB;
};

bool RunOnce(char** command, const char* input, int expectedStatus, Run& run) {
    timespec start {};
    timespec stop {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        int in = open(input, O_RDONLY);
        int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0) _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execv(command[0], command);
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child) return false;
    clock_gettime(CLOCK_MONOTONIC, &stop);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expectedStatus) {
        std::fprintf(stderr, "%s: exit status %d\n", command[0], WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return false;
    }
    run.seconds = static_cast<double>(stop.tv_sec - start.tv_sec) + static_cast<double>(stop.tv_nsec - start.tv_nsec) * 1e-9;
    run.peakKiB = usage.ru_maxrss;
    return true;
}

struct Summary {
    double median, lowest, highest;
    long peakKiB, lowestPeakKiB;
};

Summary Summarise(std::vector<Run> runs) {
    std::vector<double> times;
    std::vector<long> peaks;
    for (const Run& r : runs) {
        times.push_back(r.seconds);
        peaks.push_back(r.peakKiB);
    }
    std::sort(times.begin(), times.end());
    std::sort(peaks.begin(), peaks.end());
    return {times[times.size() / 2], times.front(), times.back(), peaks[peaks.size() / 2], peaks.front()};
}

}  // namespace

int main(int argc, char** argv) {
    int expectedStatus = 0;
    if (argc > 2 && std::strcmp(argv[1], "--status") == 0) {
        expectedStatus = std::atoi(argv[2]);
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    if (argc < 6 || std::strcmp(argv[3], "--") != 0) {
        std::fputs("usage: zenthoria-runclock [--status N] RUNS INPUT -- PROGRAM ARGS... -- FLOOR ARGS...\n", stderr);
        return 2;
    }
    int runs = std::atoi(argv[1]);
    const char* input = argv[2];
    char** first = argv + 4;
    char** second = nullptr;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            argv[i] = nullptr;
            second = argv + i + 1;
        }
    }
    if (runs < 1 || second == nullptr || *second == nullptr) return 2;
    std::vector<Run> a, b;
    Run run {};
    for (int i = 0; i < 20; ++i) {
        if (!RunOnce(first, input, expectedStatus, run) || !RunOnce(second, input, 0, run)) return 1;
    }
    for (int i = 0; i < runs; ++i) {
        if (!RunOnce(first, input, expectedStatus, run)) return 1;
        a.push_back(run);
        if (!RunOnce(second, input, 0, run)) return 1;
        b.push_back(run);
    }
    Summary sa = Summarise(a);
    Summary sb = Summarise(b);
    std::printf("%-10s %10s %10s %11s %18s %18s\n", "", "median ms", "lowest ms", "highest ms", "median peak KiB",
                "lowest peak KiB");
    std::printf("%-10s %10.3f %10.3f %11.3f %18ld %18ld\n", "program", sa.median * 1e3, sa.lowest * 1e3, sa.highest * 1e3,
                sa.peakKiB, sa.lowestPeakKiB);
    std::printf("%-10s %10.3f %10.3f %11.3f %18ld %18ld\n", "floor", sb.median * 1e3, sb.lowest * 1e3, sb.highest * 1e3,
                sb.peakKiB, sb.lowestPeakKiB);
    std::printf("runs: %d each; wall-time ratio of the medians %.3f (of the lowest %.3f); peak RSS ratio of the medians %.3f "
                "(of the lowest %.3f)\n",
                runs, sa.median / sb.median, sa.lowest / sb.lowest,
                static_cast<double>(sa.peakKiB) / static_cast<double>(sb.peakKiB),
                static_cast<double>(sa.lowestPeakKiB) / static_cast<double>(sb.lowestPeakKiB));
    return 0;
}
