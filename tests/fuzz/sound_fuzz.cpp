// Sound files (Ogg Vorbis): decoded whole into a buffer, and streamed in chunks, on a silent
// OpenAL device.
#include <stdlib.h>

#include "engine/media/sound_device.h"
#include "engine/media/sound_stream.h"
#include "fuzz_target.h"

namespace {

KCSoundDevice& device() {
    static KCSoundDevice* opened = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        auto* d = new KCSoundDevice();  // lives for the whole run
        d->openAudio();
        return d;
    }();
    return *opened;
}

}  // namespace

FUZZ_TARGET(sound) {
    ALCcontext* context = device().context();
    const auto bytes = static_cast<std::uint32_t>(size);
    auto whole = KCSoundStream::create(data, bytes, 3, true, context);
    auto chunked = KCSoundStream::create(data, bytes, 3, false, context);
    if (chunked) {
        chunked->play();
        chunked->stop();
    }
}
