// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProjectFromFolder.h"

#include <string>

namespace builder {

// Whether the file at `path` opens with a buddy module's 24-byte header (whatever its name).
bool isBuddyModule(const std::string& path);

// A buddy module opened as a new project: the whole module is read and checked by the
// Extractor's reader, then every slot's file is written, under the name the Extractor unpacks it
// to, into a private temporary folder (readable by its user only), and the project is made from
// that folder as --from-folder makes one. The folder lives as long as this object, which is as
// long as the project can use its files; a failed import leaves no folder behind and says why.
class ModuleImport {
public:
    explicit ModuleImport(const std::string& modulePath);
    ~ModuleImport();
    ModuleImport(const ModuleImport&) = delete;
    ModuleImport& operator=(const ModuleImport&) = delete;

    bool ok() const { return error_.empty(); }
    // Why the module could not be opened, naming it; empty on success.
    const std::string& error() const { return error_; }
    // The folder holding the unpacked files; empty after a failure.
    const std::string& folder() const { return folder_; }
    // The project: every slot the module fills names its unpacked file.
    const FolderProject& project() const { return project_; }
    // What the status line says once the module is open: where its files are, and for how long.
    std::string openedMessage(const std::string& modulePath) const {
        return "Opened " + modulePath + " as a new project; its files are in " + folder_ +
               " until Builder ends";
    }

private:
    void unpack(const std::string& modulePath);

    std::string folder_;
    std::string error_;
    FolderProject project_;
};

} // namespace builder
