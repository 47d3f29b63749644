// Level files (settings, sprites and cells) as level play reads them (the file's own checks,
// then what play needs on top), written back and read again, and read as level templates.
#include "fuzz_target.h"
#include "game/puzzle/nonogram/level_file.h"

FUZZ_TARGET(level) {
    const auto bytes = fuzz::readAsStored(data, size);
    if (!bytes) return;
    GG_PARSE_ERROR error;
    gcLevelFile level;
    if (level.parse(*bytes, &error) && level.checkPlayable(&error)) {
        (void)level.picture();
        gcLevelFile copy;
        copy.parse(level.toXml(), &error);
    }
    gcLevelFile shape;
    shape.parseTemplate(*bytes, &error);
}
