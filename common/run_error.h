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
constexpr std::uint16_t kSegmentDataFile = 0x0020;
constexpr std::uint16_t kSegmentTextInput = 0x0021;

constexpr const char* kProgramName = "zenthoria-trails";

// How a stop ends the program: with the DOS report and the code as exit
// status, or as a Unix tool does, with the explanation alone and status 2.
enum class StopStyle : std::uint8_t { kDosReport, kUnixStatus };

constexpr int kUnixTroubleStatus = 2;   // the exit status of a kUnixStatus stop

// Names the program in explanation lines and chooses its stop style; until it
// is called they are kProgramName and kDosReport.
void SetProgramIdentity(const char* name, StopStyle style);

// Writes "<program name>: <explanation>" and a LF to standard error.
void Explain(const char* explanation);

// kDosReport: sends all console output to standard output, then writes
// "Runtime error NNN at SSSS:OOOO." CR LF there, then the explanation line to
// standard error, and ends the process with `code` as its exit status.
// kUnixStatus: writes only the explanation line (console output not yet
// handed over is dropped) and ends the process with kUnixTroubleStatus.
[[noreturn]] void RunError(int code, StopPlace place, const char* explanation);

}  // namespace common
