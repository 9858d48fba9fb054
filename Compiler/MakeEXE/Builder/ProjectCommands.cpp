// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectCommands.h"

#include "FileNames.h"
#include "PreviewPane.h"
#include "ProjectFile.h"
#include "SampleProject.h"
#include "SlotTreeView.h"
#include "StatusPanel.h"

#include "platform/Dialogs.h"

#include <QFileInfo>

namespace builder {

ProjectCommands::ProjectCommands(SlotTree& tree, clsEXE& exe, SlotTreeView& slotView, PreviewPane& preview,
                                 StatusPanel& status)
    : tree_(tree), exe_(exe), slotView_(slotView), preview_(preview), status_(status) {}

QString ProjectCommands::startFolder() const {
    // The open project's folder comes first; without one, the folder of the last file chosen,
    // which is empty until something is chosen.
    if (!projectFile_.empty())
        return QFileInfo(display(projectFile_)).absolutePath();
    return lastFolder_;
}

void ProjectCommands::remember(const QString& chosen) {
    lastFolder_ = QFileInfo(chosen).absolutePath();
}

bool ProjectCommands::askToSave() {
    if (!modified_)
        return true;
    // Returns true when the caller may go on and drop the current project.
    const auto answer = platform::Dialogs::get().messageBox(
        QStringLiteral("This buddy has changes that are not saved. Save them first?"),
        QStringLiteral("Unsaved changes"), platform::MessageIcon::Question,
        platform::MessageButtons::SaveDiscardCancel);
    if (answer == platform::MessageAnswer::Save) {
        save();
        // A cancelled or failed save leaves modified_ set and the caller stops.
        return !modified_; // a cancelled or failed save keeps the changes and stops
    }
    return answer == platform::MessageAnswer::Discard;
}

void ProjectCommands::browse() {
    const int index = slotView_.selected();
    // Usable means a frame slot, one with a parent, where both it and that parent have a caption;
    // a set, or a top-level node, is refused.
    const bool usable = index > 0 && tree_.node(index).parent != 0 && !tree_.node(index).text.empty() &&
                        !tree_.node(tree_.node(index).parent).text.empty();
    if (!usable) {
        platform::Dialogs::get().messageBox(QStringLiteral("Please select the image type fist."),
                                            QStringLiteral("No image type selected"),
                                            platform::MessageIcon::Critical, platform::MessageButtons::Ok);
        return;
    }
    // Sound slots offer the sounds the buddy plays.
    const QString filter = tree_.isSound(index) ? QStringLiteral("Sound files (Wav, Mp3) |*.wav;*.mp3")
                                                : QStringLiteral("Image files (Gif) |*.gif");
    const auto chosen =
        platform::Dialogs::get().openFile({QStringLiteral("Find image"), filter, startFolder()});
    if (!chosen)
        return;
    remember(*chosen);
    preview_.showPath(*chosen);
    tree_.node(index).tag = native(*chosen);
    // Marked as the maker's own, so that shownFile uses the file itself and no longer borrows
    // another picture.
    tree_.node(index).filled = false; // the maker's own file from now on
    // The slot's mark was about its former file.
    slotView_.unmark(index);
    preview_.show(index);
    setState(projectFile_, true);
}

void ProjectCommands::markFilled(const std::vector<int>& indices) {
    // Nothing to mark is a no-op, so the project is not flagged as changed.
    if (indices.empty())
        return;
    for (const int i : indices)
        tree_.node(i).filled = true;
    slotView_.refresh();
    setState(projectFile_, true);
}

void ProjectCommands::setDescription(const DescriptionChoices& choices) {
    // An unchanged description leaves the project unmodified.
    if (choices == tree_.description)
        return;
    tree_.description = choices;
    setState(projectFile_, true);
}

void ProjectCommands::newProject() {
    if (!askToSave())
        return;
    // Stopped before the tags are cleared, so that no play or sound runs on over the slots being
    // emptied.
    preview_.stop();
    status_.set(msg::NewBuddyMade, StatusIcon::NewBuddy);
    preview_.reset();
    tree_.clearTags();
    slotView_.mark({});
    setState({}, false);
}

// Every change of file name or modified flag goes through here, so that onChange_ can update the
// title and the recent list.
void ProjectCommands::setState(std::string projectFile, bool modified) {
    projectFile_ = std::move(projectFile);
    modified_ = modified;
    if (onChange_)
        onChange_();
}

void ProjectCommands::save() {
    if (projectFile_.empty())
        saveAs();
    else
        writeTo(projectFile_);
}

void ProjectCommands::saveAs() {
    const auto chosen = platform::Dialogs::get().saveFile(
        {QStringLiteral("Find image"), QStringLiteral("Un compiled buddies (MKu) |*.MKu"),
         projectFile_.empty() ? startFolder() : display(projectFile_)});
    if (!chosen)
        return;
    QString name = *chosen;
    // A name with no extension gets ".MKu": "buddy" becomes "buddy.MKu", while "buddy.v2" is kept
    // as it is.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".MKu");
    remember(name);
    writeTo(native(name));
}

void ProjectCommands::writeTo(const std::string& path) {
    std::string why;
    // On failure the file name and the modified flag stay as they were, so the changes are still
    // counted as unsaved.
    if (!saveProject(exe_, path, tree_, &why)) {
        status_.set(msg::cannotWrite(path, why), StatusIcon::Failed);
        return;
    }
    setState(path, false);
    recent_.add(display(path));
    status_.set(msg::FileSaved, StatusIcon::Saved);
}

void ProjectCommands::open() {
    if (!askToSave())
        return;
    const auto chosen = platform::Dialogs::get().openFile(
        {QStringLiteral("Find image"),
         QStringLiteral("Un compiled buddies (MKu) |*.MKu | Compiled buddies (MKc) |*.MKc"), startFolder()});
    if (chosen)
        openFile(*chosen);
}

bool ProjectCommands::openFile(const QString& path) {
    preview_.stop();
    // The preview is stopped before the tree is loaded into, so nothing plays from the slots being
    // replaced.
    if (!openProject(exe_, native(path), tree_)) {
        status_.set(msg::cannotRead(native(path)), StatusIcon::Failed);
        return false;
    }
    remember(path);
    slotView_.mark({});
    // Only after a successful read is the file recorded as the project and added to the recent
    // list.
    setState(native(path), false);
    recent_.add(path);
    status_.set(msg::FileLoaded, StatusIcon::Loaded);
    return true;
}

void ProjectCommands::openSample() {
    if (!askToSave())
        return;
    const QString sample = sampleProject();
    if (!QFileInfo(sample).isFile()) {
        status_.set(msg::cannotRead(native(sample)), StatusIcon::Failed);
        return;
    }
    // Its slots hold full paths once read, so the project may be saved anywhere.
    if (openFile(sample)) {
        // Taken off the recent list and detached from its file, so a Save asks where to put it
        // instead of writing over the sample.
        recent_.remove(sample);
        setState({}, false);
    }
}

void ProjectCommands::openModule(const QString& path) {
    preview_.stop();
    auto imported = std::make_unique<ModuleImport>(native(path));
    if (!imported->ok()) {
        status_.set(imported->error(), StatusIcon::Failed);
        return;
    }
    preview_.reset();
    // Only the tags are copied, slot by slot by index, into the current tree.
    for (int index = 1; index <= tree_.count(); ++index)
        tree_.node(index).tag = imported->project().tree.node(index).tag;
    slotView_.mark({});
    // Kept for as long as these commands last, so that the unpacked folder, which the new tags
    // name, stays on disk.
    imports_.push_back(std::move(imported));
    // A new project: Save asks where it goes, and closing asks about it.
    setState({}, true);
    status_.set(imports_.back()->openedMessage(native(path)), StatusIcon::Loaded);
}

void ProjectCommands::openRecent(const QString& path) {
    if (!askToSave())
        return;
    if (!QFileInfo(path).isFile()) {
        status_.set(msg::cannotRead(native(path)), StatusIcon::Failed);
        // A file that is gone is dropped from the recent list.
        recent_.remove(path);
        if (onChange_)
            onChange_(); // the list the menu shows is shorter now
        return;
    }
    // Reached only for a file that exists; openFile reports any failure to read it.
    openFile(path);
}

} // namespace builder
