// Textures by repository name, with the reference counting every drawable follows: acquire
// takes one reference (loading the file on first use), release gives it back, and the
// repository frees the texture at its next garbage collection once nobody holds it.
// The renderer's default texture stands in for anything missing and is never counted.
#pragma once

#include <string>

class KCTexture;

namespace KEZ {

// The renderer's default texture; null while there is no renderer.
KCTexture* defaultTexture();

// The texture of the file `name` (plain or "<mount> <file>"), loaded if needed, with one
// reference taken. The default texture when the file is missing or cannot be decoded.
KCTexture* acquireTexture(const std::string& name);

// Gives back one reference taken by acquireTexture. Null and the default texture are ignored.
void releaseTexture(KCTexture* texture);

}  // namespace KEZ
