#pragma once

#include "SlotTree.h"
#include "clsEXE.h"

#include <QString>
#include <string>

namespace builder {

class PreviewPane;
class SlotTreeView;
class StatusPanel;

// New, Open and Save, and Browse, which gives the selected slot its file: the project file,
// whether the project has changes that are not saved, and where the file dialogs open.
class ProjectCommands {
public:
    ProjectCommands(SlotTree& tree, clsEXE& exe, SlotTreeView& slotView, PreviewPane& preview,
                    StatusPanel& status);

    void newProject();
    void save();
    // Asks for a project and opens it.
    void open();
    // Opens the project at `path`, as Open does once the file is chosen.
    void openFile(const QString& path);
    void browse();
    // Asks about unsaved changes: true to go on (saved or discarded), false to stop.
    bool askToSave();

    bool modified() const { return modified_; }
    // The project file last saved or opened; empty for a new project.
    const std::string& file() const { return projectFile_; }
    // Where file dialogs open: the project's folder, else the folder last used.
    QString startFolder() const;
    void remember(const QString& chosen);

private:
    SlotTree& tree_;
    clsEXE& exe_;
    SlotTreeView& slotView_;
    PreviewPane& preview_;
    StatusPanel& status_;
    std::string projectFile_;
    QString lastFolder_;
    bool modified_ = false;
};

} // namespace builder
