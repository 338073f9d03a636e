// The mapped universe in memory: dock, notes, ports and the sector table, all
// fixed-size and held in one Universe record in static storage.
#pragma once

#include <cstdint>

namespace universe {

constexpr int kMaxSector = 1000;        // sectors are numbered 1 to 1000
constexpr int kMaxExits = 6;            // exit slots per sector
constexpr int kMaxNotes = 20;           // note slots
constexpr int kNoteTextLength = 60;     // longest note text
constexpr int kMaxPorts = 400;          // most entries the port list holds
constexpr int kPortSlots = 1001;        // port table slots 0 to 1000
constexpr int kNoPort = -1;             // portClass of a sector without a port
constexpr int kMaxPortClass = 8;        // highest port class

// True for a sector number that may index the sector table.
inline bool IsValidSector(int number) { return number >= 1 && number <= kMaxSector; }

struct Sector {
    std::uint8_t exitCount;            // 0 to 6
    std::int16_t exits[kMaxExits];     // exit slot j is exits[j - 1]; slots 1..exitCount are meaningful
    std::int8_t  portClass;            // -1 (kNoPort) to 8
    std::int16_t extraValue;           // stored from the sector line, read by nothing
};

struct NoteText {
    std::uint8_t length;               // 0 to 60
    char         chars[kNoteTextLength];
};

struct Note {
    std::int16_t sector;               // 1 to 1000
    NoteText     text;
};

struct NoteList {
    std::uint8_t count;                // 0 to 20
    Note         items[kMaxNotes + 1]; // slots 1 to 20; slot 0 unused
};

struct PortEntry {
    std::int16_t sector;               // 1 to 1000
    std::int16_t figures[3];           // stored, not interpreted
};

struct PortList {
    std::int16_t count;                // 0 to 400
    PortEntry    items[kPortSlots];    // entries in slots 1 to count
};

struct Universe {
    std::int16_t dockSector;           // 0 to 1000; 0 = unknown
    NoteList     notes;
    PortList     ports;
    Sector       sectors[kMaxSector + 1];  // indexed 1 to 1000; slot 0 unused
};

// For every sector 1 to 1000: no exits, no port, extra value 0. Exit slots keep
// their content.
void ClearSectors(Sector (&sectors)[kMaxSector + 1]);

// Dock unknown, no notes, no ports, and ClearSectors. Slots keep their content;
// the counts alone make them empty.
void ResetUniverse(Universe& universe);

}  // namespace universe
