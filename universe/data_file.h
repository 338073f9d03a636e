// The map data file reader: the identifying line, the dock line, the notes, the
// port list and the sector table, read in that order into the Universe, with a
// short account of each section written to the console as it goes.
#pragma once

#include <cstdint>

#include "universe/text_input.h"
#include "universe/universe.h"

namespace universe {

constexpr const char* kIdentifyingLine = "::Zenthoria Data file::";
constexpr const char* kSectorMarker = "Sector data starts here...";

// Where the map's name came from: the one word on the command line, or the
// line typed at the prompt.
enum class NameOrigin { kCommandLine, kTyped };

// What a load tells about the map. kConsole: the account of each section on
// the console (dock, notes, ports, totals, and the lines about a bad note, a
// bad exit or a missing sector marker). kWarnings: nothing on the console;
// those three become warning lines "FILE: ..." on standard error, and a wrong
// first line is a stop like any other.
enum class LoadAccount : std::uint8_t { kConsole, kWarnings };

// Opens `name`, reads the five sections and closes it. Stops the program with
// the DOS error number when the file cannot be opened or read, with 106 for a
// malformed number and 201 for a value outside its field. When the first line
// is wrong it ends the program with status 0 after "This is not a zenthoria
// database file!" (kConsole), or stops it (kWarnings). Under kConsole a
// command-line word that starts with "-" and names no file gets a usage hint
// in the explanation.
void LoadDataFile(const char* name, Universe& universe, NameOrigin origin = NameOrigin::kTyped,
                  LoadAccount account = LoadAccount::kConsole);

// The same reading on a source already opened (a file, or bytes in memory).
void ReadDataSource(TextSource& source, Universe& universe, LoadAccount account = LoadAccount::kConsole);

// The four sections after the identifying line, called in this order. Each
// reads from the source's position, fills its one field of the Universe,
// writes its account line(s) to the console and leaves the source at the start
// of the next section. At the end of data its numbers read as 0 and its lines
// as empty text. Each stops the program with 201 for a value outside its field
// and with 106 (or the DOS number of a failed read) as EndNumberRead does.

// Drops 12 characters of label (taken raw, line ends and Ctrl-Z included),
// reads the dock sector (0 to 1000) and discards the rest of the line; writes
// "Space Dock location N", or "... unknown" for 0.
void ReadDockLine(TextSource& source, std::int16_t& dockSector);
// Reads the note count (0 to 20), then that many note lines: a line with no
// digit in its first five columns writes "Error with note " and the line and
// leaves its slot as it was; a note sector outside 1 to 1000 stops with 201.
// Writes "Info for N notes ", N as read.
void ReadNotes(TextSource& source, NoteList& notes);
// Reads the port count (0 to 400), then that many port lines of a sector
// (1 to 1000) and three 16-bit figures into slots 1 to count. Writes
// "Info for N ports".
void ReadPortList(TextSource& source, PortList& ports);
// Reads the marker line; when it differs, writes "Sector data missing?  Found "
// and the line and reads no sector. Else reads sector lines up to the end of
// data, each filling its sector's record in place and writing
// "bad data for sector S" for each exit outside 1 to 1000. Ends with
// "Total of N sectors, P ports.".
void ReadSectors(TextSource& source, Sector (&sectors)[kMaxSector + 1]);

// Reads a note's sector number from `text`: spaces are skipped, digits
// accumulate in 16-bit arithmetic (wrapping), anything else ends the walk.
// Returns true when no digit was met; `value` is 0 then.
bool ParseNoteSector(const char* text, std::size_t length, std::int16_t& value);

}  // namespace universe
