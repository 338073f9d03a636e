// What the processor offers beyond the baseline the program is built for.
#pragma once

namespace platform {

// True on an x86-64 processor (and system) that runs AVX2 instructions.
bool HasAvx2();

}  // namespace platform
