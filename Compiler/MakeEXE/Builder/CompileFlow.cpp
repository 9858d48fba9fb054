// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompileFlow.h"

#include "BuddiesFolder.h"
#include "BuddyDescription.h"
#include "BuddyOffer.h"
#include "FileNames.h"
#include "FillTable.h"
#include "ModuleCompiler.h"
#include "ModuleHeader.h"
#include "ProjectCommands.h"
#include "SlotTreeView.h"
#include "StatusPanel.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QFileInfo>

#include <algorithm>

namespace builder {

// Every member except `busy` is held by reference, so those objects must outlive the flow.
CompileFlow::CompileFlow(const SlotTree& tree, const clsEXE& exe, SlotTreeView& slotView,
                         ProjectCommands& project, StatusPanel& status, std::function<void(bool)> busy)
    : tree_(tree), exe_(exe), slotView_(slotView), project_(project), status_(status),
      busy_(std::move(busy)) {}

void CompileFlow::run() {
    // Events run between files; a second compile meanwhile would write into the same target.
    if (compiling_)
        return;
    // The status shown before the run is saved so it can be put back if the maker cancels the save
    // dialog.
    const QString shownText = status_.text();
    const StatusIcon shownIcon = status_.icon();
    // The sink lets ModuleCompiler report progress and faults straight into the status panel.
    const StatusSink status = [this](const std::string& text, StatusIcon icon) { status_.set(text, icon); };
    // The offer to fill comes before the filled copy of the tree is built.
    offerToFill();
    // The FilledTree lives until run returns, so the temporary folder holding the silent WAV
    // outlives the compile that reads it.
    const FilledTree filled(tree_);
    if (!filled.ready()) {
        status_.set(msg::NoSilence, StatusIcon::Failed);
        return;
    }
    const SlotTree& tree = filled.tree();
    const std::vector<SlotProblem> problems = ModuleCompiler::check(tree, status);
    slotView_.mark(problems);
    // Only non-warning problems stop the run. Example: three errors show the first one's line and
    // sound, and the count 2 for the rest.
    if (const int errors = errorCount(problems)) {
        const auto first =
            std::find_if(problems.begin(), problems.end(), [](const auto& p) { return !p.warning; });
        status_.set(msg::failedTest(first->line(), first->sound, errors - 1), StatusIcon::Failed);
        return;
    }
    // Proposed where Mallowkin finds its buddies, named after the project.
    const std::string& projectFile = project_.file();
    // Example: a project file "Kitty.bmk" proposes "Kitty.exe" in the buddies folder; without a
    // project file, only the folder is proposed.
    QString proposed = buddiesFolder() + QLatin1Char('/');
    if (!projectFile.empty())
        proposed += QFileInfo(display(projectFile)).completeBaseName() + QStringLiteral(".exe");
    const auto chosen = platform::Dialogs::get().saveFile(
        {QStringLiteral("Save EXE"), QStringLiteral("EXE Files (*.exe)|*.exe"), proposed});
    // A cancelled dialog changes nothing and restores the status that was shown before.
    if (!chosen) {
        status_.set(shownText.toStdString(), shownIcon);
        return;
    }
    // Change Buddy lists only "*.exe".
    QString name = *chosen;
    // "Kitty" becomes "Kitty.exe", while a name with any other suffix, such as "Kitty.bin", is
    // kept as typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".exe");
    project_.remember(name);
    const std::string target = native(name);
    // The inputs are every file the compile reads, the project file among them. refuseTarget gets
    // them together with the target.
    std::vector<std::string> inputs = tree.tags();
    if (!projectFile.empty())
        inputs.push_back(projectFile);
    if (const auto refusal = ModuleCompiler::refuseTarget(target, inputs, &tree)) {
        status_.set(*refusal, StatusIcon::Failed);
        return;
    }
    const auto header = moduleHeader();
    if (!header) {
        status_.set(msg::NoHeader, StatusIcon::Failed);
        return;
    }
    // Both are set before compiling because processEvents inside the compile lets the window run,
    // and so run could be entered again. They are cleared afterwards whether the module was
    // written or not.
    compiling_ = true;
    busy_(true);
    // The files are the ones checked above, even if the tree changes while events run.
    const bool written = ModuleCompiler::compile(tree.tags(), target, inputs, *header, exe_, status,
                                                 [] { platform::Clock::get().processEvents(); });
    compiling_ = false;
    busy_(false);
    // A failed write leaves whatever the compile itself reported through the sink.
    if (!written)
        return;
    // The description goes beside the module, with the clock label where the maker put it.
    if (const auto fault = describeBeside(target, tree, inputs)) {
        status_.set(*fault, StatusIcon::Failed);
        return;
    }
    // Any error has already ended the run above, so every problem left here is counted as a
    // warning.
    const int warnings = int(problems.size());
    // Without warnings, the filled slots are named; with warnings, the warning text is shown
    // instead. Example: 1 gives "Done, 1 warning: …", 3 gives "Done, 3 warnings, the first: …".
    if (!warnings && filled.count())
        status_.set(msg::Done + ", " + msg::filledSlots(filled.count()), StatusIcon::None);
    if (warnings)
        status_.set("Done, " + std::to_string(warnings) +
                        (warnings == 1 ? " warning: " : " warnings, the first: ") + problems.front().line(),
                    StatusIcon::None);
    offerAsBuddy(display(target));
}

void CompileFlow::offerToFill() {
    // emptySlots leaves out slots already marked as filled, so the question counts only slots not
    // yet answered for.
    const std::vector<int> empty = emptySlots(tree_);
    // Without the rest frame there is nothing to fill from: the check names the empty slots.
    if (empty.empty() || !canFill(tree_))
        return;
    const int n = int(empty.size());
    const QString question =
        n == 1 ? QStringLiteral("1 slot is empty. Fill it from your other pictures or with silence?")
               : QStringLiteral("%1 slots are empty. Fill them from your other pictures and with silence?")
                     .arg(n);
    // Answering No leaves the slots unmarked, and the check that follows then reports them.
    if (platform::Dialogs::get().messageBox(question, QStringLiteral("Empty slots"),
                                            platform::MessageIcon::Question,
                                            platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes)
        project_.markFilled(empty);
}

} // namespace builder
