// ZENTHORIA_PLAIN_LOOPS marks a function whose short copy, fill and length
// loops must stay loops: the compiler would otherwise make calls of the C
// library's memcpy, memset and strlen of them, whose code pages then join the
// run's resident memory for a few bytes of work on each call.
#pragma once

#if defined(__clang__)
#define ZENTHORIA_PLAIN_LOOPS __attribute__((no_builtin("memcpy", "memset", "strlen")))
#elif defined(__GNUC__)
#define ZENTHORIA_PLAIN_LOOPS __attribute__((optimize("no-tree-loop-distribute-patterns")))
#else
#define ZENTHORIA_PLAIN_LOOPS
#endif
