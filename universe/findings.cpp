// The findings of a map: their table and their words.
#include "universe/findings.h"

#include "universe/data_file.h"

namespace universe {

void ClearFindings(LoadFindings& findings) {
    findings.total = 0;
    findings.count = 0;
    findings.dockNoteLength = 0;
}

void RecordFinding(LoadFindings& findings, const Finding& finding) {
    if (findings.count < kMaxLoadFindings) {
        findings.items[findings.count++] = finding;
    } else if (findings.total == findings.count) {
        findings.firstUnkept = finding;
    }
    ++findings.total;
}

namespace {

// "sector S: exit V " before the words of an exit finding.
void AppendExit(common::Message& message, const Finding& finding) {
    common::AppendText(message, "sector ");
    common::AppendNumber(message, finding.sector);
    common::AppendText(message, ": exit ");
    common::AppendNumber(message, finding.value);
}

// "<what> names sector S, which has no sector line".
void AppendNoLine(common::Message& message, const char* what, const Finding& finding) {
    common::AppendText(message, what);
    common::AppendText(message, " names sector ");
    common::AppendNumber(message, finding.sector);
    common::AppendText(message, ", which has no sector line");
}

}  // namespace

void AppendFinding(common::Message& message, const Finding& finding, const LineText& text) {
    switch (finding.kind) {
        case FindingKind::kBadNote:
            common::AppendText(message, "bad note: no sector number in columns 1 to ");
            common::AppendNumber(message, kNoteNumberColumns);
            common::AppendText(message, ": ");
            common::AppendQuoted(message, text.chars, text.length);
            return;
        case FindingKind::kMissingMarker:
            common::AppendText(message, "sector data missing: found ");
            common::AppendQuoted(message, text.chars, text.length);
            common::AppendText(message, " in place of \"");
            common::AppendText(message, kSectorMarker);
            common::AppendText(message, "\"; no sector is read");
            return;
        case FindingKind::kRepeatedSector:
            common::AppendText(message, "sector ");
            common::AppendNumber(message, finding.sector);
            common::AppendText(message, " listed again (first on line ");
            common::AppendNumber(message, finding.otherLine);
            common::AppendText(message, "): the last listing stands");
            return;
        case FindingKind::kBadExit:
            common::AppendText(message, "bad data for sector ");
            common::AppendNumber(message, finding.sector);
            common::AppendText(message, ": exit ");
            common::AppendNumber(message, finding.value);
            common::AppendText(message, " is not a sector number");
            return;
        case FindingKind::kMissingExit:
            common::AppendText(message, "bad data for sector ");
            common::AppendNumber(message, finding.sector);
            common::AppendText(message, ": an exit is missing (the data ends before it)");
            return;
        case FindingKind::kExitTwice:
            AppendExit(message, finding);
            common::AppendText(message, " listed again (it counts once)");
            return;
        case FindingKind::kExitToItself:
            AppendExit(message, finding);
            common::AppendText(message, " leads to the sector itself");
            return;
        case FindingKind::kExitToNoLine:
            AppendExit(message, finding);
            common::AppendText(message, " leads to a sector that has no sector line");
            return;
        case FindingKind::kOneWayExit:
            AppendExit(message, finding);
            common::AppendText(message, " is one-way: sector ");
            common::AppendNumber(message, finding.value);
            common::AppendText(message, " has no exit to ");
            common::AppendNumber(message, finding.sector);
            return;
        case FindingKind::kOneWayToUnexplored:
            AppendExit(message, finding);
            common::AppendText(message, " is one-way: sector ");
            common::AppendNumber(message, finding.value);
            common::AppendText(message, " has no exits recorded");
            return;
        case FindingKind::kDockNoLine: return AppendNoLine(message, "the dock", finding);
        case FindingKind::kNoteNoLine: return AppendNoLine(message, "the note", finding);
        case FindingKind::kPortNoLine: return AppendNoLine(message, "the port entry", finding);
    }
}

}  // namespace universe
