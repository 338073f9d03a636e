// Processor features, as the C library found them at start.
#include "platform/processor.h"

#if defined(__x86_64__) && defined(__has_include)
#if __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define ZENTHORIA_LIBC_CPU_FEATURES 1
#endif
#endif

namespace platform {

bool HasAvx2() {
#if defined(ZENTHORIA_LIBC_CPU_FEATURES)
    // The C library's own record: no CPUID and no start-up code of our own.
    return CPU_FEATURE_ACTIVE(AVX2);
#elif defined(__x86_64__) && defined(__GNUC__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace platform
