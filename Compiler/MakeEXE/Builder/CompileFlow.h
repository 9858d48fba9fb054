#pragma once

#include "SlotTree.h"
#include "clsEXE.h"

class QWidget;

namespace builder {

class ProjectCommands;
class SlotTreeView;
class StatusPanel;

// Compile from the window: checks every slot and marks what is wrong in the tree, asks where
// the module goes, and writes it while the window goes on handling its events.
class CompileFlow {
public:
    // `button` is the Compile button, off while a module is written.
    CompileFlow(const SlotTree& tree, const clsEXE& exe, SlotTreeView& slotView, ProjectCommands& project,
                StatusPanel& status, QWidget* button);

    void run();

private:
    const SlotTree& tree_;
    const clsEXE& exe_;
    SlotTreeView& slotView_;
    ProjectCommands& project_;
    StatusPanel& status_;
    QWidget* compileButton_;
    bool compiling_ = false;
};

} // namespace builder
