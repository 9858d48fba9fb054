// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>

namespace builder {

// What the command line asks for. Anything without a batch option starts the windows.
struct CommandLine {
    enum class Mode { Windows, Help, Compile, FromFolder, Wrong };
    Mode mode = Mode::Windows;
    std::string project;
    std::string folder; // for FromFolder
    std::string output;
    std::string error;        // for Wrong
    bool fillMissing = false; // fill the empty slots by the fill table (FillTable.h)
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// The --help text, naming the program as `command` (platform::commandName).
std::string usage(const std::string& command);

// Compiles `project` into `output` without any window: the same checks and compiler as the
// Compile command, the status messages going to `messages`, and last a line that names the
// module's full path. 0 on success, 1 on any failure; nothing is written when a check fails.
// On a `terminal` the progress is one line, written over as the files go in; elsewhere (a pipe,
// a log file) it is left out, so the output stays short.
// With `fillMissing`, every empty slot is filled by the fill table first (as the slots the project
// marks as filled always are); without a standing rest frame the check fails as it would anyway.
int compileInBatch(const std::string& project, const std::string& output, std::ostream& messages,
                   bool terminal = false, bool fillMissing = false);

// Writes a project whose slots name the files of `folder`, laid out like an unpacked buddy.
// The slots without a file are listed on `messages`; with `fillMissing` the project marks them
// to be filled at compile time, which needs the standing rest frame. 0 when the project was
// written, else 1.
int projectFromFolderInBatch(const std::string& folder, const std::string& output, std::ostream& messages,
                             bool fillMissing = false);

} // namespace builder
