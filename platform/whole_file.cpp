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

#include "platform/posix_io.h"

namespace platform {

namespace {

// The names a write works with: the new file's, the file's own name and a
// unique ending; and the file's folder's.
struct NewFileNames {
    char newName[PATH_MAX];
    char folderName[PATH_MAX];
};
constexpr char kNewEnding[] = ".new-XXXXXX";

// The signals held while the new file exists.
constexpr int kHeldSignals[] = {SIGINT, SIGHUP, SIGTERM, SIGQUIT};

// The permission bits a new file gets under the process's umask.
mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

void HeldSignals(sigset_t& held) {
    sigemptyset(&held);
    for (int number : kHeldSignals) sigaddset(&held, number);
}

bool HeldSignalPending() {
    sigset_t pending;
    if (sigpending(&pending) != 0) return false;
    for (int number : kHeldSignals) {
        if (sigismember(&pending, number) == 1) return true;
    }
    return false;
}

// Writes, flushes and renames the new file `fd`, named names.newName;
// returns 0 or an errno.
int FillAndPlace(int fd, const NewFileNames& names, const char* name, const char* bytes, std::size_t count,
                 mode_t mode) {
    if (fchmod(fd, mode) != 0) return errno;
    int err = WriteAllTo(fd, bytes, count);
    if (err != 0) return err;
    if (fsync(fd) != 0) return errno;
    // A break that came meanwhile leaves the file as it was.
    if (HeldSignalPending()) return EINTR;
    if (rename(names.newName, name) != 0) return errno;
    return 0;
}

}  // namespace

int WriteWholeFile(const char* name, const char* bytes, std::size_t count) {
    static NewFileNames names;
    const std::size_t nameLength = std::strlen(name);
    if (nameLength + sizeof kNewEnding > sizeof names.newName) return ENAMETOOLONG;
    std::memcpy(names.newName, name, nameLength);
    std::memcpy(names.newName + nameLength, kNewEnding, sizeof kNewEnding);
    // The folder part is shorter than the name, which fits.
    FolderPart(name, names.folderName);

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
    const int fd = mkstemp(names.newName);
    if (fd < 0) {
        err = errno;
    } else {
        err = FillAndPlace(fd, names, name, bytes, count, mode);
        close(fd);
        if (err != 0) {
            unlink(names.newName);
        } else {
            // The rename itself reaches the disk with the folder.
            int folder = open(names.folderName, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
