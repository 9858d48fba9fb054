// SPDX-License-Identifier: GPL-3.0-or-later
// A FIFO where Bramblet keeps her position would hold her for good if it were opened the
// ordinary way: the test target carries a ctest TIMEOUT, so a hang fails the case.
#include "FrmMain.h"
#include "MdlMain.h"

#include "platform/NativePath.h"
#include "platform/fake/FakePlatform.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace bramblet;

TEST(BrambletSettingsFile, AFifoIsRefusedOnceWithItsNameAndSheOpensAtTheDefaultPlace) {
    static int argc = 1;
    static char name[] = "bramblet_file_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    platform::overrideProgramFolder(BRAMBLET_ART_DIR);
    platform::fake::FakePlatform fakes;
    const QString file = fakes.settings.fileOf("Bramblet");
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_EQ(::mkfifo(file.toLocal8Bit().constData(), 0600), 0);
    fakes.clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(15, 30)));

    MdlMain::Startup();
    EXPECT_EQ(MdlMain::frmMain().pos(), QPoint(20, 20));
    ASSERT_EQ(fakes.dialogs.shown.size(), 1u);
    EXPECT_EQ(fakes.dialogs.shown[0].text,
              "Path/File access error: '" + file + "' is a FIFO, not a regular file");

    EXPECT_THROW(MdlMain::frmMain().close(), platform::fake::EndedNow);
    EXPECT_EQ(fakes.dialogs.shown.size(), 1u) << "said once, not again when she saves";
    struct stat st {};
    ASSERT_EQ(::lstat(file.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left as it was";
    MdlMain::resetForTests();
}
