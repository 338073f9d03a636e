// Preloaded into a run of the program (LD_PRELOAD) to count calls of the C
// allocation functions, through which operator new allocates as well. At exit
// it writes "<count>\n" to the file named by ZENTHORIA_ALLOC_LOG. glibc and
// libstdc++ may allocate on their own while the process starts; the check
// compares two runs, so only allocations that depend on the run can differ.
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* memalign(std::size_t alignment, std::size_t size);   // declared by <malloc.h> only
}

namespace {
std::atomic<long> allocations {0};
}

extern "C" {

void* malloc(std::size_t size) {
    ++allocations;
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    ++allocations;
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
    ++allocations;
    return __libc_realloc(pointer, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    ++allocations;
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    ++allocations;
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
    ++allocations;
    *result = __libc_memalign(alignment, size);
    return *result == nullptr ? 12 : 0;
}

}  // extern "C"

__attribute__((destructor)) static void ReportAllocations() {
    const char* path = std::getenv("ZENTHORIA_ALLOC_LOG");
    if (path == nullptr) return;
    char text[32];
    int length = std::snprintf(text, sizeof text, "%ld\n", allocations.load());
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (length > 0) (void)!write(fd, text, static_cast<std::size_t>(length));
    close(fd);
}
