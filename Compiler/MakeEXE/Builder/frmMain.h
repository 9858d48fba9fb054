#pragma once

#include "SlotCheck.h"
#include "SlotTree.h"
#include "StatusMessages.h"
#include "clsEXE.h"

#include <QWidget>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class chameleonButton;

// The buddy maker's main window: the slot tree, the file of the selected slot and its preview,
// the tool strip with New, Save, Open, Compile and About, and the status bar.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The commands, as the buttons and the tree run them.
    void NewClick();
    void SaveClick();
    void OpenClick();
    void CompileClick();
    void AboutClick();
    void BrowseClick();
    void NodeClick(int index);

    bool FileExists(const QString& path) const;

    const builder::SlotTree& tree() const { return tree_; }
    // The tree item of node `index` (1-based, creation order).
    QTreeWidgetItem* item(int index) const { return items_.at(std::size_t(index - 1)); }
    int indexOf(const QTreeWidgetItem* item) const;
    // Panel 1 of the status bar.
    QString panelText() const;
    builder::StatusIcon panelIcon() const { return panelIcon_; }
    bool insertMode() const { return insertMode_; }
    // The problem the last check found with slot `index` (an error before a warning), or null.
    const builder::SlotProblem* slotMark(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void loadTree();
    void setPanel(const std::string& text, builder::StatusIcon icon);
    void clearPreview();
    // Marks the slots of the last check in the tree: colour, icon and the problem as tooltip.
    void markSlots(const std::vector<builder::SlotProblem>& problems);
    void refreshIndicators();
    chameleonButton* toolButton(const QIcon& icon, const QString& name, int leftTwips);

    std::unique_ptr<clsEXE> exe_;
    builder::SlotTree tree_;
    std::vector<QTreeWidgetItem*> items_;

    QFrame* Picture1 = nullptr;
    chameleonButton* compileButton_ = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Picture2 = nullptr;
    QLabel* Label1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* panelIconLabel_ = nullptr;
    QLabel* panelTextLabel_ = nullptr;
    QLabel* insPanel_ = nullptr;
    QLabel* capsPanel_ = nullptr;
    QLabel* numPanel_ = nullptr;

    builder::StatusIcon panelIcon_ = builder::StatusIcon::None;
    bool insertMode_ = false;
    bool compiling_ = false;
    std::vector<builder::SlotProblem> marked_;
    // The project file last saved or opened; empty for a new project.
    std::string projectFile_;
};
