// The map data file reader.
#include "universe/data_file.h"

#include <cstring>

#include "common/console_out.h"
#include "common/message.h"
#include "common/run_error.h"
#include "platform/files.h"
#include "universe/number_line.h"

namespace universe {

namespace {

constexpr int kBadFormatCode = 11;      // DOS: invalid format, for a foreign file that stops
constexpr int kDockLabelLength = 12;   // characters of the dock line before its number
constexpr int kNoteNumberColumns = 5;
constexpr int kNoteTextColumn = 7;

TextSource dataFile;
LoadAccount account = LoadAccount::kConsole;   // of the load in progress
const TextSource* loading = &dataFile;          // the source it reads
// Set by ReadDockLine when the dock number was not on the dock line: the line
// was shorter than its label and a number, and the label took the line end.
bool dockLineShort = false;
long long dockLine = 0;

constexpr const char* kShortDockHint =
    " (the dock line needs 12 characters of label before the dock's sector; it is shorter)";
static_assert(kDockLabelLength == 12, "the hint names the dock label's length");

constexpr const char* kOptionHint =
    " (the program takes no options: its one argument is the map file; see man zenthoria-trails)";

bool SameText(const LineText& text, const char* expected) {
    std::size_t length = std::strlen(expected);
    return text.length == length && std::memcmp(text.chars, expected, length) == 0;
}

// [Account of the load] Every line the load writes to the console is written
// here; under LoadAccount::kWarnings only the lines about a bad note, a bad
// exit and a missing marker are written, to standard error, as warnings
// "FILE: ...", with the line's text quoted so that stray bytes stay visible.

bool OnConsole() { return account == LoadAccount::kConsole; }

void Warn(const char* what, const LineText* text, long long number) {
    common::Message& warning = common::NewExplanation();
    common::AppendFileName(warning, loading->name);
    common::AppendText(warning, ": ");
    common::AppendText(warning, what);
    if (text != nullptr) {
        common::AppendQuoted(warning, text->chars, text->length);
    } else {
        common::AppendNumber(warning, number);
    }
    common::Explain(warning);
}

void ReportDock(std::int16_t dockSector) {
    if (!OnConsole()) return;
    if (dockSector == 0) {
        common::WriteLine("Space Dock location unknown");
    } else {
        common::WriteText("Space Dock location ");
        common::WriteNumber(dockSector);
        common::WriteLineEnd();
    }
}

// "<what><line>": a bad note or a missing marker, with the line as it stands.
void ReportWithLine(const char* what, const LineText& line) {
    if (!OnConsole()) return Warn(what, &line, 0);
    common::WriteText(what);
    common::WriteChars(line.chars, line.length);
    common::WriteLineEnd();
}

void ReportBadNote(const LineText& line) { ReportWithLine("Error with note ", line); }

void ReportNoteCount(int count) {
    if (!OnConsole()) return;
    common::WriteText("Info for ");
    common::WriteNumber(count);
    common::WriteText(" notes ");
    common::WriteLineEnd();
}

void ReportPortCount(int count) {
    if (!OnConsole()) return;
    common::WriteText("Info for ");
    common::WriteNumber(count);
    common::WriteText(" ports");
    common::WriteLineEnd();
}

void ReportMissingMarker(const LineText& line) { ReportWithLine("Sector data missing?  Found ", line); }

void ReportBadExit(std::int32_t s) {
    if (!OnConsole()) return Warn("bad data for sector ", nullptr, s);
    common::WriteText("bad data for sector ");
    common::WriteNumber(s);
    common::WriteLineEnd();
}

void ReportTotals(long long sectorsRead, long long portsCounted) {
    if (!OnConsole()) return;
    common::WriteText("Total of ");
    common::WriteNumber(sectorsRead);
    common::WriteText(" sectors, ");
    common::WriteNumber(portsCounted);
    common::WriteText(" ports.");
    common::WriteLineEnd();
}

// [Stops and ends of the load]

// A command-line word that starts with "-" and names no file was most likely
// meant as an option; the explanation then says that the one argument is the
// map.
[[noreturn]] void StopOnOpenFailure(const char* name, NameOrigin origin, int osError) {
    common::Message& explanation = common::NewExplanation();
    common::AppendFileName(explanation, name);
    common::AppendText(explanation, ": cannot open the map: ");
    common::AppendText(explanation, platform::OpenErrorText(osError, name));
    if (OnConsole() && origin == NameOrigin::kCommandLine && name[0] == '-' && platform::IsMissingFile(osError)) {
        common::AppendText(explanation, kOptionHint);
    }
    common::RunError(platform::DosErrorNumber(osError, name), common::Stop::kMapOpen, explanation);
}

// A wrong first line ends the run normally on the console account, and is a
// stop under warnings; the explanation says what the first line should have
// been.
[[noreturn]] void EndOnForeignFile(const TextSource& source, const LineText& firstLine) {
    if (OnConsole()) {
        common::WriteLine("This is not a zenthoria database file!");
        common::FlushOutput();
    }
    common::Message& explanation = common::NewExplanation();
    BeginExplanation(source, 1, explanation);
    common::AppendText(explanation, "the first line is not \"");
    common::AppendText(explanation, kIdentifyingLine);
    common::AppendText(explanation, "\"");
    if (std::memchr(firstLine.chars, '\n', firstLine.length) != nullptr) {
        common::AppendText(explanation, " (its lines end in LF alone; a map needs CR LF line ends)");
    }
    if (!OnConsole()) common::RunError(kBadFormatCode, common::Stop::kForeignFile, explanation);
    common::Explain(explanation);
    common::EndProgram(0);
}

[[noreturn]] void StopOnNoteSector(const TextSource& source, long long noteLine, std::int16_t sector) {
    common::Message& explanation = common::NewExplanation();
    BeginExplanation(source, noteLine, explanation);
    common::AppendText(explanation, RuleOf(Field::kNoteSector).name);
    common::AppendText(explanation, " ");
    common::AppendNumber(explanation, sector);
    common::AppendText(explanation, " is outside ");
    AppendRange(explanation, Field::kNoteSector);
    common::RunError(201, common::Stop::kNoteRange, explanation);
}

// [Quick lines] A sector or port line that is a number line (number_line.h)
// with every value in its field and every exit a valid sector number is
// stored straight from the scanned line; any other line is left to the
// reading number by number, which explains what is wrong with it.

// A sector line of six exits is ten numbers, all of which a number line keeps;
// a line that announces more exits never has enough numbers kept to be taken.
static_assert(kMaxLineNumbers == 4 + kMaxExits, "a full sector line fits in a number line");

bool TakeSimpleSectorLine(TextSource& source, const NumberLine& line, Sector (&sectors)[kMaxSector + 1],
                          long long& portsCounted) {
    if (line.count < 4) return false;
    const std::int16_t* v = line.values;
    const std::int16_t s = v[0];
    const std::int16_t exitCount = v[1];
    if (!InRange(Field::kSectorNumber, s) || !InRange(Field::kExitCount, exitCount) || line.count < 4 + exitCount) {
        return false;
    }
    for (int j = 0; j < exitCount; ++j) {
        if (!IsValidSector(v[2 + j])) return false;
    }
    const std::int16_t portClass = v[2 + exitCount];
    if (!InRange(Field::kPortClass, portClass)) return false;
    Sector& sector = sectors[s];
    sector.exitCount = static_cast<std::uint8_t>(exitCount);
    for (int j = 0; j < exitCount; ++j) sector.exits[j] = v[2 + j];
    sector.portClass = static_cast<std::int8_t>(portClass);
    sector.extraValue = v[3 + exitCount];
    if (portClass != kNoPort) ++portsCounted;
    TakeNumberLine(source, line, 4 + exitCount);
    return true;
}

// The figures are 16-bit fields, which every number of a number line fits.
bool TakeSimplePortLine(TextSource& source, const NumberLine& line, PortEntry& port) {
    if (line.count < 4 || !InRange(Field::kPortSector, line.values[0])) return false;
    port.sector = line.values[0];
    for (int f = 0; f < 3; ++f) port.figures[f] = line.values[1 + f];
    TakeNumberLine(source, line, 4);
    return true;
}

}  // namespace

bool ParseNoteSector(const char* text, std::size_t length, std::int16_t& value) {
    value = 0;
    bool noNumber = true;
    std::uint16_t accumulated = 0;
    for (std::size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == ' ') continue;
        if (!IsDecimalDigit(static_cast<unsigned char>(c))) break;
        noNumber = false;
        accumulated = static_cast<std::uint16_t>(accumulated * 10u + static_cast<unsigned>(c - '0'));
    }
    value = static_cast<std::int16_t>(accumulated);
    return noNumber;
}

void ReadDockLine(TextSource& source, std::int16_t& dockSector) {
    // The label is taken raw: on a short line the line end and the start of
    // the next line are among its characters.
    dockLine = source.line;
    for (int i = 0; i < kDockLabelLength; ++i) ReadChar(source);
    dockSector = static_cast<std::int16_t>(ReadField(source, Field::kDockSector));
    dockLineShort = source.tokenLength == 0 || source.tokenLine != dockLine;
    SkipToNextLine(source);
    ReportDock(dockSector);
}

void ReadNotes(TextSource& source, NoteList& notes) {
    // The line records of the section readers live on the stack, whose page
    // is in use anyway, rather than in static storage of their own.
    LineText lineText;
    notes.count = static_cast<std::uint8_t>(ReadField(source, Field::kNoteCount, dockLineShort ? kShortDockHint : nullptr));
    SkipToNextLine(source);
    for (int i = 1; i <= notes.count; ++i) {
        long long noteLine = source.line;
        ReadLineText(source, kMaxLineLength, lineText);
        SkipToNextLine(source);
        std::size_t numberColumns = lineText.length < kNoteNumberColumns ? lineText.length : kNoteNumberColumns;
        std::int16_t sector = 0;
        if (ParseNoteSector(lineText.chars, numberColumns, sector)) {
            ReportBadNote(lineText);
            continue;
        }
        if (!InRange(Field::kNoteSector, sector)) StopOnNoteSector(source, noteLine, sector);
        Note& note = notes.items[i];
        note.sector = sector;
        note.text.length = 0;
        for (int column = kNoteTextColumn; column <= lineText.length && note.text.length < kNoteTextLength; ++column) {
            note.text.chars[note.text.length++] = lineText.chars[column - 1];
        }
    }
    ReportNoteCount(notes.count);
}

void ReadPortList(TextSource& source, PortList& ports) {
    ports.count = static_cast<std::int16_t>(ReadField(source, Field::kPortCount));
    SkipToNextLine(source);
    for (int i = 1; i <= ports.count; ++i) {
        PortEntry& port = ports.items[i];
        SkipBlanks(source);
        NumberLine line;
        if (ScanNumberLine(source, line) && TakeSimplePortLine(source, line, port)) continue;
        port.sector = static_cast<std::int16_t>(ReadField(source, Field::kPortSector));
        for (std::int16_t& figure : port.figures) {
            figure = static_cast<std::int16_t>(ReadField(source, Field::kPortFigure));
        }
        SkipToNextLine(source);
    }
    ReportPortCount(ports.count);
}

void ReadSectors(TextSource& source, Sector (&sectors)[kMaxSector + 1]) {
    LineText lineText;
    // Counted wide so that a file of any length reports its true totals.
    long long sectorsRead = 0;
    long long portsCounted = 0;
    ReadLineText(source, kMaxLineLength, lineText);
    SkipToNextLine(source);
    if (!SameText(lineText, kSectorMarker)) {
        ReportMissingMarker(lineText);
        ReportTotals(sectorsRead, portsCounted);
        return;
    }
    for (;;) {
        // Blanks alone after the last record (an empty last line, say) end
        // the table rather than begin a record.
        SkipBlanks(source);
        if (AtEndOfData(source)) break;
        ++sectorsRead;
        NumberLine line;
        if (ScanNumberLine(source, line) && TakeSimpleSectorLine(source, line, sectors, portsCounted)) continue;
        // Sector number
        std::int32_t s = ReadField(source, Field::kSectorNumber);
        Sector& sector = sectors[s];
        // Exit count, then the exits it announces
        sector.exitCount = static_cast<std::uint8_t>(ReadField(source, Field::kExitCount));
        for (int j = 1; j <= sector.exitCount; ++j) {
            std::int32_t w = ReadField(source, Field::kExit);
            if (IsValidSector(w)) {
                sector.exits[j - 1] = static_cast<std::int16_t>(w);
            } else {
                ReportBadExit(s);
            }
        }
        // Port class and extra value; the rest of the line is discarded
        sector.portClass = static_cast<std::int8_t>(ReadField(source, Field::kPortClass));
        if (sector.portClass != kNoPort) ++portsCounted;
        sector.extraValue = static_cast<std::int16_t>(ReadField(source, Field::kExtraValue));
        SkipToNextLine(source);
    }
    ReportTotals(sectorsRead, portsCounted);
}

void ReadDataSource(TextSource& source, Universe& universe, LoadAccount loadAccount) {
    account = loadAccount;
    loading = &source;
    LineText lineText;
    ReadLineText(source, kMaxLineLength, lineText);
    SkipToNextLine(source);
    if (!SameText(lineText, kIdentifyingLine)) EndOnForeignFile(source, lineText);
    ReadDockLine(source, universe.dockSector);
    ReadNotes(source, universe.notes);
    ReadPortList(source, universe.ports);
    ReadSectors(source, universe.sectors);
}

void LoadDataFile(const char* name, Universe& universe, NameOrigin origin, LoadAccount loadAccount) {
    account = loadAccount;
    int error = OpenFileSource(dataFile, name);
    if (error != 0) StopOnOpenFailure(name, origin, error);
    ReadDataSource(dataFile, universe, loadAccount);
    CloseSource(dataFile);
}

}  // namespace universe
