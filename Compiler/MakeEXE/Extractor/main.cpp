#include "Extractor.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    return extractor::runExtractor(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
