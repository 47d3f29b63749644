// F12: the frame on screen saved as a PNG in the per-user folder's "screenshots/", under a
// time-stamped name that never replaces an earlier picture, with the camera click if the sound
// set has one.
#pragma once

#include <ctime>
#include <string>

namespace gcScreenshot {

// Reserves a new file "tessalune-YYYY-MM-DD_HH-MM-SS.png" in `folder` (which ends with "/"),
// adding "-2", "-3", ... when that name is taken, and returns its path; the file is created
// empty so that no second screenshot can take the same name. Empty when nothing could be made.
std::string reserveName(const std::string& folder, std::time_t now);

// Saves the back buffer (call it after the frame was drawn, before it is presented) into
// `userFolder` + "screenshots/" and plays "camera". The saved path, or empty on failure (a line
// on stderr says why; the game goes on).
std::string take(const std::string& userFolder);

}  // namespace gcScreenshot
