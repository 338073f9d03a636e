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
#include "graph/routes.h"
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
constexpr unsigned kTakesCount = 1u << 4;
constexpr unsigned kTakesAvoid = 1u << 5;
constexpr unsigned kTakesVia = 1u << 6;
constexpr unsigned kTakesClass = 1u << 7;
constexpr unsigned kTakesDepth = 1u << 8;
constexpr unsigned kTakesDoors = 1u << 9;

// The options that may be given more than once, each adding to a list.
constexpr unsigned kRepeatable = kTakesAvoid | kTakesVia;

enum OptionCode : int {
    kOptFrom = 256, kOptMaxSize, kOptNested, kOptDot, kOptHelp, kOptVersion,
    kOptCount, kOptAvoid, kOptVia, kOptClass, kOptDepth, kOptDoors
};

constexpr int kOptionCount = 12;
static_assert(kOptDoors - kOptFrom + 1 == kOptionCount, "an option's code less kOptFrom is its row");

const option kLongOptions[] = {
    {"from", required_argument, nullptr, kOptFrom},
    {"max-size", required_argument, nullptr, kOptMaxSize},
    {"nested", no_argument, nullptr, kOptNested},
    {"dot", no_argument, nullptr, kOptDot},
    {"help", no_argument, nullptr, kOptHelp},
    {"version", no_argument, nullptr, kOptVersion},
    {"count", required_argument, nullptr, kOptCount},
    {"avoid", required_argument, nullptr, kOptAvoid},
    {"via", required_argument, nullptr, kOptVia},
    {"class", required_argument, nullptr, kOptClass},
    {"depth", required_argument, nullptr, kOptDepth},
    {"doors", required_argument, nullptr, kOptDoors},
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
    {kTakesNested, nullptr, "list the pockets inside listed pockets too", 0},
    {kTakesDot, nullptr, "write a Graphviz digraph instead of the lines", 0},
    {0, nullptr, "display this help and exit", 0},
    {0, nullptr, "output version information and exit", 0},
    {kTakesCount, "N", "list the N nearest sectors, 1 to 1000", kDefaultCount},
    {kTakesAvoid, "LIST", "never enter the sectors of LIST (numbers joined by commas)", 0},
    {kTakesVia, "SECTOR", "pass through SECTOR, each --via in the order given", 0},
    {kTakesClass, "C", "list only the ports of class C, 0 to 8", 0},
    {kTakesDepth, "N", "the sectors within N jumps, 1 to 1000", kDefaultDepth},
    {kTakesDoors, "N", "list pockets behind up to N doors, 1 or 2", kDefaultDoors},
};
static_assert(std::size(kOptionHelp) == kOptionCount, "one help row per option");

// [SECTION] Commands

constexpr int kMaxOperands = 1 + kMaxSectorOperands;   // the map and the sectors

enum class CommandKind : std::uint8_t { kPockets, kCourse, kNear, kAround, kSummary, kCheck, kAtlas };

// The operands other than sectors, by the names the usage gives them.
constexpr const char* kMapOperand = "MAPFILE";
constexpr const char* kKindOperand = "KIND";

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
    {"course", CommandKind::kCourse, kTakesAvoid | kTakesVia, 3, {"MAPFILE", "FROM", "TO"},
     "write the shortest course from sector FROM to TO"},
    {"near", CommandKind::kNear, kTakesCount | kTakesAvoid | kTakesClass, 3, {"KIND", "MAPFILE", "FROM"},
     "list the nearest of a KIND: unexplored, dead-ends, ports, traps"},
    {"around", CommandKind::kAround, kTakesFrom | kTakesDot | kTakesDepth, 2, {"MAPFILE", "SECTOR", nullptr},
     "list the sectors within N jumps of SECTOR and what marks each"},
    {"summary", CommandKind::kSummary, kTakesFrom, 1, {"MAPFILE", nullptr, nullptr}, "write the map's figures at a glance"},
    {"check", CommandKind::kCheck, 0, 1, {"MAPFILE", nullptr, nullptr}, "list what is wrong or worth a look in the map file"},
    {"atlas", CommandKind::kAtlas, kTakesFrom | kTakesMaxSize, 1, {"MAPFILE", nullptr, nullptr},
     "write one HTML page of the map to open in a browser"},
};

// The command of a row, run on the request and the loaded map; returns the
// exit status.
int RunCommand(CommandKind kind, const common::Program& program, const Request& request, const LoadedMap& map) {
    switch (kind) {
        case CommandKind::kPockets: return RunPockets(program, request, map);
        case CommandKind::kCourse: return RunCourse(program, request, map);
        case CommandKind::kNear: return RunNear(program, request, map);
        case CommandKind::kAround: return RunAround(program, request, map);
        case CommandKind::kSummary: return RunSummary(program, request, map);
        case CommandKind::kCheck: return RunCheck(program, request, map);
        case CommandKind::kAtlas: return RunAtlas(program, request, map);
    }
    return kStatusNone;
}

LoadedMap theMap;
Request theRequest;
graph::SectorSet namedAvoided;   // the sectors already in the request's avoid list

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

// "  --max-size N    list pockets ... (default 100)"
void WriteOptionHelp(const common::Program& program, int row) {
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

void WriteSynopsis(const common::Program& program, const Command& command) {
    common::WriteText(program, command.name);
    for (int row = 0; row < kOptionCount; ++row) {
        if ((kOptionHelp[row].bit & command.options) == 0) continue;
        common::WriteText(program, " [");
        WriteOptionName(program, row);
        common::WriteText(program, (kOptionHelp[row].bit & kRepeatable) != 0 ? "]..." : "]");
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
                      "one sector, its door; the shortest course between two sectors; the nearest\n"
                      "sectors of a kind; the map around a sector; the map at a glance; and a check\n"
                      "of the map file. A MAPFILE of - reads the map from standard input.\n\nCommands:\n");
    for (const Command& command : kCommands) {
        common::WriteText(program, "  ");
        common::WriteText(program, command.name);
        PadColumn(program, TextLength(command.name), 16);
        common::WriteText(program, command.summary);
        common::WriteText(program, "\n");
    }
    common::WriteText(program, "\nOptions:\n");
    // The commands' options, then --help and --version.
    for (int row = 0; row < kOptionCount; ++row) {
        if (kOptionHelp[row].bit != 0) WriteOptionHelp(program, row);
    }
    for (int row = 0; row < kOptionCount; ++row) {
        if (kOptionHelp[row].bit == 0) WriteOptionHelp(program, row);
    }
    common::WriteText(program, "\nExit status: 0 when a pocket is listed, a course or a sector found, the\n"
                      "sectors around or the figures written, or the check finds nothing; 1 when\n"
                      "none is found, or the check finds something; 2 for a usage error, a map\n"
                      "that cannot be read or an output that cannot be written.\n"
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

// `what` names the value in the explanation ("--from", "FROM"). The sector is
// noted among those the command line names.
std::int16_t ParseSector(const common::Program& program, const char* what, const char* text, NamedSectors& named) {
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
    const auto s = static_cast<std::int16_t>(value);
    NoteNamedSector(named, s);
    return s;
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

// A whole number from `lowest` to `highest`; `kind` names such a number in
// the explanation ("a whole number", "a port class").
int ParseBetween(const common::Program& program, const char* what, const char* text, int lowest, int highest,
                 const char* kind) {
    long long value = 0;
    if (!ParseWholeNumber(text, highest + 1LL, value) || value < lowest || value > highest) {
        common::Message explanation;
        BeginError(explanation, what);
        common::AppendText(explanation, ": ");
        common::AppendOperand(explanation, text);
        common::AppendText(explanation, " is not ");
        common::AppendText(explanation, kind);
        common::AppendText(explanation, " from ");
        common::AppendNumber(explanation, lowest);
        common::AppendText(explanation, " to ");
        common::AppendNumber(explanation, highest);
        UsageError(program, explanation);
    }
    return static_cast<int>(value);
}

// Sector numbers joined by commas, added to the request's avoid list; a
// sector already there is not added again.
void ParseAvoidList(const common::Program& program, const char* text, Request& request) {
    const char* p = text;
    for (;;) {
        // Read as ParseSector reads, larger values than any sector as one
        // past the last.
        long long value = 0;
        int digits = 0;
        for (; universe::IsDecimalDigit(static_cast<unsigned char>(*p)); ++p, ++digits) {
            value = value * 10 + (*p - '0');
            if (value > universe::kMaxSector) value = universe::kMaxSector + 1;
        }
        if (digits == 0 || !universe::IsValidSector(static_cast<std::int32_t>(value)) ||
            (*p != ',' && *p != '\0') || (*p == ',' && p[1] == '\0')) {
            common::Message explanation;
            BeginError(explanation, "--avoid: ");
            common::AppendOperand(explanation, text);
            common::AppendText(explanation, " is not a list of sector numbers from 1 to ");
            common::AppendNumber(explanation, universe::kMaxSector);
            common::AppendText(explanation, " joined by commas");
            UsageError(program, explanation);
        }
        std::int16_t sector = static_cast<std::int16_t>(value);
        NoteNamedSector(request.named, sector);
        if (!namedAvoided.holds[sector]) {
            namedAvoided.holds[sector] = true;
            request.avoid[request.avoidCount++] = sector;
        }
        if (*p == '\0') return;
        ++p;
    }
}

void AddVia(const common::Program& program, const char* text, Request& request) {
    std::int16_t sector = ParseSector(program, "--via", text, request.named);
    if (request.viaCount == kMaxVias) {
        common::Message explanation;
        BeginError(explanation, "option --via may be given at most ");
        common::AppendNumber(explanation, kMaxVias);
        common::AppendText(explanation, " times");
        UsageError(program, explanation);
    }
    request.via[request.viaCount++] = sector;
}

graph::NearKind ParseKind(const common::Program& program, const char* text) {
    for (const NearKindName& row : kNearKinds) {
        if (std::strcmp(row.word, text) == 0) return row.kind;
    }
    common::Message explanation;
    BeginError(explanation, kKindOperand);
    common::AppendText(explanation, ": ");
    common::AppendOperand(explanation, text);
    common::AppendText(explanation, " is not ");
    for (const NearKindName& row : kNearKinds) {
        if (&row != kNearKinds) common::AppendText(explanation, &row + 1 == std::end(kNearKinds) ? " or " : ", ");
        common::AppendText(explanation, row.word);
    }
    UsageError(program, explanation);
}

// [SECTION] The command line

[[noreturn]] void WriteVersion(const common::Program& program) {
    common::WriteText(program, program.name);
    common::WriteText(program, " " ZENTHORIA_VERSION "\n");
    common::EndProgram(program, 0);
}

// True when the name of option row `row` begins with the name in `word`
// ("--de" or "--de=3").
bool NameBeginsWith(int row, const char* word) {
    return std::strncmp(kLongOptions[row].name, word + 2, std::strcspn(word + 2, "=")) == 0;
}

// What getopt_long reports as wrong: an unknown option, a value given to an
// option that takes none, or a missing value. It leaves in optopt the
// option's code for the last two, the letter of an unknown short option, and
// 0 for an unknown or ambiguous long one (then `word`, the word just passed).
[[noreturn]] void OptionError(const common::Program& program, int code, const char* word) {
    common::Message explanation;
    int matches = 0;
    for (int row = 0; optopt == 0 && std::strncmp(word, "--", 2) == 0 && row < kOptionCount; ++row) {
        matches += NameBeginsWith(row, word) ? 1 : 0;
    }
    if (matches > 1) {
        BeginError(explanation, "option ");
        common::AppendOperand(explanation, word);
        common::AppendText(explanation, " is ambiguous:");
        const char* separator = " --";
        for (int row = 0; row < kOptionCount; ++row) {
            if (!NameBeginsWith(row, word)) continue;
            common::AppendText(explanation, separator);
            common::AppendText(explanation, kLongOptions[row].name);
            separator = ", --";
        }
        UsageError(program, explanation);
    }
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

// A course's ends and via sectors, and near's FROM, may not be avoided: the
// first one that is, in the order of the course, is a usage error.
void CheckEndsNotAvoided(const common::Program& program, const Command& command, const Request& request) {
    const bool isCourse = command.kind == CommandKind::kCourse;
    const int stops = isCourse ? request.viaCount + 2 : 1;
    for (int stop = 0; stop < stops; ++stop) {
        const bool last = isCourse && stop == stops - 1;
        std::int16_t sector = stop == 0 ? request.sectors[0] : last ? request.sectors[1] : request.via[stop - 1];
        if (!namedAvoided.holds[sector]) continue;
        common::Message explanation;
        BeginError(explanation, command.name);
        common::AppendText(explanation, stop == 0 ? ": --avoid names FROM, " : last ? ": --avoid names TO, " : ": --avoid names --via ");
        common::AppendNumber(explanation, sector);
        UsageError(program, explanation);
    }
}

}  // namespace

int RunMapProgram(const common::Program& program, int argc, char** argv) {
    // A filter's ending: a closed pipe or a file-size limit ends the process
    // by its signal, as it ends cat or grep.
    platform::SetUpFilterSignals();
    Request& request = theRequest;
    ClearRequest(request);
    graph::ClearSectorSet(namedAvoided);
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
        case kOptFrom: request.from = ParseSector(program, "--from", optarg, request.named); break;
        case kOptMaxSize: request.maxSize = ParseSize(program, "--max-size", optarg); break;
        case kOptDoors: request.doors = ParseBetween(program, "--doors", optarg, 1, kMaxDoors, "a number of doors"); break;
        case kOptNested: request.nested = true; break;
        case kOptDot: request.dot = true; break;
        case kOptCount: request.count = ParseBetween(program, "--count", optarg, 1, kMaxCount, "a whole number"); break;
        case kOptAvoid: ParseAvoidList(program, optarg, request); break;
        case kOptVia: AddVia(program, optarg, request); break;
        case kOptClass:
            request.portClass = ParseBetween(program, "--class", optarg, 0, universe::kMaxPortClass, "a port class");
            break;
        case kOptDepth: request.depth = ParseBetween(program, "--depth", optarg, 1, kMaxCount, "a whole number"); break;
        case kOptHelp: Usage(program, 0);
        case kOptVersion: WriteVersion(program);
        default: OptionError(program, code, word);
        }
        NoteOption(given, code - kOptFrom, optind);
    }
    for (int i = optind; i < argc; ++i) NoteOperand(given, argv[i]);

    // In static storage, as every explanation: on the stack it would push the
    // whole run below it.
    static common::Message explanation;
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
    // The map, near's kind, and sector numbers.
    int sectorOperands = 0;
    for (int i = 0; i < command->operandCount; ++i) {
        const char* name = command->operandNames[i];
        const char* word = given.operands[1 + i];
        if (std::strcmp(name, kMapOperand) == 0) {
            request.mapName = word;
        } else if (std::strcmp(name, kKindOperand) == 0) {
            request.kind = ParseKind(program, word);
        } else {
            request.sectors[sectorOperands++] = ParseSector(program, name, word, request.named);
        }
    }
    if (given.firstUse[kOptClass - kOptFrom] != 0 && request.kind != graph::NearKind::kPorts) {
        BeginError(explanation, command->name);
        common::AppendText(explanation, " ");
        common::AppendText(explanation, kNearKinds[static_cast<int>(request.kind)].word);
        common::AppendText(explanation, " takes no option --class");
        UsageError(program, explanation);
    }
    if ((command->options & kTakesAvoid) != 0) CheckEndsNotAvoided(program, *command, request);
    // The check's load records what it finds rather than warning about it.
    common::Program loadProgram = program;
    if (command->kind == CommandKind::kCheck) loadProgram.loadReport = common::LoadReport::kFindings;
    LoadMap(loadProgram, request.mapName, theMap);
    // The commands that take --from start from the start: the dock, unless
    // --from is given.
    WarnOffMapSectors(program, request, (command->options & kTakesFrom) != 0 && request.from == 0, theMap);
    return RunCommand(command->kind, program, request, theMap);
}

}  // namespace map_app
