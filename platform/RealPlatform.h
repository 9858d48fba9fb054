#pragma once

namespace platform {

// Installs the real backend of every platform service. Called once by each program's main(),
// after the QApplication exists.
void installRealPlatform();

} // namespace platform
