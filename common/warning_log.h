// The warnings of a run kept for a document that reports them beside its
// answer (zenthoria-map --json), as they were written to standard error:
// each one's text without the program's name and the "FILE:LINE: " that
// begin its line, and the map file and line it is about (none for a warning
// about no line). The warnings are still written as lines; a run that keeps
// them hands the log down by reference to the places that warn.
#pragma once

#include <cstddef>

namespace common {

// A load may warn about every line of a file of millions; the log keeps the
// first ones and counts the rest.
constexpr int kMaxKeptWarnings = 10000;
constexpr std::size_t kWarningTextCapacity = 1 << 20;

struct KeptWarning {
    const char* map;      // the map file's name as given; null when about no line
    long long   line;     // 0: about no line
    std::size_t start;    // its text: text[start] to text[start + length - 1]
    std::size_t length;
};

struct WarningLog {
    long long   total;    // kept or not
    int         count;    // kept: items[0] to items[count - 1], in the order written
    std::size_t used;     // bytes of `text` in use
    KeptWarning items[kMaxKeptWarnings];
    char        text[kWarningTextCapacity];
};

// No warnings.
void ClearWarnings(WarningLog& log);

// Keeps the warning of `length` bytes at `text`, about `line` of the map
// named `map` (null and 0: about none; the name must outlast the log), when
// there is room for it; counts it in any case. Once one is not kept, none
// after it is, so that the kept ones are the first.
void KeepWarning(WarningLog& log, const char* map, long long line, const char* text, std::size_t length);

}  // namespace common
