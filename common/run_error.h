// The stops: the one way the program ends on a failed file or console
// operation, a malformed number or a value outside its field, on a usage error,
// or after any other explanation; and the one place that writes to standard
// error, the explanation lines ("NAME: ...") and the pointer to --help.
#pragma once

#include <cstdint>

#include "common/message.h"
#include "common/program.h"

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

// Every place the program stops from.
enum class Stop : std::uint8_t {
    kConsoleWrite,   // a console write failed (101)
    kCutName,        // a typed file name longer than the console keeps (3)
    kMapOpen,        // the map could not be opened
    kNoteRange,      // a note's sector outside 1 to 1000 (201)
    kMapRead,        // a read of the map or of standard input failed
    kBadNumber,      // a token that is not a number (106)
    kFieldRange,     // a value outside its field (201)
    kCount
};

constexpr StopPlace kStopPlaces[] = {
    {kSegmentConsole, 0x0101},
    {kSegmentProgram, 0x0003},
    {kSegmentDataFile, 0x0001},
    {kSegmentDataFile, 0x0201},
    {kSegmentTextInput, 0x0002},
    {kSegmentTextInput, 0x0106},
    {kSegmentTextInput, 0x0201},
};
static_assert(sizeof kStopPlaces / sizeof kStopPlaces[0] == static_cast<std::size_t>(Stop::kCount),
              "one place per stop");

// Writes "<program name>: <explanation>" and a LF to standard error.
void Explain(const Program& program, const Message& explanation);

// A usage error of a Unix tool: the explanation line as Explain writes it,
// then "Try '<program name> --help' for more information.", and the end of
// the process with kUnixTroubleStatus.
[[noreturn]] void UsageStop(const Program& program, const Message& explanation);

// An explained end that is not a stop: the console's output handed over (a
// failure there stops with 101), the explanation line as Explain writes it,
// and the end of the process with `status`.
[[noreturn]] void EndExplained(const Program& program, int status, const Message& explanation);

// kDosReport: sends all console output to standard output, then writes
// "Runtime error NNN at SSSS:OOOO." CR LF there, then the explanation line as
// Explain does, and ends the process with `code` as its exit status.
// kUnixStatus: writes only the explanation line (console output not yet
// handed over is dropped) and ends the process with kUnixTroubleStatus.
[[noreturn]] void RunError(const Program& program, int code, Stop stop, const Message& explanation);

}  // namespace common
