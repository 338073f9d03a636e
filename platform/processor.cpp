// Processor features, asked of the processor itself.
#include "platform/processor.h"

#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#define ZENTHORIA_X86_CPUID 1
#endif

namespace platform {

namespace {

// The processor's answer, asked once, as the console keeps its own state: -1
// before the first question. A plain flag rather than a guarded static, which
// would bring in the C++ runtime library.
std::int8_t avx2Known = -1;

bool AskAvx2() {
#if defined(ZENTHORIA_X86_CPUID)
    // AVX2 needs the instructions (leaf 7) and a system that saves the
    // 256-bit registers (OSXSAVE set, and XCR0 holding the SSE and AVX state).
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
    constexpr unsigned kOsXsave = 1u << 27;
    constexpr unsigned kAvx = 1u << 28;
    if ((ecx & kOsXsave) == 0 || (ecx & kAvx) == 0) return false;
    unsigned xcr0Low = 0, xcr0High = 0;
    __asm__("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
    if ((xcr0Low & 6u) != 6u) return false;
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
    constexpr unsigned kAvx2 = 1u << 5;
    return (ebx & kAvx2) != 0;
#else
    return false;
#endif
}

}  // namespace

bool HasAvx2() {
    if (avx2Known < 0) avx2Known = AskAvx2() ? 1 : 0;
    return avx2Known == 1;
}

}  // namespace platform
