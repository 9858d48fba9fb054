// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The builder's window under test: the offscreen toolkit, the fake platform, a temporary folder
// and helpers that act as the user does.
#include "MediaFixtures.h"
#include "frmMain.h"

#include "platform/fake/FakePlatform.h"
#include "platform/tests/TempFolder.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>

// One application for every test of the program; listing the tests needs no display either.
inline QApplication& application() {
    static int argc = 1;
    static char arg0[] = "builder_window_tests";
    static char* argv[] = {arg0, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: tearing Qt down among the other static objects at exit crashes.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
inline const QApplication& app = application();

namespace {

class FrmMainTest : public ::testing::Test {
protected:
    platform::fake::FakePlatform fakes;
    TempFolder dir;
    frmMain window;

    QTreeWidget* tree() { return window.findChild<QTreeWidget*>(QStringLiteral("TreeView1")); }
    QLabel* label1() { return window.findChild<QLabel*>(QStringLiteral("Label1")); }
    QLabel* preview() { return window.findChild<QLabel*>(QStringLiteral("Picture2")); }
    QString text1() { return window.findChild<QLineEdit*>(QStringLiteral("Text1"))->text(); }
    bool previewShown() { return !preview()->pixmap().isNull(); }

    void select(int index) {
        tree()->setCurrentItem(window.item(index));
        window.item(index)->setSelected(true);
    }
    void click(const char* button) {
        QTest::mouseClick(window.findChild<QWidget*>(QLatin1String(button)), Qt::LeftButton);
    }
    void assign(int index, const std::string& path) {
        select(index);
        fakes.dialogs.chooseFile(QString::fromStdString(path));
        click("Browse");
    }
    std::string gif(const std::string& name, int w = 12, int h = 8) {
        dir.write(name, fixtures::gif(w, h));
        return dir.file(name);
    }
    // Every leaf gets a file; the categories stay empty, as the window leaves them.
    void assignEveryLeaf() {
        const std::string picture = gif("frame.gif");
        dir.write("sound.wav", fixtures::wav());
        for (int i = 1; i <= window.tree().count(); ++i)
            if (!window.tree().hasChildren(i))
                assign(i, i < 20 ? dir.file("sound.wav") : picture);
    }
    const platform::fake::FakeDialogs::Shown& lastShown() { return fakes.dialogs.shown.back(); }
};

} // namespace
