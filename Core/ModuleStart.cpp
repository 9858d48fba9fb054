#include "ModuleStart.h"

#include "ModuleReader.h"

#include <fstream>

namespace mallowkin {

ModuleCommand moduleCommand(const std::string& programFolder, const std::string& modulePath) {
    std::string start(extractor::ModuleHeader.size(), '\0');
    std::ifstream in(modulePath, std::ios::binary);
    if (in && in.read(start.data(), static_cast<std::streamsize>(start.size())) &&
        start == extractor::ModuleHeader)
        return {programFolder + "/Extractor", {modulePath, "-Extract"}};
    return {modulePath, {"-Extract"}};
}

bool isPlainModuleName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

} // namespace mallowkin
