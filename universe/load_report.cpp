// The account of a load, its warnings and its stops.
#include "universe/load_report.h"

#include "common/console_out.h"
#include "common/message.h"
#include "common/run_error.h"
#include "platform/files.h"

namespace universe {

namespace {

constexpr const char* kOptionHint =
    " (the program takes no options: its one argument is the map file; see man zenthoria-trails)";

bool OnConsole(const MapReader& reader) {
    return reader.source.program->loadReport == common::LoadReport::kConsoleAccount;
}

const common::Program& ProgramOf(const MapReader& reader) { return *reader.source.program; }

// A warning line "FILE: <what><the line quoted>" or "FILE: <what><number>",
// the line quoted so that stray bytes stay visible.
void Warn(const MapReader& reader, const char* what, const LineText* text, long long number) {
    static common::Message warning;
    common::ClearMessage(warning);
    common::AppendFileName(warning, reader.source.name);
    common::AppendText(warning, ": ");
    common::AppendText(warning, what);
    if (text != nullptr) {
        common::AppendQuoted(warning, text->chars, text->length);
    } else {
        common::AppendNumber(warning, number);
    }
    EndExplanation(reader.source, warning);
    common::Explain(ProgramOf(reader), warning);
}

// "<what><line>": a bad note or a missing marker, with the line as it stands.
void ReportWithLine(const MapReader& reader, const char* what, const LineText& line) {
    if (!OnConsole(reader)) return Warn(reader, what, &line, 0);
    const common::Program& program = ProgramOf(reader);
    common::WriteText(program, what);
    common::WriteChars(program, line.chars, line.length);
    common::WriteLineEnd(program);
}

// "Info for N<what>", the notes and ports lines.
void ReportCount(const MapReader& reader, int count, const char* what) {
    if (!OnConsole(reader)) return;
    const common::Program& program = ProgramOf(reader);
    common::WriteText(program, "Info for ");
    common::WriteNumber(program, count);
    common::WriteText(program, what);
    common::WriteLineEnd(program);
}

}  // namespace

void ReportDock(const MapReader& reader, std::int16_t dockSector) {
    if (!OnConsole(reader)) return;
    const common::Program& program = ProgramOf(reader);
    if (dockSector == 0) {
        common::WriteLine(program, "Space Dock location unknown");
    } else {
        common::WriteText(program, "Space Dock location ");
        common::WriteNumber(program, dockSector);
        common::WriteLineEnd(program);
    }
}

void ReportBadNote(const MapReader& reader, const LineText& line) { ReportWithLine(reader, "Error with note ", line); }

void ReportNoteCount(const MapReader& reader, int count) { ReportCount(reader, count, " notes "); }

void ReportPortCount(const MapReader& reader, int count) { ReportCount(reader, count, " ports"); }

void ReportMissingMarker(const MapReader& reader, const LineText& line) {
    ReportWithLine(reader, "Sector data missing?  Found ", line);
}

void ReportBadExit(const MapReader& reader, std::int32_t s) {
    if (!OnConsole(reader)) return Warn(reader, "bad data for sector ", nullptr, s);
    const common::Program& program = ProgramOf(reader);
    common::WriteText(program, "bad data for sector ");
    common::WriteNumber(program, s);
    common::WriteLineEnd(program);
}

void ReportTotals(const MapReader& reader, long long sectorsRead, long long portsCounted) {
    if (!OnConsole(reader)) return;
    const common::Program& program = ProgramOf(reader);
    common::WriteText(program, "Total of ");
    common::WriteNumber(program, sectorsRead);
    common::WriteText(program, " sectors, ");
    common::WriteNumber(program, portsCounted);
    common::WriteText(program, " ports.");
    common::WriteLineEnd(program);
}

void NoteDockLine(MapReader& reader) {
    if (reader.dockNumberLine == reader.dockLine) return;
    common::Message& note = reader.note;
    common::ClearMessage(note);
    common::AppendText(note, "(the dock line, line ");
    common::AppendNumber(note, reader.dockLine);
    if (reader.dockLabelTookEnd) {
        common::AppendText(note, ", is shorter than its ");
        common::AppendNumber(note, kDockLabelLength);
        common::AppendText(note, " characters of label and a number");
    } else {
        common::AppendText(note, ", holds no number");
    }
    if (reader.dockNumberLine == 0) {
        common::AppendText(note, ", and nothing follows it)");
    } else {
        common::AppendText(note, "; the dock's sector was read from line ");
        common::AppendNumber(note, reader.dockNumberLine);
        common::AppendText(note, ", so the sections after it are read out of step)");
    }
    reader.source.note = note.text;
}

void StopOnOpenFailure(const common::Program& program, const char* name, NameOrigin origin, int osError) {
    static common::Message explanation;
    common::ClearMessage(explanation);
    common::AppendFileName(explanation, name);
    common::AppendText(explanation, ": cannot open the map: ");
    common::AppendText(explanation, platform::OpenErrorText(osError, name));
    // A command-line word that starts with "-" and names no file was most
    // likely meant as an option.
    if (program.loadReport == common::LoadReport::kConsoleAccount && origin == NameOrigin::kCommandLine &&
        name[0] == '-' && platform::IsMissingFile(osError)) {
        common::AppendText(explanation, kOptionHint);
    }
    common::RunError(program, platform::DosErrorNumber(osError, name), common::Stop::kMapOpen, explanation);
}

// On the console account a wrong first line ends the run normally, with
// status 0; under warnings it is trouble, as any stop of a Unix tool is.
void EndOnForeignFile(const MapReader& reader, bool endedByLf) {
    const common::Program& program = ProgramOf(reader);
    if (OnConsole(reader)) common::WriteLine(program, "This is not a zenthoria database file!");
    common::FlushOutput(program);
    static common::Message explanation;
    common::ClearMessage(explanation);
    BeginExplanation(reader.source, 1, explanation);
    common::AppendText(explanation, "the first line is not \"");
    common::AppendText(explanation, kIdentifyingLine);
    common::AppendText(explanation, "\"");
    if (endedByLf) common::AppendText(explanation, " (its lines end in LF alone; a map needs CR LF line ends)");
    common::Explain(program, explanation);
    common::EndProgram(program, OnConsole(reader) ? 0 : common::kUnixTroubleStatus);
}

void StopOnNoteSector(const MapReader& reader, long long noteLine, std::int16_t sector) {
    static common::Message explanation;
    common::ClearMessage(explanation);
    BeginExplanation(reader.source, noteLine, explanation);
    common::AppendText(explanation, RuleOf(Field::kNoteSector).name);
    common::AppendText(explanation, " ");
    common::AppendNumber(explanation, sector);
    common::AppendText(explanation, " is outside ");
    AppendRange(explanation, Field::kNoteSector);
    StopOnData(reader.source, 201, common::Stop::kNoteRange, explanation);
}

}  // namespace universe
