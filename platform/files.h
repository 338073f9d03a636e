// Read-only files by name, and the numbering of operating-system errors as
// DOS error numbers.
#pragma once

#include <cstddef>

namespace platform {

// The descriptor of standard input, open when the process starts.
constexpr int kStandardInput = 0;

// Opens `name` read-only. Returns 0 and sets `descriptor`, and `mayWait`
// (false for a regular file, whose reads never wait for data), or returns an
// errno. A directory is refused with EISDIR. A break (Ctrl-C) during a wait
// for a FIFO's writer ends the program.
int OpenForReading(const char* name, int& descriptor, bool& mayWait);

// Reads up to `capacity` bytes. Returns 0 with `got` (0 at the end of the file)
// or an errno; an interrupted read is retried. A break recorded before the
// read, or during a wait for data before it (where `mayWait`), ends the
// program, so a source that never ends (a device, a FIFO whose writer goes
// on) cannot keep the program from it.
int ReadBytes(int descriptor, bool mayWait, unsigned char* buffer, std::size_t capacity, std::size_t& got);

void CloseFile(int descriptor);

// The DOS error number for an errno met while opening or reading. `path` is the
// name that was opened (tells "file not found" from "path not found"), or null.
int DosErrorNumber(int osError, const char* path);

// True when the errno says that the name (or a directory on its path) does
// not exist.
bool IsMissingFile(int osError);

// The system's wording of an errno.
const char* OsErrorText(int osError);

// The wording of a failed open of `path`: as OsErrorText, except that a
// missing directory on the path (DOS error 3 from ENOENT) is said as such.
const char* OpenErrorText(int osError, const char* path);

}  // namespace platform
