// Images: the engine's texture decoding (every PNG of the data root goes through it) and the
// level tool's import of a small black-and-white picture.
#include "engine/platform/texture.h"
#include "fuzz_target.h"
#include "tools/levels/png_import.h"

FUZZ_TARGET(png) {
    KS_IMAGE image;
    KEZ::decodeImage(data, size, image);
    gcPicture picture;
    GG_PARSE_ERROR error;
    importImage(fuzz::scratchFile(data, size, "image.png"), 128, picture, &error);
}
