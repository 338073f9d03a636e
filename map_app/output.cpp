// What the commands' lines are made of.
#include "map_app/output.h"

#include "common/console_out.h"

namespace map_app {

void WriteLineFeed(const common::Program& program) { common::WriteChars(program, "\n", 1); }

void WriteCount(const common::Program& program, long long count, const char* singular, const char* plural) {
    common::WriteNumber(program, count);
    common::WriteText(program, count == 1 ? singular : plural);
}

void WriteCourseSectors(const common::Program& program, const graph::Course& course, int first) {
    for (int i = first; i <= course.jumps; ++i) {
        if (i > 0) common::WriteText(program, " > ");
        common::WriteNumber(program, course.sectors[i]);
    }
}

}  // namespace map_app
