// The command line: options, operands, the command table and the usage.
#include "map_app/command_line.h"

#include <getopt.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "common/console_out.h"
#include "common/message.h"
#include "common/run_error.h"
#include "map_app/commands.h"
#include "platform/console.h"
#include "universe/text_input.h"
#include "universe/universe.h"

#ifndef ZENTHORIA_VERSION
#error "the build defines ZENTHORIA_VERSION, the project's version"
#endif

namespace map_app {

namespace {

// [SECTION] Options

// The options a command may take, one bit each.
constexpr unsigned kTakesFrom = 1u << 0;
constexpr unsigned kTakesMaxSize = 1u << 1;
constexpr unsigned kTakesNested = 1u << 2;
constexpr unsigned kTakesDot = 1u << 3;
constexpr unsigned kTakesDoors = 1u << 4;

enum OptionCode : int { kOptFrom = 256, kOptMaxSize, kOptDoors, kOptNested, kOptDot, kOptHelp, kOptVersion };

constexpr int kOptionCount = 7;
static_assert(kOptVersion - kOptFrom + 1 == kOptionCount, "an option's code less kOptFrom is its row");

const option kLongOptions[] = {
    {"from", required_argument, nullptr, kOptFrom},
    {"max-size", required_argument, nullptr, kOptMaxSize},
    {"doors", required_argument, nullptr, kOptDoors},
    {"nested", no_argument, nullptr, kOptNested},
    {"dot", no_argument, nullptr, kOptDot},
    {"help", no_argument, nullptr, kOptHelp},
    {"version", no_argument, nullptr, kOptVersion},
    {nullptr, 0, nullptr, 0},
};
static_assert(std::size(kLongOptions) == kOptionCount + 1, "one row per option code, then the end row");

// What the usage says about each row of kLongOptions, in the same order.
struct OptionHelp {
    unsigned    bit;            // the kTakes bit; 0 for --help and --version
    const char* valueName;      // shown after the option; null when it takes none
    const char* help;
    int         defaultValue;   // shown as "(default N)" after the help; 0 for none
};

const OptionHelp kOptionHelp[] = {
    {kTakesFrom, "SECTOR", "start from SECTOR (default: the dock, else sector 1)", 0},
    {kTakesMaxSize, "N", "list pockets of at most N sectors", kDefaultMaxSize},
    {kTakesDoors, "N", "list pockets behind up to N doors, 1 or 2", kDefaultDoors},
    {kTakesNested, nullptr, "list the pockets inside listed pockets too", 0},
    {kTakesDot, nullptr, "write a Graphviz digraph of the pockets instead", 0},
    {0, nullptr, "display this help and exit", 0},
    {0, nullptr, "output version information and exit", 0},
};
static_assert(std::size(kOptionHelp) == kOptionCount, "one help row per option");

// [SECTION] Commands

constexpr int kMaxOperands = 1 + kMaxSectorOperands;   // the map and the sectors

enum class CommandKind : std::uint8_t { kPockets, kCourse };

struct Command {
    const char* name;
    CommandKind kind;
    unsigned    options;                       // kTakes bits
    int         operandCount;                  // after the command's name
    const char* operandNames[kMaxOperands];
    const char* summary;
};

const Command kCommands[] = {
    {"pockets", CommandKind::kPockets, kTakesFrom | kTakesMaxSize | kTakesDoors | kTakesNested | kTakesDot, 1, {"MAPFILE", nullptr, nullptr},
     "list the pockets of the map and their doors"},
    {"course", CommandKind::kCourse, 0, 3, {"MAPFILE", "FROM", "TO"}, "write the shortest course from sector FROM to TO"},
};

// The command of a row, run on the request; returns the exit status.
int RunCommand(CommandKind kind, const common::Program& program, const Request& request) {
    switch (kind) {
        case CommandKind::kPockets: return RunPockets(program, request);
        case CommandKind::kCourse: return RunCourse(program, request);
    }
    return kStatusNone;
}

// [SECTION] Usage

int TextLength(const char* text) { return static_cast<int>(std::strlen(text)); }

// "--name" or "--name VALUE"; returns the columns written.
int WriteOptionName(const common::Program& program, int row) {
    common::WriteText(program, "--");
    common::WriteText(program, kLongOptions[row].name);
    int columns = 2 + TextLength(kLongOptions[row].name);
    if (kOptionHelp[row].valueName != nullptr) {
        common::WriteText(program, " ");
        common::WriteText(program, kOptionHelp[row].valueName);
        columns += 1 + TextLength(kOptionHelp[row].valueName);
    }
    return columns;
}

// Spaces from column `written` to column `width`, at least one.
void PadColumn(const common::Program& program, int written, int width) {
    do {
        common::WriteText(program, " ");
    } while (++written < width);
}

void WriteSynopsis(const common::Program& program, const Command& command) {
    common::WriteText(program, command.name);
    for (int row = 0; row < kOptionCount; ++row) {
        if ((kOptionHelp[row].bit & command.options) == 0) continue;
        common::WriteText(program, " [");
        WriteOptionName(program, row);
        common::WriteText(program, "]");
    }
    for (int i = 0; i < command.operandCount; ++i) {
        common::WriteText(program, " ");
        common::WriteText(program, command.operandNames[i]);
    }
}

// Success: the whole usage on standard output, status 0. Failure: the line
// "Try 'zenthoria-map --help' ..." on standard error (after the caller's
// explanation line), status 2.
[[noreturn]] void Usage(const common::Program& program, int status) {
    if (status != 0) {
        static common::Message pointer;
        common::ClearMessage(pointer);
        common::AppendText(pointer, "Try '");
        common::AppendText(pointer, program.name);
        common::AppendText(pointer, " --help' for more information.\n");
        platform::WriteRawError(pointer.text, pointer.length);
        platform::EndProcess(status);
    }
    const char* lead = "Usage: ";
    for (const Command& command : kCommands) {
        common::WriteText(program, lead);
        common::WriteText(program, program.name);
        common::WriteText(program, " ");
        WriteSynopsis(program, command);
        common::WriteText(program, "\n");
        lead = "  or:  ";
    }
    for (int row = 0; row < kOptionCount; ++row) {
        if (kOptionHelp[row].bit != 0) continue;
        common::WriteText(program, lead);
        common::WriteText(program, program.name);
        common::WriteText(program, " ");
        WriteOptionName(program, row);
        common::WriteText(program, "\n");
    }
    common::WriteText(program, "\nThe pockets of a Zenthoria map, each a group of sectors entered only through\n"
                      "one sector, its door; and the shortest course between two sectors.\n\nCommands:\n");
    for (const Command& command : kCommands) {
        common::WriteText(program, "  ");
        common::WriteText(program, command.name);
        PadColumn(program, TextLength(command.name), 16);
        common::WriteText(program, command.summary);
        common::WriteText(program, "\n");
    }
    common::WriteText(program, "\nOptions:\n");
    for (int row = 0; row < kOptionCount; ++row) {
        common::WriteText(program, "  ");
        PadColumn(program, WriteOptionName(program, row), 16);
        common::WriteText(program, kOptionHelp[row].help);
        if (kOptionHelp[row].defaultValue != 0) {
            common::WriteText(program, " (default ");
            common::WriteNumber(program, kOptionHelp[row].defaultValue);
            common::WriteText(program, ")");
        }
        common::WriteText(program, "\n");
    }
    common::WriteText(program, "\nExit status: 0 when a pocket is listed or a course found, 1 when none is,\n"
                      "2 for a usage error, a map that cannot be read or an output that cannot be\n"
                      "written.\n"
                      "The definitions are in the manual page: man zenthoria-map\n");
    common::EndProgram(program, status);
}

// The explanation line of a usage error, then the pointer to --help.
[[noreturn]] void UsageError(const common::Program& program, const common::Message& explanation) {
    common::Explain(program, explanation);
    Usage(program, common::kUnixTroubleStatus);
}

// Starts the explanation of a usage error with `text`.
void BeginError(common::Message& explanation, const char* text) {
    common::ClearMessage(explanation);
    common::AppendText(explanation, text);
}

// [SECTION] Values

// A whole number of decimal digits, nothing else; larger values than
// `ceiling` read as `ceiling`. Returns false for anything else.
bool ParseWholeNumber(const char* text, long long ceiling, long long& value) {
    value = 0;
    if (text[0] == '\0') return false;
    for (const char* p = text; *p != '\0'; ++p) {
        if (!universe::IsDecimalDigit(static_cast<unsigned char>(*p))) return false;
        value = value * 10 + (*p - '0');
        if (value > ceiling) value = ceiling;
    }
    return true;
}

// `what` names the value in the explanation ("--from", "FROM").
std::int16_t ParseSector(const common::Program& program, const char* what, const char* text) {
    long long value = 0;
    if (!ParseWholeNumber(text, universe::kMaxSector + 1, value) || !universe::IsValidSector(static_cast<std::int32_t>(value))) {
        common::Message explanation;
        BeginError(explanation, what);
        common::AppendText(explanation, ": ");
        common::AppendOperand(explanation, text);
        common::AppendText(explanation, " is not a sector number from 1 to ");
        common::AppendNumber(explanation, universe::kMaxSector);
        UsageError(program, explanation);
    }
    return static_cast<std::int16_t>(value);
}

int ParseSize(const common::Program& program, const char* what, const char* text) {
    constexpr long long kCeiling = 0x7fffffff;
    long long value = 0;
    if (!ParseWholeNumber(text, kCeiling, value) || value < 1) {
        common::Message explanation;
        BeginError(explanation, what);
        common::AppendText(explanation, ": ");
        common::AppendOperand(explanation, text);
        common::AppendText(explanation, " is not a whole number of at least 1");
        UsageError(program, explanation);
    }
    return static_cast<int>(value);
}

// 1 or 2.
int ParseDoors(const common::Program& program, const char* what, const char* text) {
    long long value = 0;
    if (!ParseWholeNumber(text, kMaxDoors + 1, value) || value < 1 || value > kMaxDoors) {
        common::Message explanation;
        BeginError(explanation, what);
        common::AppendText(explanation, ": ");
        common::AppendOperand(explanation, text);
        common::AppendText(explanation, " is not 1 or 2");
        UsageError(program, explanation);
    }
    return static_cast<int>(value);
}

// [SECTION] The command line

[[noreturn]] void WriteVersion(const common::Program& program) {
    common::WriteText(program, program.name);
    common::WriteText(program, " " ZENTHORIA_VERSION "\n");
    common::EndProgram(program, 0);
}

// What getopt_long reports as wrong: an unknown option, a value given to an
// option that takes none, or a missing value. It leaves in optopt the
// option's code for the last two, the letter of an unknown short option, and
// 0 for an unknown long one (then `word`, the word just passed).
[[noreturn]] void OptionError(const common::Program& program, int code, const char* word) {
    common::Message explanation;
    if (optopt >= kOptFrom) {
        BeginError(explanation, "option --");
        common::AppendText(explanation, kLongOptions[optopt - kOptFrom].name);
        common::AppendText(explanation, code == ':' ? " needs a value" : " takes no value");
    } else if (optopt > 0) {
        char letter[3] = {'-', static_cast<char>(optopt), '\0'};
        BeginError(explanation, "unknown option ");
        common::AppendOperand(explanation, letter);
    } else {
        BeginError(explanation, "unknown option ");
        common::AppendOperand(explanation, word);
    }
    UsageError(program, explanation);
}

// The words of the command line, as far as the checks after getopt_long need
// them.
struct Given {
    int   operandCount;                 // every operand, the command's name included
    char* operands[1 + kMaxOperands];   // the first ones
    char* extra;                        // the first operand past those
    int   firstUse[kOptionCount];       // per option row: the place of its first word, 0 when not given
};

void NoteOperand(Given& given, char* word) {
    if (given.operandCount < 1 + kMaxOperands) {
        given.operands[given.operandCount] = word;
    } else if (given.extra == nullptr) {
        given.extra = word;
    }
    ++given.operandCount;
}

void NoteOption(Given& given, int row, int place) {
    if (given.firstUse[row] == 0) given.firstUse[row] = place;
}

// The row of the option given first among those `command` does not take;
// -1 when it takes every option given.
int FirstOptionNotTaken(const Given& given, const Command& command) {
    int first = -1;
    for (int row = 0; row < kOptionCount; ++row) {
        if (given.firstUse[row] == 0 || (kOptionHelp[row].bit & command.options) != 0) continue;
        if (first < 0 || given.firstUse[row] < given.firstUse[first]) first = row;
    }
    return first;
}

}  // namespace

int RunMapProgram(const common::Program& program, int argc, char** argv) {
    // A filter's ending: a closed pipe or a file-size limit ends the process
    // by its signal, as it ends cat or grep.
    platform::SetUpFilterSignals();
    Request request {nullptr, 0, kDefaultMaxSize, kDefaultDoors, false, false, {0, 0}};
    Given given {};

    // Operands come back in order as code 1 ("-" leads the option string),
    // so options may stand anywhere; "--" ends the options.
    opterr = 0;
    for (;;) {
        int code = getopt_long(argc, argv, "-:", kLongOptions, nullptr);
        if (code == -1) break;
        const char* word = argv[optind - 1];
        switch (code) {
        case 1: NoteOperand(given, optarg); continue;
        case kOptFrom: request.from = ParseSector(program, "--from", optarg); break;
        case kOptMaxSize: request.maxSize = ParseSize(program, "--max-size", optarg); break;
        case kOptDoors: request.doors = ParseDoors(program, "--doors", optarg); break;
        case kOptNested: request.nested = true; break;
        case kOptDot: request.dot = true; break;
        case kOptHelp: Usage(program, 0);
        case kOptVersion: WriteVersion(program);
        default: OptionError(program, code, word);
        }
        NoteOption(given, code - kOptFrom, optind);
    }
    for (int i = optind; i < argc; ++i) NoteOperand(given, argv[i]);

    common::Message explanation;
    if (given.operandCount == 0) {
        BeginError(explanation, "missing command (");
        for (const Command& row : kCommands) {
            if (&row != kCommands) common::AppendText(explanation, &row + 1 == std::end(kCommands) ? " or " : ", ");
            common::AppendText(explanation, row.name);
        }
        common::AppendText(explanation, ")");
        UsageError(program, explanation);
    }
    const Command* command = nullptr;
    for (const Command& row : kCommands) {
        if (std::strcmp(row.name, given.operands[0]) == 0) command = &row;
    }
    if (command == nullptr) {
        BeginError(explanation, "unknown command ");
        common::AppendOperand(explanation, given.operands[0]);
        UsageError(program, explanation);
    }
    int notTaken = FirstOptionNotTaken(given, *command);
    if (notTaken >= 0) {
        BeginError(explanation, command->name);
        common::AppendText(explanation, " takes no option --");
        common::AppendText(explanation, kLongOptions[notTaken].name);
        UsageError(program, explanation);
    }
    // The picture draws pockets of one door only.
    if (request.dot && request.doors > 1) {
        BeginError(explanation, command->name);
        common::AppendText(explanation, ": --dot draws the pockets of one door only, not with --doors 2");
        UsageError(program, explanation);
    }
    int operands = given.operandCount - 1;
    if (operands < command->operandCount) {
        BeginError(explanation, command->name);
        common::AppendText(explanation, ": missing ");
        common::AppendText(explanation, command->operandNames[operands]);
        UsageError(program, explanation);
    }
    if (operands > command->operandCount) {
        BeginError(explanation, command->name);
        common::AppendText(explanation, ": extra operand ");
        common::AppendOperand(explanation,
                              command->operandCount < kMaxOperands ? given.operands[1 + command->operandCount] : given.extra);
        UsageError(program, explanation);
    }
    // The map, then sector numbers.
    request.mapName = given.operands[1];
    for (int i = 1; i < command->operandCount; ++i) {
        request.sectors[i - 1] = ParseSector(program, command->operandNames[i], given.operands[1 + i]);
    }
    return RunCommand(command->kind, program, request);
}

}  // namespace map_app
