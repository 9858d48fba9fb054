// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModuleImport.h"
#include "RecentProjects.h"
#include "SlotTree.h"
#include "clsEXE.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace builder {

class PreviewPane;
class SlotTreeView;
class StatusPanel;

// New, Open, Save and Save As, and Browse, which gives the selected slot its file: the project
// file, whether the project has changes that are not saved, where the file dialogs open, and the
// projects opened and saved last.
class ProjectCommands {
public:
    ProjectCommands(SlotTree& tree, clsEXE& exe, SlotTreeView& slotView, PreviewPane& preview,
                    StatusPanel& status);

    // Called whenever the project's file or its unsaved state changes.
    void onChange(std::function<void()> handler) { onChange_ = std::move(handler); }

    void newProject();
    // Writes the project into its file; a project without one asks for it, as Save As does.
    void save();
    // Asks where the project goes, proposing its own file, and writes it there.
    void saveAs();
    // Asks for a project and opens it.
    void open();
    // Opens the project at `path`, as Open does once the file is chosen. False when it could not.
    bool openFile(const QString& path);
    // Opens the sample buddy that comes with the program (sampleProject()) as a new project: its
    // slots name the sample's files, and Save asks where the project goes, since the sample's
    // own folder is the program's.
    void openSample();
    // Opens the buddy module at `path` as a new project, filled from its unpacked files
    // (ModuleImport); unsaved until the user saves it. A file that is no buddy module is said so
    // and changes nothing.
    void openModule(const QString& path);
    // Opens a project of the recent list, asking about unsaved changes first. One that is gone
    // is said so and leaves the list.
    void openRecent(const QString& path);
    RecentProjects& recent() { return recent_; }
    void browse();
    // Marks the slots `indices` to be filled at compile time by the fill table: a change to the project.
    void markFilled(const std::vector<int>& indices);
    // Takes the maker's choices for the module's description: a change to the project when they
    // differ from the project's.
    void setDescription(const DescriptionChoices& choices);
    // Asks about unsaved changes: true to go on (saved or discarded), false to stop.
    bool askToSave();

    bool modified() const { return modified_; }
    // The project file last saved or opened; empty for a new project.
    const std::string& file() const { return projectFile_; }
    // Where file dialogs open: the project's folder, else the folder last used.
    QString startFolder() const;
    void remember(const QString& chosen);

private:
    void setState(std::string projectFile, bool modified);
    void writeTo(const std::string& path);

    SlotTree& tree_;
    clsEXE& exe_;
    SlotTreeView& slotView_;
    PreviewPane& preview_;
    StatusPanel& status_;
    std::string projectFile_;
    QString lastFolder_;
    bool modified_ = false;
    RecentProjects recent_;
    std::function<void()> onChange_;
    // The modules opened, whose unpacked files the project may name until the program ends.
    std::vector<std::unique_ptr<ModuleImport>> imports_;
};

} // namespace builder
