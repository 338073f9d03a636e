// Text the Graphviz pictures share.
#include "picture/dot_style.h"

#include "common/console_out.h"

namespace picture {

void WriteDotText(const common::Program& program, const char* text) {
    constexpr const char* kHex = "0123456789abcdef";
    for (const char* p = text; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            char escaped[2] = {'\\', *p};
            common::WriteChars(program, escaped, 2);
        } else if (c < ' ' || c > '~') {
            char shown[5] = {'\\', '\\', 'x', kHex[c >> 4], kHex[c & 15]};
            common::WriteChars(program, shown, 5);
        } else {
            common::WriteChars(program, p, 1);
        }
    }
}

void WriteLegendNode(const common::Program& program, const char* name, const char* label, const char* style) {
    common::WriteText(program, "    ");
    common::WriteText(program, name);
    common::WriteText(program, " [label=\"");
    common::WriteText(program, label);
    common::WriteText(program, "\", ");
    common::WriteText(program, style);
    common::WriteText(program, "];\n");
}

void WritePortLine(const common::Program& program, const universe::Sector& sector) {
    if (sector.portClass == universe::kNoPort) return;
    common::WriteText(program, "\\nport ");
    common::WriteNumber(program, sector.portClass);
}

void WriteAttribute(const common::Program& program, const char* attribute, bool& first) {
    if (!first) common::WriteText(program, ", ");
    common::WriteText(program, attribute);
    first = false;
}

void WriteExitEdge(const common::Program& program, const ExitEdge& edge) {
    common::WriteText(program, "  ");
    common::WriteNumber(program, edge.from);
    common::WriteText(program, " -> ");
    common::WriteNumber(program, edge.to);
    if (edge.bothWays || !edge.placesRows) {
        bool first = true;
        common::WriteText(program, " [");
        if (edge.bothWays) WriteAttribute(program, "dir=both", first);
        if (!edge.placesRows) WriteAttribute(program, "constraint=false", first);
        common::WriteText(program, "]");
    }
    common::WriteText(program, ";\n");
}

void WriteNameLines(const common::Program& program, const char* lead, const std::int16_t* names, int count, int most,
                    std::int16_t start) {
    common::WriteText(program, lead);
    for (int i = 0; i < count && i < most; ++i) {
        if (i > 0) common::WriteText(program, i % kNamesPerLine == 0 ? ",\\n" : ", ");
        common::WriteNumber(program, names[i]);
        if (names[i] == start) common::WriteText(program, " (start)");
    }
    if (count > most) {
        common::WriteText(program, " +");
        common::WriteNumber(program, count - most);
        common::WriteText(program, " more");
    }
}

}  // namespace picture
