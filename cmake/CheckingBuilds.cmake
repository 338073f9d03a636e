# Checking builds: sanitizers, coverage and the fuzz build. Each is a CMake
# option, set by the presets in CMakePresets.json; none is on by default.
option(ZENTHORIA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer, halting on the first report" OFF)
option(ZENTHORIA_COVERAGE "Build with gcov instrumentation for line and branch coverage" OFF)
option(ZENTHORIA_FUZZ "Build the libFuzzer targets (clang only)" OFF)

set(zenthoria_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

if(ZENTHORIA_SANITIZE OR ZENTHORIA_FUZZ)
  add_compile_options(${zenthoria_sanitizer_flags} -g)
  add_link_options(${zenthoria_sanitizer_flags})
endif()

if(ZENTHORIA_COVERAGE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "ZENTHORIA_COVERAGE needs g++ (gcov)")
  endif()
  add_compile_options(--coverage -O0 -g)
  add_link_options(--coverage)
endif()

if(ZENTHORIA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZENTHORIA_FUZZ needs clang (libFuzzer)")
  endif()
  # The whole program is instrumented for the fuzzer's coverage; the fuzz
  # entry points add the fuzzer's own main when they link.
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_compile_definitions(ZENTHORIA_FUZZ)
endif()
