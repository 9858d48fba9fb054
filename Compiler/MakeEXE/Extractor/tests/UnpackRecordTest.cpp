// SPDX-License-Identifier: GPL-3.0-or-later
// A run that finds the tree it would write already in place writes nothing; any change to what it
// unpacks from, to what it wrote or to its record makes it unpack whole again, as it always did.
#include "UnpackRecord.h"
#include "Extractor.h"
#include "ModuleFixture.h"
#include "ProgramRun.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using extractor::extractModule;

namespace {

std::string timeOf(const timespec& t) {
    return std::to_string(t.tv_sec) + "." + std::to_string(t.tv_nsec);
}

// Every entry below `folder`, and the folder itself ("."), with what any write to it changes.
std::map<std::string, std::string> stamps(const fs::path& folder) {
    const auto stampOf = [](const fs::path& path) {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " + timeOf(st.st_mtim) + " " +
               timeOf(st.st_ctim);
    };
    std::map<std::string, std::string> all{{".", stampOf(folder)}};
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        all[entry.path().lexically_relative(folder).string()] = stampOf(entry.path());
    return all;
}

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The buddy's own files below `folder` with their content.
std::map<std::string, std::string> treeOf(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    for (const std::string& file : extractor::buddyTreeFiles())
        tree[file] =
            fs::is_regular_file(fs::symlink_status(folder / file)) ? contentOf(folder / file) : "<none>";
    return tree;
}

bool anyStaging(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".Extractor-"))
            return true;
    }
    return false;
}

// Changes a file's content without changing its size or its mtime: only its ctime shows it.
void rewriteInPlace(const fs::path& path, const std::function<void(std::string&)>& change) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
    std::string bytes = contentOf(path);
    change(bytes);
    ASSERT_EQ(bytes.size(), std::size_t(st.st_size)) << path;
    std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out) << bytes;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A Buddies folder holding the sample module (and a description beside it when asked), unpacked
// once by a run that recorded what it unpacked.
struct Unpacked {
    TempFolder root;
    fs::path buddies = root.path() / "Buddies";
    std::string module = (buddies / "Sample.exe").string();
    fs::path description = buddies / "Sample.ini";
    fs::path record = buddies / std::string(extractor::UnpackRecordName);

    explicit Unpacked(bool withDescription = false) {
        fs::create_directories(buddies);
        fixture::writeSampleModule(module);
        if (withDescription)
            std::ofstream(description, std::ios::binary) << "[Misc]\r\nWords=Mail\r\n";
        run();
    }

    // Runs the Extractor once the sources have settled; returns the steps its writer took, none
    // when it found the tree in place.
    std::vector<std::string> run() {
        EXPECT_TRUE(fixture::settle(module) && fixture::settle(description.string()));
        std::vector<std::string> steps;
        extractModule(module, [&](const std::string& done) { steps.push_back(done); });
        return steps;
    }

    // The tree a fresh Buddies folder gets from the module and description now beside it.
    std::map<std::string, std::string> expectedTree() const {
        TempFolder other;
        fs::copy_file(module, other.path() / "Sample.exe");
        if (fs::exists(description))
            fs::copy_file(description, other.path() / "Sample.ini");
        extractModule(other.file("Sample.exe"));
        return treeOf(other.path());
    }
};

} // namespace

// What Mallowkin does at every start: the second run changes nothing at all, not even the folder
// (no staging folder was made in it), whether the run is the library's or the program's.
TEST(UnpackRecord, ARepeatedRunWritesNothing) {
    for (const bool withDescription : {false, true}) {
        Unpacked f(withDescription);
        ASSERT_TRUE(fs::is_regular_file(f.record)) << withDescription;
        const auto before = stamps(f.buddies);
        EXPECT_EQ(f.run(), std::vector<std::string>{}) << withDescription;
        EXPECT_EQ(stamps(f.buddies), before) << withDescription;

        TempFolder scratch;
        const fixture::ProgramRun run =
            fixture::runProgram(EXTRACTOR_BINARY, {f.module, "-Extract"}, scratch);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(stamps(f.buddies), before) << withDescription;
    }
}

// Each change makes the next run unpack whole, leaving the tree a fresh folder would get, and a
// record that lets the run after it stop at once again.
TEST(UnpackRecord, AnyChangeMakesTheNextRunUnpackWhole) {
    const std::string picture = "Images/Rnd/Time.gif";
    const std::string sound(extractor::asset::CloseSound);
    const int closeSlot = extractor::slotOfAsset(extractor::asset::CloseSound);
    struct Case {
        const char* name;
        bool withDescription;
        std::function<void(Unpacked&)> change;
        bool quickAfter = true; // the run after the repairing one stops at once
    };
    const Case cases[] = {
        {"a tree file edited", false,
         [&](Unpacked& f) { std::ofstream(f.buddies / picture, std::ios::app) << "x"; }},
        {"a tree file removed", false, [&](Unpacked& f) { fs::remove(f.buddies / sound); }},
        {"a tree file rewritten in place with the same size and mtime", false,
         [&](Unpacked& f) {
             rewriteInPlace(f.buddies / picture, [](std::string& b) { b[b.size() - 2] ^= 1; });
         }},
        {"Settings.ini rewritten in place with the same size and mtime", false,
         [&](Unpacked& f) {
             rewriteInPlace(f.buddies / "Settings.ini", [](std::string& b) { b[0] = ';'; });
         }},
        {"a tree file replaced by another of the same size and mtime", false,
         [&](Unpacked& f) {
             const fs::path path = f.buddies / sound, other = f.buddies / "other.wav";
             fs::copy_file(path, other);
             rewriteInPlace(other, [](std::string& b) { b.back() ^= 1; });
             struct stat st {};
             ::stat(path.c_str(), &st);
             const timespec times[2] = {st.st_atim, st.st_mtim};
             ::utimensat(AT_FDCWD, other.c_str(), times, 0);
             fs::rename(other, path);
         }},
        {"Settings.ini replaced by a link to a copy of it", false,
         [&](Unpacked& f) {
             fs::copy_file(f.buddies / "Settings.ini", f.root.path() / "copy.ini");
             fs::remove(f.buddies / "Settings.ini");
             fs::create_symlink(f.root.path() / "copy.ini", f.buddies / "Settings.ini");
         }},
        {"the module rebuilt from other files", false,
         [&](Unpacked& f) {
             fixture::writeModule(f.module, [](int i) { return fixture::sampleFile(i) + "other"; });
         }},
        {"the module rebuilt with the same size and mtime", false,
         [&](Unpacked& f) {
             // The close sound's samples change, nothing else: the same module bytes but these.
             const std::string old = fixture::sampleFile(closeSlot), now = fixture::wav(2400, '\x7F');
             rewriteInPlace(f.module, [&](std::string& b) { b.replace(b.find(old), old.size(), now); });
         }},
        {"a description put beside the module", false,
         [&](Unpacked& f) { std::ofstream(f.description) << "[Misc]\nWords=Music\n"; }},
        {"the description changed", true,
         [&](Unpacked& f) { std::ofstream(f.description, std::ios::app) << "ShutDownTime=900\r\n"; }},
        {"the description removed", true, [&](Unpacked& f) { fs::remove(f.description); }},
        {"the record overwritten with other bytes", false,
         [&](Unpacked& f) { std::ofstream(f.record, std::ios::binary) << std::string(64, '\xFF'); }},
        {"the record cut short", false,
         [&](Unpacked& f) { fs::resize_file(f.record, fs::file_size(f.record) / 2); }},
        {"the record of another format", false,
         [&](Unpacked& f) {
             std::string text = contentOf(f.record);
             const std::string line = "\nformat " + std::to_string(extractor::UnpackFormat) + "\n";
             ASSERT_NE(text.find(line), std::string::npos);
             text.replace(text.find(line), line.size(),
                          "\nformat " + std::to_string(extractor::UnpackFormat + 1) + "\n");
             std::ofstream(f.record, std::ios::binary) << text;
         }},
        {"a folder in the record's place", false,
         [&](Unpacked& f) {
             fs::remove(f.record);
             fs::create_directory(f.record);
         },
         false},
        {"a staging folder left by a run that ended after its swap had begun", false,
         [&](Unpacked& f) {
             const pid_t ended = ::fork();
             if (ended == 0)
                 ::_exit(0);
             ::waitpid(ended, nullptr, 0);
             const fs::path staging = f.buddies / (".Extractor-" + std::to_string(ended) + "-aB3dE9");
             fs::create_directories(staging / "new");
             fs::create_directories(staging / "old");
         }},
    };
    for (const Case& c : cases) {
        Unpacked f(c.withDescription);
        ASSERT_TRUE(fs::is_regular_file(f.record)) << c.name;
        c.change(f);
        EXPECT_FALSE(f.run().empty()) << c.name << ": the run stopped at once";
        EXPECT_EQ(treeOf(f.buddies), f.expectedTree()) << c.name;
        EXPECT_FALSE(anyStaging(f.buddies)) << c.name;
        EXPECT_EQ(f.run().empty(), c.quickAfter) << c.name;
    }
}

// A folder of the tree moved out and linked back: its files are the very same, but a run that
// unpacked now would refuse the link, and so does the run that has a record of the tree.
TEST(UnpackRecord, ALinkInTheTreeIsRefusedAsBefore) {
    Unpacked f;
    fs::rename(f.buddies / "Images/Rnd", f.root.path() / "Rnd");
    fs::create_directory_symlink(f.root.path() / "Rnd", f.buddies / "Images/Rnd");
    try {
        f.run();
        ADD_FAILURE() << "extracted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("is a symbolic link"), std::string::npos) << e.what();
    }
}

// A run killed after any of its steps leaves no record at all (not the previous one, which must
// not vouch for a tree the run has begun to replace), and the next run puts the whole tree in place.
TEST(UnpackRecord, ARunKilledAtAnyStepLeavesNoRecordAndTheNextRunRepairsTheTree) {
    const auto rebuild = [](Unpacked& f) {
        fixture::writeModule(f.module, [](int i) { return fixture::sampleFile(i) + "other"; });
    };
    std::vector<std::string> steps;
    std::map<std::string, std::string> rebuilt;
    {
        Unpacked f;
        rebuild(f);
        steps = f.run();
        rebuilt = treeOf(f.buddies);
    }
    ASSERT_GT(steps.size(), 10u);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (k > 0 && steps[k].starts_with("staged") && steps[k - 1].starts_with("staged"))
            continue; // while staging, one kill is as good as another: the tree is untouched
        Unpacked f;
        rebuild(f);
        ASSERT_TRUE(fixture::settle(f.module));
        ASSERT_TRUE(fixture::unpackKilledAfter(f.module, k)) << steps[k];
        EXPECT_FALSE(fs::exists(fs::symlink_status(f.record))) << "killed after " << steps[k];

        EXPECT_FALSE(f.run().empty()) << "killed after " << steps[k];
        EXPECT_EQ(treeOf(f.buddies), rebuilt) << "killed after " << steps[k];
        EXPECT_FALSE(anyStaging(f.buddies)) << "killed after " << steps[k];
        EXPECT_TRUE(f.run().empty()) << "killed after " << steps[k];
    }
}
