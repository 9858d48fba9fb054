// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SlotTree.h"
#include "clsEXE.h"

#include <functional>

namespace builder {

class ProjectCommands;
class SlotTreeView;
class StatusPanel;

// Compile from the window: offers once to fill the empty slots by the fill table, checks every slot and marks
// what is wrong in the tree, asks where the module goes, writes it while the window goes on handling its
// events, and then says where it went and offers to make it Mallowkin's buddy.
class CompileFlow {
public:
    // `busy` is told when a module starts and ends being written: Compile is off meanwhile.
    CompileFlow(const SlotTree& tree, const clsEXE& exe, SlotTreeView& slotView, ProjectCommands& project,
                StatusPanel& status, std::function<void(bool)> busy);

    void run();

private:
    // Asks once whether the empty slots are to be filled, and marks them in the project if so.
    void offerToFill();

    const SlotTree& tree_;
    const clsEXE& exe_;
    SlotTreeView& slotView_;
    ProjectCommands& project_;
    StatusPanel& status_;
    std::function<void(bool)> busy_;
    bool compiling_ = false;
};

} // namespace builder
