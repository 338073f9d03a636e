// The warnings kept for a document.
#include "common/warning_log.h"

namespace common {

void ClearWarnings(WarningLog& log) {
    log.total = 0;
    log.count = 0;
    log.used = 0;
}

void KeepWarning(WarningLog& log, const char* map, long long line, const char* text, std::size_t length) {
    const bool room = log.count == log.total && log.count < kMaxKeptWarnings && length <= kWarningTextCapacity - log.used;
    ++log.total;
    if (!room) return;
    KeptWarning& kept = log.items[log.count++];
    kept.map = map;
    kept.line = line;
    kept.start = log.used;
    kept.length = length;
    for (std::size_t i = 0; i < length; ++i) log.text[log.used + i] = text[i];
    log.used += length;
}

}  // namespace common
