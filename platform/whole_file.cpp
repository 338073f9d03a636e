// The whole-or-nothing file output through POSIX calls.
#include "platform/whole_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The new file's name: the file's own name and a unique ending; and the
// name of the file's folder.
char newName[PATH_MAX];
char folderName[PATH_MAX];
constexpr char kNewEnding[] = ".new-XXXXXX";

int WriteAllTo(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = write(fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return ENOSPC;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

// The permission bits a new file gets under the process's umask.
mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// The folder part of `name` ("." when it has none) into folderName.
void SetFolderName(const char* name) {
    const char* slash = std::strrchr(name, '/');
    if (slash == nullptr) {
        std::strcpy(folderName, ".");
    } else if (slash == name) {
        std::strcpy(folderName, "/");
    } else {
        auto length = static_cast<std::size_t>(slash - name);
        std::memcpy(folderName, name, length);
        folderName[length] = '\0';
    }
}

// The signals held while the new file exists.
void HeldSignals(sigset_t& held) {
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGHUP);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGQUIT);
}

bool HeldSignalPending() {
    sigset_t pending;
    if (sigpending(&pending) != 0) return false;
    return sigismember(&pending, SIGINT) == 1 || sigismember(&pending, SIGHUP) == 1 ||
           sigismember(&pending, SIGTERM) == 1 || sigismember(&pending, SIGQUIT) == 1;
}

// Writes, flushes and renames the new file `fd`; returns 0 or an errno.
int FillAndPlace(int fd, const char* name, const char* bytes, std::size_t count, mode_t mode) {
    if (fchmod(fd, mode) != 0) return errno;
    int err = WriteAllTo(fd, bytes, count);
    if (err != 0) return err;
    if (fsync(fd) != 0) return errno;
    // A break that came meanwhile leaves the file as it was.
    if (HeldSignalPending()) return EINTR;
    if (rename(newName, name) != 0) return errno;
    return 0;
}

}  // namespace

int WriteWholeFile(const char* name, const char* bytes, std::size_t count) {
    const std::size_t nameLength = std::strlen(name);
    if (nameLength + sizeof kNewEnding > sizeof newName) return ENAMETOOLONG;
    std::memcpy(newName, name, nameLength);
    std::memcpy(newName + nameLength, kNewEnding, sizeof kNewEnding);
    SetFolderName(name);

    struct stat old {};
    const mode_t mode = stat(name, &old) == 0 ? static_cast<mode_t>(old.st_mode & 07777) : NewFileMode();

    sigset_t held;
    sigset_t before;
    HeldSignals(held);
    sigprocmask(SIG_BLOCK, &held, &before);
    struct sigaction ignore {};
    struct sigaction sizeLimit {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &sizeLimit);

    int err = 0;
    const int fd = mkstemp(newName);
    if (fd < 0) {
        err = errno;
    } else {
        err = FillAndPlace(fd, name, bytes, count, mode);
        close(fd);
        if (err != 0) {
            unlink(newName);
        } else {
            // The rename itself reaches the disk with the folder.
            int folder = open(folderName, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder >= 0) {
                fsync(folder);
                close(folder);
            }
        }
    }
    sigaction(SIGXFSZ, &sizeLimit, nullptr);
    // A held break acts here, as it would have acted where it came.
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return err;
}

}  // namespace platform
