// What the processor offers beyond the baseline the program is built for.
#pragma once

namespace platform {

// True on an x86-64 processor (and system) that runs AVX2 instructions. The
// processor is asked once; later calls give its answer again.
bool HasAvx2();

}  // namespace platform
