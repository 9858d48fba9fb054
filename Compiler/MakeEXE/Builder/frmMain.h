// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BuilderMenuBar.h"
#include "CompileFlow.h"
#include "PreviewPane.h"
#include "ProjectCommands.h"
#include "SlotCheck.h"
#include "SlotTree.h"
#include "SlotTreeView.h"
#include "StatusMessages.h"
#include "StatusPanel.h"
#include "clsEXE.h"

#include <QString>
#include <QWidget>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class chameleonButton;

// The buddy maker's main window: the menu bar, the slot tree, the file of the selected slot and
// its preview, the tool strip with New, Save, Open, Compile and About, and the status bar. The
// window builds the controls and takes their events; the work is done by the parts it owns: the
// menu bar, the slot tree view, the preview, the project commands, the compile flow and the
// status panel. Its title names the project and marks unsaved changes; its size and place are
// kept from one run to the next.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The commands, as the buttons and the tree run them.
    void NewClick() { project_->newProject(); }
    void SaveClick() { project_->save(); }
    void SaveAsClick() { project_->saveAs(); }
    void OpenClick() { project_->open(); }
    // Opens the project at `path`, as Open does once the file is chosen.
    void openProjectFile(const QString& path) { project_->openFile(path); }
    void openModuleFile(const QString& path) { project_->openModule(path); }
    void CompileClick() { compile_->run(); }
    void AboutClick();
    // Opens the panel of the description's fields.
    void DescriptionClick();
    void BrowseClick() { project_->browse(); }
    void NodeClick(int index);
    // Plays, or stops, the set of the selected slot in the preview.
    void PlayClick() { preview_->playOrStop(); }

    bool FileExists(const QString& path) const;

    const builder::SlotTree& tree() const { return tree_; }
    // The tree item of node `index` (1-based, creation order).
    QTreeWidgetItem* item(int index) const { return slotView_->item(index); }
    int indexOf(const QTreeWidgetItem* item) const { return slotView_->indexOf(item); }
    // Panel 1 of the status bar.
    QString panelText() const { return status_->text(); }
    builder::StatusIcon panelIcon() const { return status_->icon(); }
    bool insertMode() const { return status_->insertMode(); }
    // The slot whose picture the preview shows, 0 for none.
    int previewSlot() const { return preview_->shownSlot(); }
    bool playing() const { return preview_->playing(); }
    bool modified() const { return project_->modified(); }
    // The state the tree shows slot `index` in.
    builder::SlotState slotState(int index) const { return slotView_->stateOf(index); }
    // The problem the last check found with slot `index` (an error before a warning), or null.
    const builder::SlotProblem* slotMark(int index) const { return slotView_->markOf(index); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    // "NAME[*] — Builder": the project file's name, "Untitled" for a new one.
    void showTitle();
    chameleonButton* toolButton(const QIcon& icon, const QString& name, int leftTwips);

    std::unique_ptr<clsEXE> exe_;
    builder::SlotTree tree_;

    QFrame* Picture1 = nullptr;
    chameleonButton* compileButton_ = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Picture2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Play = nullptr;

    std::unique_ptr<builder::BuilderMenuBar> menu_;
    std::unique_ptr<builder::StatusPanel> status_;
    std::unique_ptr<builder::SlotTreeView> slotView_;
    std::unique_ptr<builder::PreviewPane> preview_;
    std::unique_ptr<builder::ProjectCommands> project_;
    std::unique_ptr<builder::CompileFlow> compile_;
};
