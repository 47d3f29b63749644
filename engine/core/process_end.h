// Ending the process at once, from any thread.
//
// std::exit runs the static destructors and atexit handlers on the calling thread while every
// other thread keeps running: the sound worker then refills streams of a device that is being
// freed, and a loader thread that calls exit destroys the renderer under the main thread.
// Whenever a worker may still run, the process ends here instead: the standard streams are
// flushed (nothing printed is lost) and the process exits without running any destructor.
#pragma once

namespace KEZ {

[[noreturn]] void endProcessNow(int exitCode);

}  // namespace KEZ
