// zenthoria-floor MAPFILE... REPORTFILE: the least a run can cost. It reads
// each map through a 64 KiB static buffer with read(2), as the program does,
// reads the typed answers, and writes the report the program would write
// (held in REPORTFILE) through a 64 KiB static output buffer with write(2).
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
unsigned char fileBuffer[kBufferSize];
unsigned char inputBuffer[1 << 12];
unsigned char outputBuffer[kBufferSize];

bool ReadAll(int fd, unsigned char* buffer, std::size_t size) {
    for (;;) {
        ssize_t got = read(fd, buffer, size);
        if (got == 0) return true;
        if (got < 0) return false;
    }
}

bool WriteAll(const unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = write(STDOUT_FILENO, bytes, count);
        if (written < 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    for (int i = 1; i < argc - 1; ++i) {
        int map = open(argv[i], O_RDONLY);
        if (map < 0 || !ReadAll(map, fileBuffer, kBufferSize)) return 1;
        close(map);
    }
    if (!ReadAll(STDIN_FILENO, inputBuffer, sizeof inputBuffer)) return 1;
    int report = open(argv[argc - 1], O_RDONLY);
    if (report < 0) return 1;
    std::size_t length = 0;
    for (;;) {
        ssize_t got = read(report, outputBuffer + length, kBufferSize - length);
        if (got < 0) return 1;
        if (got == 0) break;
        length += static_cast<std::size_t>(got);
        if (length == kBufferSize) {
            if (!WriteAll(outputBuffer, length)) return 1;
            length = 0;
        }
    }
    close(report);
    return WriteAll(outputBuffer, length) ? 0 : 1;
}
