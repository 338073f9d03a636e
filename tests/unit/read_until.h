// What a child process writes, read by the test that plays its user.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <string>

namespace childio {

// Reads from `fd`, adding to `got`, until `want` has arrived (true), or
// `waitMs` pass without a byte or the other end closes (false).
inline bool ReadUntil(int fd, const std::string& want, std::string& got, int waitMs) {
    while (got.find(want) == std::string::npos) {
        pollfd p {fd, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return false;
        char buffer[256];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace childio
