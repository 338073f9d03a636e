// What the platform's own files share of the POSIX calls: the one write loop
// and the one reading of a path's folder part. Used inside platform only.
#pragma once

#include <climits>
#include <cstddef>

namespace platform {

// Writes all `count` bytes to `fd`, retrying an interrupted or partial
// write. Returns 0 or the errno of the write that failed (ENOSPC for a write
// that takes nothing).
int WriteAllTo(int fd, const char* bytes, std::size_t count);

// The folder part of `path` into `folder`: everything before its last "/",
// "/" for a name in the root folder, "." for a name without a "/". Returns
// false, `folder` unset, when the part does not fit.
bool FolderPart(const char* path, char (&folder)[PATH_MAX]);

}  // namespace platform
