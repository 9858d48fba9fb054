// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace builder {

// Whether `path` names at least one plain, visible file: false for an empty path or one that
// ends in a separator; "*" and "?" in the last part match any file that fits. Folders, hidden
// (dot) files and anything that is not a regular file do not count.
bool FileExists(const std::string& path);

} // namespace builder
