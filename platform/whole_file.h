// A file written whole or not at all: the bytes go to a new file in the
// same folder, which is flushed to disk and then renamed over the file.
#pragma once

#include <cstddef>

namespace platform {

// Writes `count` bytes as the file `name`. Returns 0, or the errno of the
// step that failed (creating, writing, flushing or renaming the new file);
// then `name` is as it was and no new file
// is left behind. A new file takes the permission bits of the file it
// replaces, or those a new file gets. The break key (SIGINT), a hang-up or a
// termination signal that arrives meanwhile is held until the new file is
// in place or gone, and then acts as always: a break before the rename
// leaves `name` as it was. A file-size limit makes the write fail with
// EFBIG, not end the process.
int WriteWholeFile(const char* name, const char* bytes, std::size_t count);

}  // namespace platform
