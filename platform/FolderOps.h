// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// File-system steps on folders that are reached through an open folder and never through a
// symbolic link: a link met on the way is treated as the link itself, never as what it names.

// Opens the real folder `name` in `parentFd`; -1 with errno set when it is missing, a link
// (ELOOP) or no folder (ENOTDIR).
int openFolder(int parentFd, const std::string& name);

// The names in the open folder `fd`, without "." and ".."; nothing when it cannot be read.
std::optional<std::vector<std::string>> entriesOf(int fd);

// True when `name` in `fd` is a real folder (not a link to one).
bool isFolder(int parentFd, const std::string& name);

// Removes `name` in `parentFd` with everything below it; a link is removed as a link. Returns
// false when something could not be removed (what could be is gone).
bool removeTree(int parentFd, const std::string& name);

// Renames without replacing: fails with EEXIST when `to` exists.
int renameNoReplace(int fromFd, const std::string& from, int toFd, const std::string& to);

// True when `name` in `fd` exists (a link counts, whatever it names).
bool exists(int fd, const std::string& name);

} // namespace platform
