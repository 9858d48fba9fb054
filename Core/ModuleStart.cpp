#include "ModuleStart.h"

#include "ModuleReader.h"

#include <fstream>

namespace mallowkin {

ModuleCommand moduleCommand(const std::string& extractor, const std::string& modulePath) {
    std::string start(extractor::ModuleHeader.size(), '\0');
    std::ifstream in(modulePath, std::ios::binary);
    if (in && in.read(start.data(), static_cast<std::streamsize>(start.size())) &&
        start == extractor::ModuleHeader)
        return {extractor, {modulePath, "-Extract"}};
    return {modulePath, {"-Extract"}};
}

bool isPlainModuleName(const std::string& name) {
    // Dots inside a name ("Raven..2.exe") lead nowhere; only a separator or a name that is
    // itself a folder reference leaves the Buddies folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

} // namespace mallowkin
