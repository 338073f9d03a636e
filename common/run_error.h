// The run-time error stop: the one way the program ends on a failed file or
// console operation, a malformed number or a value outside its field.
#pragma once

#include <cstdint>

namespace common {

// Where a stop was raised, shown in the report as SSSS:OOOO. The segment names
// the part of the program, the offset the place within it.
struct StopPlace {
    std::uint16_t segment;
    std::uint16_t offset;
};

constexpr std::uint16_t kSegmentConsole = 0x0001;
constexpr std::uint16_t kSegmentProgram = 0x0010;
constexpr std::uint16_t kSegmentDataFile = 0x0020;
constexpr std::uint16_t kSegmentTextInput = 0x0021;

constexpr const char* kProgramName = "zenthoria-trails";

// Writes "zenthoria-trails: <explanation>" and a LF to standard error.
void Explain(const char* explanation);

// Sends all console output to standard output, then writes
// "Runtime error NNN at SSSS:OOOO." CR LF there, then
// "zenthoria-trails: <explanation>" and a LF to standard error, and ends the
// process with `code` as its exit status.
[[noreturn]] void RunError(int code, StopPlace place, const char* explanation);

}  // namespace common
