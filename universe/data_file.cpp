// The map data file reader.
#include "universe/data_file.h"

#include <cstring>

#include "common/console_out.h"
#include "common/message.h"
#include "common/run_error.h"
#include "platform/files.h"

namespace universe {

namespace {

constexpr common::StopPlace kOpenPlace {common::kSegmentDataFile, 0x0001};
constexpr common::StopPlace kNoteRangePlace {common::kSegmentDataFile, 0x0201};
constexpr common::StopPlace kForeignFilePlace {common::kSegmentDataFile, 0x0301};

constexpr int kBadFormatCode = 11;   // DOS: invalid format

constexpr int kNoteNumberColumns = 5;
constexpr int kNoteTextColumn = 7;
constexpr std::int32_t kMinInt16 = -32768;
constexpr std::int32_t kMaxInt16 = 32767;

common::Message explanation;
TextSource dataFile;
LoadAccount account = LoadAccount::kConsole;   // of the load in progress

constexpr const char* kOptionHint =
    " (the program takes no options: its one argument is the map file; see man zenthoria-trails)";

bool SameText(const LineText& text, const char* expected) {
    std::size_t length = std::strlen(expected);
    return text.length == length && std::memcmp(text.chars, expected, length) == 0;
}

// A command-line word that starts with "-" and names no file was most likely
// meant as an option; the explanation then says that the one argument is the
// map.
[[noreturn]] void StopOnOpenFailure(const char* name, NameOrigin origin, int osError) {
    common::ClearMessage(explanation);
    common::AppendText(explanation, name);
    common::AppendText(explanation, ": cannot open the map: ");
    int code = platform::DosErrorNumber(osError, name);
    if (code == 3 && platform::IsMissingFile(osError)) {
        common::AppendText(explanation, "a directory on its path does not exist");
    } else {
        common::AppendText(explanation, platform::OsErrorText(osError));
    }
    if (account == LoadAccount::kConsole && origin == NameOrigin::kCommandLine && name[0] == '-' &&
        platform::IsMissingFile(osError)) {
        common::AppendText(explanation, kOptionHint);
    }
    common::RunError(code, kOpenPlace, explanation.text);
}

// A wrong first line ends the run normally on the console account and is a
// stop on the warning account; the explanation says what the first line
// should have been.
[[noreturn]] void EndOnForeignFile(const TextSource& source, const LineText& firstLine) {
    if (account == LoadAccount::kConsole) {
        common::WriteLine("This is not a zenthoria database file!");
        common::FlushOutput();
    }
    common::ClearMessage(explanation);
    BeginExplanation(source, 1, explanation);
    common::AppendText(explanation, "the first line is not \"");
    common::AppendText(explanation, kIdentifyingLine);
    common::AppendText(explanation, "\"");
    if (std::memchr(firstLine.chars, '\n', firstLine.length) != nullptr) {
        common::AppendText(explanation, " (its lines end in LF alone; a map needs CR LF line ends)");
    }
    if (account == LoadAccount::kWarnings) common::RunError(kBadFormatCode, kForeignFilePlace, explanation.text);
    common::Explain(explanation.text);
    common::EndProgram(0);
}

// The warning-account line of a bad note, a bad exit or a missing sector
// marker: "FILE: <what>", then the number, or the line's text quoted so that
// stray bytes stay visible.
void Warn(const TextSource& source, const char* what, const LineText* text, long long number) {
    common::ClearMessage(explanation);
    common::AppendText(explanation, source.name);
    common::AppendText(explanation, ": ");
    common::AppendText(explanation, what);
    if (text != nullptr) {
        common::AppendQuoted(explanation, text->chars, text->length);
    } else {
        common::AppendNumber(explanation, number);
    }
    common::Explain(explanation.text);
}

// A sector line whose numbers all lie on it and in their ranges, with every
// exit a valid sector number, is stored straight from the scanned line; any
// other line is left to the reading number by number, which explains it.
bool TakeSimpleSectorLine(TextSource& source, const LineNumbers& numbers, Sector (&sectors)[kMaxSector + 1],
                          long long& portsCounted) {
    if (numbers.count < 4) return false;
    const std::int16_t* v = numbers.values;
    std::int16_t s = v[0];
    std::int16_t exitCount = v[1];
    if (!IsValidSector(s) || exitCount < 0 || exitCount > kMaxExits || numbers.count < 4 + exitCount) return false;
    for (int j = 0; j < exitCount; ++j) {
        if (!IsValidSector(v[2 + j])) return false;
    }
    std::int16_t portClass = v[2 + exitCount];
    if (portClass < kNoPort || portClass > kMaxPortClass) return false;
    Sector& sector = sectors[s];
    sector.exitCount = static_cast<std::uint8_t>(exitCount);
    for (int j = 0; j < exitCount; ++j) sector.exits[j] = v[2 + j];
    sector.portClass = static_cast<std::int8_t>(portClass);
    sector.extraValue = v[3 + exitCount];
    if (portClass != kNoPort) ++portsCounted;
    TakeLineNumbers(source, numbers, 4 + exitCount);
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
        if (c < '0' || c > '9') break;
        noNumber = false;
        accumulated = static_cast<std::uint16_t>(accumulated * 10u + static_cast<unsigned>(c - '0'));
    }
    value = static_cast<std::int16_t>(accumulated);
    return noNumber;
}

void ReadDockLine(TextSource& source, std::int16_t& dockSector) {
    // The label is taken raw: on a short line the line end and the start of
    // the next line are among its 12 characters.
    for (int i = 0; i < 12; ++i) ReadChar(source);
    dockSector = static_cast<std::int16_t>(ReadField(source, 0, kMaxSector, "dock sector"));
    SkipToNextLine(source);
    if (account == LoadAccount::kWarnings) return;
    if (dockSector == 0) {
        common::WriteLine("Space Dock location unknown");
    } else {
        common::WriteText("Space Dock location ");
        common::WriteNumber(dockSector);
        common::WriteLineEnd();
    }
}

void ReadNotes(TextSource& source, NoteList& notes) {
    LineText lineText;   // on the stack, whose page is in use anyway
    notes.count = static_cast<std::uint8_t>(ReadField(source, 0, kMaxNotes, "note count"));
    SkipToNextLine(source);
    for (int i = 1; i <= notes.count; ++i) {
        long long noteLine = source.line;
        ReadLineText(source, kMaxLineLength, lineText);
        SkipToNextLine(source);
        std::size_t numberColumns = lineText.length < kNoteNumberColumns ? lineText.length : kNoteNumberColumns;
        std::int16_t sector = 0;
        if (ParseNoteSector(lineText.chars, numberColumns, sector)) {
            if (account == LoadAccount::kWarnings) {
                Warn(source, "Error with note ", &lineText, 0);
                continue;
            }
            common::WriteText("Error with note ");
            common::WriteChars(lineText.chars, lineText.length);
            common::WriteLineEnd();
            continue;
        }
        if (!IsValidSector(sector)) {
            common::ClearMessage(explanation);
            BeginExplanation(source, noteLine, explanation);
            common::AppendText(explanation, "note sector ");
            common::AppendNumber(explanation, sector);
            common::AppendText(explanation, " is outside 1 to 1000");
            common::RunError(201, kNoteRangePlace, explanation.text);
        }
        Note& note = notes.items[i];
        note.sector = sector;
        note.text.length = 0;
        for (int column = kNoteTextColumn; column <= lineText.length && note.text.length < kNoteTextLength; ++column) {
            note.text.chars[note.text.length++] = lineText.chars[column - 1];
        }
    }
    if (account == LoadAccount::kWarnings) return;
    common::WriteText("Info for ");
    common::WriteNumber(notes.count);
    common::WriteText(" notes ");
    common::WriteLineEnd();
}

void ReadPortList(TextSource& source, PortList& ports) {
    ports.count = static_cast<std::int16_t>(ReadField(source, 0, kMaxPorts, "port count"));
    SkipToNextLine(source);
    for (int i = 1; i <= ports.count; ++i) {
        PortEntry& port = ports.items[i];
        // A port line whose four numbers lie on it and in their ranges is
        // stored straight from the scanned line.
        SkipBlanks(source);
        LineNumbers numbers;   // on the stack: its page is in use anyway
        if (ScanLineNumbers(source, numbers) && numbers.count >= 4 && IsValidSector(numbers.values[0])) {
            port.sector = numbers.values[0];
            for (int f = 0; f < 3; ++f) port.figures[f] = numbers.values[1 + f];
            TakeLineNumbers(source, numbers, 4);
            continue;
        }
        port.sector = static_cast<std::int16_t>(ReadField(source, 1, kMaxSector, "port sector"));
        for (std::int16_t& figure : port.figures) {
            figure = static_cast<std::int16_t>(ReadField(source, kMinInt16, kMaxInt16, "port figure"));
        }
        SkipToNextLine(source);
    }
    if (account == LoadAccount::kWarnings) return;
    common::WriteText("Info for ");
    common::WriteNumber(ports.count);
    common::WriteText(" ports");
    common::WriteLineEnd();
}

void ReadSectors(TextSource& source, Sector (&sectors)[kMaxSector + 1]) {
    LineText lineText;
    // Counted wide so that a file of any length reports its true totals.
    long long sectorsRead = 0;
    long long portsCounted = 0;
    ReadLineText(source, kMaxLineLength, lineText);
    SkipToNextLine(source);
    if (!SameText(lineText, kSectorMarker)) {
        if (account == LoadAccount::kWarnings) {
            Warn(source, "Sector data missing?  Found ", &lineText, 0);
        } else {
            common::WriteText("Sector data missing?  Found ");
            common::WriteChars(lineText.chars, lineText.length);
            common::WriteLineEnd();
        }
    } else {
        for (;;) {
            // Blanks alone after the last record (an empty last line, say)
            // end the table rather than begin a record.
            SkipBlanks(source);
            if (AtEndOfData(source)) break;
            LineNumbers numbers;   // on the stack: its page is in use anyway
            if (ScanLineNumbers(source, numbers) && TakeSimpleSectorLine(source, numbers, sectors, portsCounted)) {
                ++sectorsRead;
                continue;
            }
            // Sector number
            std::int32_t s = ReadField(source, 1, kMaxSector, "sector number");
            ++sectorsRead;
            Sector& sector = sectors[s];
            // Exit count, then the exits it announces
            sector.exitCount = static_cast<std::uint8_t>(ReadField(source, 0, kMaxExits, "exit count"));
            for (int j = 1; j <= sector.exitCount; ++j) {
                std::int32_t w = ReadField(source, kMinInt16, kMaxInt16, "exit");
                if (!IsValidSector(w)) {
                    if (account == LoadAccount::kWarnings) {
                        Warn(source, "bad data for sector ", nullptr, s);
                    } else {
                        common::WriteText("bad data for sector ");
                        common::WriteNumber(s);
                        common::WriteLineEnd();
                    }
                } else {
                    sector.exits[j - 1] = static_cast<std::int16_t>(w);
                }
            }
            // Port class and extra value; the rest of the line is discarded
            sector.portClass = static_cast<std::int8_t>(ReadField(source, kNoPort, kMaxPortClass, "port class"));
            if (sector.portClass != kNoPort) ++portsCounted;
            sector.extraValue = static_cast<std::int16_t>(ReadField(source, kMinInt16, kMaxInt16, "extra value"));
            SkipToNextLine(source);
        }
    }
    if (account == LoadAccount::kWarnings) return;
    common::WriteText("Total of ");
    common::WriteNumber(sectorsRead);
    common::WriteText(" sectors, ");
    common::WriteNumber(portsCounted);
    common::WriteText(" ports.");
    common::WriteLineEnd();
}

void ReadDataSource(TextSource& source, Universe& universe, LoadAccount loadAccount) {
    account = loadAccount;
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
