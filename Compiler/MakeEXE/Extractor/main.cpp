// SPDX-License-Identifier: GPL-3.0-or-later
#include "Extractor.h"

#include "platform/ProgramInfo.h"

#include <iostream>
#include <string>
#include <vector>

namespace {
// Printed for --help; the exit statuses listed here are the ones runExtractor and the argument
// check are expected to return.
const char* const Usage = "Usage: Extractor MODULE -Extract\n"
                          "Unpacks the buddy module MODULE into the Buddies folder: the one that holds it,\n"
                          "or the user's own for an installed module. Exit status: 0 done, 1 failed,\n"
                          "2 wrong arguments.\n"
                          "\n"
                          "  --help     show this text\n"
                          "  --version  show the version\n";
} // namespace

// answerInfoRequest returns a status when it answered --help or --version itself. Otherwise every
// argument after the program name goes to runExtractor, whose result is the exit status, with
// messages written to standard error.
int main(int argc, char** argv) {
    if (const auto answered =
            platform::answerInfoRequest(argc, argv, "Extractor", MK_VERSION_TEXT, Usage, stdout))
        return *answered;
    return extractor::runExtractor(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
