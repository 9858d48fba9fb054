// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of test programs that need a QApplication: it lives for the whole run. The program
// then ends at once, as the programs themselves do (their end is an immediate exit): program-wide
// windows kept in static storage would otherwise be torn down after the application object.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests at build time happens without a display: windows are drawn off screen
    // unless a test program asks for a real X server itself.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::fflush(nullptr);
    _exit(result);
}
