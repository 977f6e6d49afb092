#pragma once

namespace platform {

// The key code (1-255, the scan-code numbering that key bindings are stored
// in) of an SDL scancode; 0 for a key without one.
int keyCodeFromScancode(int scancode);

}  // namespace platform
