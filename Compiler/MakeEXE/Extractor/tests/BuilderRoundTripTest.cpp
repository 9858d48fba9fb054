// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleFixture.h"
#include "ProgramRun.h"

#include "platform/ProfileApi.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using extractor::slotTable;

// What a user does: a project of files next to it, compiled by Builder's batch mode into the
// Buddies folder and unpacked there by the Extractor, as Mallowkin would have it unpacked.
TEST(BuilderRoundTrip, EveryFileComesBackByteForByteAtItsAssetPath) {
    TempFolder scratch, project, program;
    const fs::path buddies = program.path() / "Buddies";
    fs::create_directories(buddies);

    // Leaf slots get their sample file under a relative name; categories stay empty, which
    // Builder allows.
    std::ofstream mku(project.file("Sample.MKu"));
    mku << "[Mallowkin Builder]\nVersion=1\n[Nodes]\n";
    for (const auto& slot : slotTable()) {
        const bool category =
            slot.asset.empty() && !std::string(slot.tree).starts_with("Images/Garden/Flowers/");
        std::string name;
        if (!category) {
            name = "files/slot" + std::to_string(slot.index) +
                   (slot.tree.starts_with("Sounds") ? ".wav" : ".gif");
            fs::create_directories(project.path() / "files");
            // Builder decodes every picture slot, the flowers too.
            project.write(name, slot.asset.empty() ? fixture::gif(40, 60, std::to_string(slot.index))
                                                   : fixture::sampleFile(slot.index));
        }
        mku << slot.index << "=" << name << "\n";
    }
    mku.close();

    const std::string module = (buddies / "Sample.exe").string();
    const fixture::ProgramRun built = fixture::runProgram(
        BUILDER_BINARY, {"--compile", project.file("Sample.MKu"), "--output", module}, scratch);
    ASSERT_EQ(built.status, 0) << built.err;
    const fixture::ProgramRun extracted =
        fixture::runProgram(EXTRACTOR_BINARY, {module, "-Extract"}, scratch);
    ASSERT_EQ(extracted.status, 0) << extracted.err;

    for (const auto& slot : slotTable()) {
        if (slot.asset.empty()) {
            continue;
        }
        std::ifstream in(buddies / slot.asset, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), fixture::sampleFile(slot.index))
            << slot.tree;
    }

    // No description beside the module: derived from the 150 x 180 rest frame, the 120 x 100
    // clock picture and the 300 ms close sound.
    const std::string settings = (buddies / "Settings.ini").string();
    auto value = [&](const char* section, const char* key) {
        char buffer[64];
        GetPrivateProfileStringA(section, key, "<missing>", buffer, sizeof buffer, settings.c_str());
        return std::string(buffer);
    };
    const std::pair<const char*, const char*> keys[] = {
        {"Picture", "Width"}, {"Picture", "Height"},    {"Time", "Top"},   {"Time", "Left"},
        {"Dock", "Height"},   {"Misc", "ShutDownTime"}, {"Misc", "Words"}, {"Info", "FlyIn"}};
    const char* expected[] = {"2250", "2700", "42", "35", "0", "500", "", "True"};
    for (std::size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(value(keys[i].first, keys[i].second), expected[i])
            << keys[i].first << "/" << keys[i].second;
}
