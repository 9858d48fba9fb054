// SPDX-License-Identifier: GPL-3.0-or-later
// A buddy module opened as a new project: unpacked into a private folder of its own, every slot
// naming the file the module holds for it, and nothing left behind.
#include "ModuleImport.h"
#include "BatchMode.h"
#include "SlotTable.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

using namespace builder;

namespace {

// MK_SOURCE_DIR comes from the build; this is the folder holding Ravenelle's project and its
// files.
const std::string RavenelleFolder = MK_SOURCE_DIR "/buddies/Ravenelle";

// Reads a whole file as bytes; a file that cannot be opened gives "".
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts a folder's entries; directory_iterator throws if the folder cannot be opened.
int entries(const std::filesystem::path& folder) {
    return int(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

// Temporary folders go into a folder of the test's own, so that one left behind is seen.
class ModuleImportTest : public ::testing::Test {
protected:
    // Points TMPDIR at tmp_ so the import's temporary folders land there. hadTmp_ tells an unset
    // TMPDIR from an empty one, so TearDown can restore it exactly.
    void SetUp() override {
        const char* old = std::getenv("TMPDIR");
        oldTmp_ = old ? old : "";
        hadTmp_ = old != nullptr;
        ::setenv("TMPDIR", tmp_.path().c_str(), 1);
    }
    void TearDown() override {
        if (hadTmp_)
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // Ravenelle's module, compiled from her project as the build compiles her.
    std::string ravenelleModule() {
        const std::string module = work_.file("Ravenelle.exe");
        std::ostringstream messages;
        // compileInBatch returns 0 on success; its messages are printed only when it fails.
        EXPECT_EQ(compileInBatch(RavenelleFolder + "/Ravenelle.MKu", module, messages, false), 0)
            << messages.str();
        return module;
    }

    // tmp_ receives the import's folders and must stay empty between imports; work_ holds the
    // modules the tests make.
    TempFolder tmp_;
    TempFolder work_;
    std::string oldTmp_;
    bool hadTmp_ = false;
};

} // namespace

// The import lives in an inner block, so its destructor has run before the final check that its
// folder is gone.
TEST_F(ModuleImportTest, EverySlotNamesTheFileTheModuleHoldsInAPrivateFolderGoneAfterwards) {
    const std::string module = ravenelleModule();
    std::string folder;
    {
        const ModuleImport imported(module);
        ASSERT_TRUE(imported.ok()) << imported.error();
        folder = imported.folder();
        // The folder sits directly in TMPDIR, that is, in tmp_.
        EXPECT_EQ(std::filesystem::path(folder).parent_path(), tmp_.path());
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << "the unpacked files are the user's alone";

        // Her source folder is laid out as an unpacked buddy: slot for slot, the same files.
        const FolderProject source = projectFromFolder(RavenelleFolder);
        const SlotTree& tree = imported.project().tree;
        // Slot by slot, a slot is filled exactly when the source's slot is. A filled slot names a
        // file inside the folder with the same bytes as the source file.
        ASSERT_EQ(tree.count(), source.tree.count());
        int filled = 0;
        for (int index = 1; index <= tree.count(); ++index) {
            const std::string& tag = tree.node(index).tag;
            const std::string& expected = source.tree.node(index).tag;
            ASSERT_EQ(tag.empty(), expected.empty()) << "slot " << index;
            if (tag.empty())
                continue;
            ++filled;
            // rfind with position 0 only matches at the start, so this checks that the tag begins
            // with the folder.
            EXPECT_EQ(tag.rfind(folder + "/", 0), 0u) << tag;
            EXPECT_EQ(contents(tag), contents(expected)) << "slot " << index << ": " << tag;
        }
        // Her project fills every slot that unpacks to a file.
        const auto unpacked = std::count_if(extractor::slotTable().begin(), extractor::slotTable().end(),
                                            [](const extractor::Slot& slot) { return !slot.asset.empty(); });
        EXPECT_EQ(filled, unpacked);
        EXPECT_TRUE(imported.project().empty.empty());
        // The message shown on opening names the folder the files were unpacked to.
        EXPECT_NE(imported.openedMessage(module).find(folder), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the unpacked files outlived the import";
}

// A cut module, one with extra bytes, a bare header, a project file, a folder and a missing path
// are each refused. The error must name the path, and the result must have no folder, an empty
// tree and no folder left in tmp_.
TEST_F(ModuleImportTest, WhatIsNoBuddyModuleIsRefusedByNameAndLeavesNoFolder) {
    const std::string module = ravenelleModule();
    const std::string whole = contents(module);
    work_.write("truncated.exe", whole.substr(0, whole.size() / 2));
    work_.write("trailing.exe", whole + "more");
    work_.write("header-only.exe", whole.substr(0, 24));
    std::filesystem::copy_file(RavenelleFolder + "/Ravenelle.MKu", work_.file("project.exe"));
    std::filesystem::create_directory(work_.file("folder.exe"));
    const char* names[] = {"truncated.exe", "trailing.exe", "header-only.exe",
                           "project.exe",   "folder.exe",   "missing.exe"};
    for (const char* name : names) {
        const std::string path = work_.file(name);
        const ModuleImport imported(path);
        EXPECT_FALSE(imported.ok()) << name;
        EXPECT_NE(imported.error().find(path), std::string::npos) << name << ": " << imported.error();
        EXPECT_TRUE(imported.folder().empty()) << name;
        EXPECT_EQ(imported.project().tree.count(), 0) << name;
        EXPECT_EQ(entries(tmp_.path()), 0) << name << " left a folder behind";
    }
}

// isBuddyModule goes by the content: a module renamed to .MKu still counts. A project file, an
// empty file, a file holding only part of the header text and a missing file do not.
TEST_F(ModuleImportTest, AModuleIsKnownByItsHeaderNotItsName) {
    const std::string module = ravenelleModule();
    std::filesystem::copy_file(module, work_.file("renamed.MKu"));
    work_.write("empty.exe", "");
    work_.write("short.exe", "Mallowkin Buddy");
    const struct {
        std::string path;
        bool module;
    } cases[] = {
        {module, true},
        {work_.file("renamed.MKu"), true},
        {RavenelleFolder + "/Ravenelle.MKu", false},
        {work_.file("empty.exe"), false},
        {work_.file("short.exe"), false},
        {work_.file("missing.exe"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isBuddyModule(c.path), c.module) << c.path;
}
