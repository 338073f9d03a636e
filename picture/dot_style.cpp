// Text the Graphviz pictures share.
#include "picture/dot_style.h"

#include "common/console_out.h"
#include "common/message.h"

namespace picture {

void WriteDotText(const common::Program& program, const char* text) {
    constexpr const char* kHex = "0123456789abcdef";
    std::size_t step = 1;
    for (const char* p = text; *p != '\0'; p += step) {
        unsigned char c = static_cast<unsigned char>(*p);
        step = 1;
        if (c == '"' || c == '\\') {
            char escaped[2] = {'\\', *p};
            common::WriteChars(program, escaped, 2);
        } else if (c < ' ' || c > '~') {
            const std::size_t length = common::ShownUtf8Length(p);
            if (length > 0) {
                common::WriteChars(program, p, length);
                step = length;
            } else {
                char shown[5] = {'\\', '\\', 'x', kHex[c >> 4], kHex[c & 15]};
                common::WriteChars(program, shown, 5);
            }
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

}  // namespace picture
