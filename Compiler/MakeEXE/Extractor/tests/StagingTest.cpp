// SPDX-License-Identifier: GPL-3.0-or-later
// How a run replaces the previous buddy: whole or not at all, also when it is killed at any step,
// and what runs that ended left behind is cleared by the next one.
#include "Extractor.h"
#include "ModuleFixture.h"
#include "UnpackRecord.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using extractor::extractModule;

namespace {

// Each entry below a folder with its content ("/" for a folder, "-> target" for a link); the
// staging folders are listed apart, and the record of what a run unpacked is left out.
struct Snapshot {
    std::map<std::string, std::string> tree;
    std::vector<std::string> staging;
};

Snapshot snapshot(const fs::path& folder) {
    Snapshot s;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().lexically_relative(folder).string();
        if (name == extractor::UnpackRecordName)
            continue; // what a run unpacked, not part of the tree
        if (name.starts_with(".Extractor")) {
            s.staging.push_back(name);
            it.disable_recursion_pending();
        } else if (it->is_symlink()) {
            s.tree[name] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_directory()) {
            s.tree[name] = "/";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            s.tree[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return s;
}

// Only the buddy's own files of a snapshot.
std::map<std::string, std::string> buddyFiles(const Snapshot& s) {
    std::map<std::string, std::string> own;
    for (const std::string& file : extractor::buddyTreeFiles()) {
        if (auto it = s.tree.find(file); it != s.tree.end())
            own.insert(*it);
    }
    return own;
}

std::string otherFile(int index) {
    return fixture::sampleFile(index) + "other"; // after a GIF's trailer or a WAVE's chunks
}

// A Buddies folder with buddy A unpacked and some files of the user's in its tree, and module B
// (with its own description) beside it.
struct TwoBuddies {
    TempFolder root;
    fs::path buddies = root.path() / "Buddies";
    std::string moduleA = (buddies / "A.exe").string();
    std::string moduleB = (buddies / "B.exe").string();

    TwoBuddies() {
        fs::create_directories(buddies);
        fixture::writeSampleModule(moduleA);
        extractModule(moduleA);
        fs::create_directories(buddies / "Images/Mine");
        std::ofstream(buddies / "Images/Mine/own.gif") << "the user's";
        std::ofstream(buddies / "Sounds/notes.txt") << "the user's notes";
        fs::create_symlink("../../Sounds/notes.txt", buddies / "Images/Mine/notes-link");
        fixture::writeModule(moduleB, otherFile);
        std::ofstream(buddies / "B.ini") << "[Picture]\nWidth=3000\nHeight=3000\n";
    }
};

// What the folder holds once B has replaced A.
Snapshot afterB() {
    TwoBuddies f;
    extractModule(f.moduleB);
    return snapshot(f.buddies);
}

std::vector<std::string> stepsOfB() {
    TwoBuddies f;
    std::vector<std::string> steps;
    extractModule(f.moduleB, [&](const std::string& done) { steps.push_back(done); });
    return steps;
}

} // namespace

TEST(Staging, ReplacingKeepsWhatTheUserPutInTheTree) {
    const Snapshot a = snapshot(TwoBuddies().buddies);
    const Snapshot b = afterB();
    EXPECT_TRUE(b.staging.empty());
    for (const char* own : {"Images/Mine/own.gif", "Images/Mine/notes-link", "Sounds/notes.txt", "B.ini"}) {
        ASSERT_TRUE(a.tree.count(own)) << own;
        EXPECT_EQ(b.tree.count(own) ? b.tree.at(own) : "<missing>", a.tree.at(own)) << own;
    }
    EXPECT_EQ(b.tree.at("Settings.ini"), "[Picture]\nWidth=3000\nHeight=3000\n");
    for (const auto& slot : extractor::slotTable()) {
        if (!slot.asset.empty()) {
            EXPECT_EQ(b.tree.at(std::string(slot.asset)), otherFile(slot.index)) << slot.tree;
        }
    }
}

// A failure at any step before the old tree is cleared leaves the folder as it was, with nothing
// this run made, not even a folder.
TEST(Staging, AFailureAtAnyStepLeavesThePreviousBuddyAsItWas) {
    const Snapshot before = snapshot(TwoBuddies().buddies);
    const std::vector<std::string> steps = stepsOfB();
    for (std::size_t k = 0; k < steps.size() && !steps[k].starts_with("cleared"); ++k) {
        TwoBuddies f;
        std::size_t n = 0;
        try {
            extractModule(f.moduleB, [&](const std::string& done) {
                if (n++ == k)
                    throw std::runtime_error("failed after " + done);
            });
            ADD_FAILURE() << steps[k] << ": extracted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "failed after " + steps[k]);
        }
        const Snapshot after = snapshot(f.buddies);
        EXPECT_EQ(after.tree, before.tree) << "failure after " << steps[k];
        EXPECT_TRUE(after.staging.empty()) << "failure after " << steps[k];
    }
}

// A run killed after each of its steps: while the description is there, the buddy's files are one
// whole buddy's; and once the next run has begun the tree is one whole buddy with the user's files
// in it, A's if the kill came before the swap began, B's after, with no staging folder left.
TEST(Staging, AKillAtAnyStepLeavesOneWholeBuddyForTheNextRun) {
    const Snapshot a = snapshot(TwoBuddies().buddies);
    const Snapshot b = afterB();
    const std::vector<std::string> steps = stepsOfB();
    const auto swapBegins = std::find(steps.begin(), steps.end(), "swap begun") - steps.begin();
    ASSERT_LT(swapBegins, long(steps.size()));
    for (std::size_t k = 0; k < steps.size(); ++k) {
        TwoBuddies f;
        ASSERT_TRUE(fixture::unpackKilledAfter(f.moduleB, k)) << steps[k];

        const Snapshot killed = snapshot(f.buddies);
        if (killed.tree.count("Settings.ini")) {
            EXPECT_TRUE(buddyFiles(killed) == buddyFiles(a) || buddyFiles(killed) == buddyFiles(b))
                << "killed after " << steps[k];
        }

        { extractor::BuddyFolderWriter next(f.buddies.string(), extractor::buddyTreeFiles()); }
        const Snapshot recovered = snapshot(f.buddies);
        EXPECT_EQ(recovered.tree, long(k) < swapBegins ? a.tree : b.tree) << "killed after " << steps[k];
        EXPECT_TRUE(recovered.staging.empty()) << "killed after " << steps[k];
    }
}

// Only staging folders of runs that ended go: a live run's stays, and so does anything that is
// not provably a staging folder (another name, a link, a folder of earlier runs holding more
// than numbered files).
TEST(Staging, TheNextRunClearsWhatEndedRunsLeftBehind) {
    TempFolder root;
    const fs::path buddies = root.path() / "Buddies";
    fs::create_directories(buddies);
    fixture::writeSampleModule((buddies / "A.exe").string());

    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string dead = ".Extractor-" + std::to_string(ended);
    const std::string live = ".Extractor-" + std::to_string(::getppid());

    const fs::path outside = root.path() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "0") << "precious";

    struct Entry {
        std::string name;
        bool stays;
    };
    const Entry entries[] = {
        {dead + "-aB3dE9", false},    // killed while staging
        {".Extractor-Qw12Er", false}, // an earlier version's: numbered files only
        {live + "-zzzzzz", true},     {".Extractor-notmine", true},
        {".Extractor-Zx34Cv", true}, // numbered files and something else
        {dead + "-link00", true},    // a link to a folder outside
    };
    for (const Entry& e : entries) {
        if (e.name.ends_with("link00")) {
            fs::create_directory_symlink(outside, buddies / e.name);
            continue;
        }
        fs::create_directories(buddies / e.name / "new/Images");
        std::ofstream(buddies / e.name / "0") << "staged";
        std::ofstream(buddies / e.name / "new/Images/x.gif") << "staged";
        if (e.name == ".Extractor-Qw12Er")
            fs::remove_all(buddies / e.name / "new");
    }

    extractModule((buddies / "A.exe").string());
    for (const Entry& e : entries)
        EXPECT_EQ(fs::exists(fs::symlink_status(buddies / e.name)), e.stays) << e.name;
    std::ifstream in(outside / "0");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}
