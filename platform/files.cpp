// Read-only files through POSIX calls, and the one place where an errno
// becomes a DOS error number.
#include "platform/files.h"

#include "platform/console.h"
#include "platform/posix_io.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// True when the directory part of `path` (everything before its last "/")
// is not an existing directory. Linux refuses names of PATH_MAX bytes or more
// with ENAMETOOLONG before ENOENT can arise, so the copy always fits.
bool DirectoryPartMissing(const char* path) {
    static char directoryPart[PATH_MAX];
    const char* lastSlash = std::strrchr(path, '/');
    if (lastSlash == nullptr || lastSlash == path) return false;
    if (!FolderPart(path, directoryPart)) return false;
    struct stat info {};
    return stat(directoryPart, &info) != 0 || !S_ISDIR(info.st_mode);
}

}  // namespace

int OpenForReading(const char* name, int& descriptor, bool& mayWait) {
    int fd;
    // A FIFO's open waits for its writer, and a read may wait for data; the
    // break key interrupts either wait and ends the program.
    for (;;) {
        fd = open(name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0 || errno != EINTR) break;
        CheckBreak();
    }
    if (fd < 0) return errno;
    // fstat is fstatat on an empty name in the C library, and the kernel's
    // read of that name, the first touch of the library's read-only data,
    // brings 64 KiB of it into memory; an empty name of our own costs nothing.
    static const char kNoName[] = "";
    struct stat info {};
    if (fstatat(fd, kNoName, &info, AT_EMPTY_PATH) != 0) {
        int err = errno;
        close(fd);
        return err;
    }
    if (S_ISDIR(info.st_mode)) {
        close(fd);
        return EISDIR;
    }
    descriptor = fd;
    mayWait = !S_ISREG(info.st_mode);
    return 0;
}

int ReadBytes(int descriptor, bool mayWait, unsigned char* buffer, std::size_t capacity, std::size_t& got) {
    for (;;) {
        // A long load writes nothing to the console, where a break is
        // otherwise noticed: each read looks for one first, and a FIFO that
        // has nothing to read is waited on where a break still ends the wait.
        if (mayWait) {
            WaitForData(descriptor);
        } else {
            CheckBreak();
        }
        ssize_t count = read(descriptor, buffer, capacity);
        if (count >= 0) {
            got = static_cast<std::size_t>(count);
            return 0;
        }
        if (errno != EINTR) {
            got = 0;
            return errno;
        }
    }
}

void CloseFile(int descriptor) { close(descriptor); }

int DosErrorNumber(int osError, const char* path) {
    switch (osError) {
        case ENOENT:
            return (path != nullptr && DirectoryPartMissing(path)) ? 3 : 2;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return 3;   // path not found
        case EMFILE:
        case ENFILE:
            return 4;   // too many open files
        case EACCES:
        case EPERM:
        case EISDIR:
            return 5;   // access denied
        case EBADF:
            return 6;   // invalid file handle
        case ENOMEM:
            return 8;   // insufficient memory
        case EROFS:
            return 150; // device error 0: write-protected
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return 152; // device error 2: drive not ready
        case EMEDIUMTYPE:
            return 157; // device error 7: unknown media type
        case EIO:
            return 161; // device error 11: read fault
        default:
            return 162; // device error 12: general failure
    }
}

bool IsMissingFile(int osError) { return osError == ENOENT; }

const char* OsErrorText(int osError) { return std::strerror(osError); }

const char* OpenErrorText(int osError, const char* path) {
    if (osError == ENOENT && DirectoryPartMissing(path)) return "a directory on its path does not exist";
    return OsErrorText(osError);
}

}  // namespace platform
