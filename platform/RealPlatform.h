#pragma once

namespace platform {

// Installs the real backend of the services that work before the QApplication exists (processes
// and settings), unless installed already. For work a program starts while the toolkit sets up.
void installEarlyPlatform();

// Installs the real backend of every platform service not installed yet. Called once by each
// program's main(), after the QApplication exists.
void installRealPlatform();

} // namespace platform
