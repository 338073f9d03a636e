// The two programs' records, as their main functions build them, for the
// tests that run the shared code under each.
#pragma once

#include "common/program.h"

namespace programs {

inline constexpr common::Program kTrails {"zenthoria-trails", common::StopStyle::kDosReport,
                                          common::LoadReport::kConsoleAccount};
inline constexpr common::Program kMap {"zenthoria-map", common::StopStyle::kUnixStatus,
                                       common::LoadReport::kWarnings};

}  // namespace programs
