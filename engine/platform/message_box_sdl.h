// The desktop message box: SDL's simple message box, stderr when there is no display.
#pragma once

namespace KEZ {
// Installs the SDL message box as the core's handler.
void installSdlMessageBox();
}  // namespace KEZ
