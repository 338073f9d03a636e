// Console output on top of the platform console.
#include "common/console_out.h"

#include "common/message.h"
#include "common/numbers.h"
#include "common/run_error.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/plain_loops.h"

namespace common {

namespace {

void StopIfWriteFailed(int osError) {
    if (osError != 0) StopOnWriteFailure(osError);
}

}  // namespace

void StopOnWriteFailure(int osError) {
    Message& explanation = NewExplanation();
    AppendText(explanation, "cannot write to standard output: ");
    AppendText(explanation, platform::OsErrorText(osError));
    RunError(101, Stop::kConsoleWrite, explanation);
}

void WriteChars(const char* chars, std::size_t count) { StopIfWriteFailed(platform::WriteConsole(chars, count)); }

ZENTHORIA_PLAIN_LOOPS void WriteText(const char* text) {
    std::size_t count = 0;
    while (text[count] != '\0') ++count;
    WriteChars(text, count);
}

void WriteNumber(long long value) {
    DecimalText digits;
    FormatDecimal(value, digits);
    WriteChars(digits.chars, digits.length);
}

ZENTHORIA_PLAIN_LOOPS void WriteNumberRight(long long value, int width) {
    DecimalText digits;
    FormatDecimal(value, digits);
    char padded[64];
    std::size_t pad = 0;
    if (width > 0 && static_cast<std::size_t>(width) > digits.length) {
        pad = static_cast<std::size_t>(width) - digits.length;
        if (pad > sizeof padded - digits.length) pad = sizeof padded - digits.length;
    }
    for (std::size_t i = 0; i < pad; ++i) padded[i] = ' ';
    for (std::size_t i = 0; i < digits.length; ++i) padded[pad + i] = digits.chars[i];
    WriteChars(padded, pad + digits.length);
}

void WriteLineEnd() { StopIfWriteFailed(platform::WriteConsoleLineEnd()); }

ZENTHORIA_PLAIN_LOOPS void WriteLine(const char* text) {
    WriteText(text);
    WriteLineEnd();
}

void FlushOutput() { StopIfWriteFailed(platform::FlushConsole()); }

void EndProgram(int status) {
    FlushOutput();
    platform::EndProcess(status);
}

}  // namespace common
