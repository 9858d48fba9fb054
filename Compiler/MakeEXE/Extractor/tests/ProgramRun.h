// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/tests/TempFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// Runs real programs, as Mallowkin and the build do, and lists what they left behind.
namespace fixture {

struct ProgramRun {
    int status; // the exit status, -1 when the program did not start or did not exit
    std::string err;
};

// Runs `program` with `args`, its standard error captured in a file of `scratch`.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                             const TempFolder& scratch) {
    const std::string errPath = scratch.file("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {-1, "cannot start " + program};
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, scratch.read("stderr.txt")};
}

// Every entry below `folder`, as relative paths.
inline std::set<std::string> listing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(entry.path().lexically_relative(folder).string());
    return names;
}

} // namespace fixture
