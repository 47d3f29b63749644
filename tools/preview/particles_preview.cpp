// morvane-preview particles: a particle description run for a number of seconds of 60 Hz
// frames from an empty system, then drawn once, so an author sees the effect in full flow.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/callbacks.h"
#include "engine/core/repository.h"
#include "engine/media/particles.h"
#include "engine/media/texture_resource.h"
#include "tools/preview/preview_commands.h"
#include "tools/preview/preview_stage.h"

namespace preview {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

}  // namespace

int runParticles(const PreviewArgs& args) {
    if (const int status = requireOptions(args, "particles", {"root", "file", "seconds", "out"}); status != kOk) {
        return status;
    }
    float seconds = 0.0f;
    if (!parseSeconds(args.value("seconds"), seconds)) {
        return report("particles: --seconds takes a number from 0 to 600", kBadCommandLine);
    }
    std::uint32_t clear = 0xFF000000u;
    if (const int status = readColour(args, "particles", "clear", clear); status != kOk) return status;

    PreviewStage stage;
    std::string error;
    if (!stage.open(args.value("root"), args.values("mount"), error)) return report(error, kFailed);

    const std::string name = args.value("file");
    pugi::xml_document* doc = acquireXmlOrReport(name);
    if (doc == nullptr) return kFailed;
    KEZ::G_PARTICLES particles;
    particles.load(doc->document_element());
    gRepository->release(doc);

    if (particles.file.empty()) return report(name + ": the description names no texture", kFailed);
    particles.loadTexture();
    if (particles.system.texture == nullptr || particles.system.texture == KEZ::defaultTexture()) {
        return report(name + ": texture \"" + particles.file + "\" not found or not an image", kFailed);
    }

    // The frame clock is not running here: feed the systems whole frames by hand.
    particles.system.emitting = true;
    const long frames = std::lround(seconds / kFrameSeconds);
    for (long i = 0; i < frames; ++i) {
        frameDelta() = kFrameSeconds;
        particles.system.update();
    }

    const std::string out = args.value("out");
    if (!stage.render(clear, [&] { particles.system.draw(); }, out, error)) return report(error, kFailed);
    std::printf("morvane-preview: %s: %s after %g s, %d live particles\n", out.c_str(), name.c_str(), seconds,
                particles.system.count);
    return kOk;
}

}  // namespace preview
