// What a load tells: the account of each section on the console, or the
// warnings on standard error, as the source's program reports a load; and the
// stops of the load with their explanations. The section readers
// (data_file.cpp) read; everything they tell is worded here.
#pragma once

#include <cstdint>

#include "universe/data_file.h"
#include "universe/text_input.h"

namespace universe {

void ReportDock(const MapReader& reader, std::int16_t dockSector);
// A note line with no sector number, as it stands.
void ReportBadNote(const MapReader& reader, const LineText& line);
void ReportNoteCount(const MapReader& reader, int count);
void ReportPortCount(const MapReader& reader, int count);
// The line found where the sector marker should be.
void ReportMissingMarker(const MapReader& reader, const LineText& line);
// An exit of sector `s` that is not a sector number.
void ReportBadExit(const MapReader& reader, std::int32_t s);
void ReportTotals(const MapReader& reader, long long sectorsRead, long long portsCounted);

// After the dock line: when its number was not on it, words the reader's note
// and hands it to the source, so that every later explanation ends with it.
void NoteDockLine(MapReader& reader);

// The map named `name` could not be opened.
[[noreturn]] void StopOnOpenFailure(const common::Program& program, const char* name, NameOrigin origin,
                                    int osError);
// The first line is not the identifying line; `endedByLf` tells that it is
// the identifying line ended by LF alone.
[[noreturn]] void EndOnForeignFile(const MapReader& reader, bool endedByLf);
// A note's columns 1 to 5 hold a number outside 1 to 1000.
[[noreturn]] void StopOnNoteSector(const MapReader& reader, long long noteLine, std::int16_t sector);

}  // namespace universe
